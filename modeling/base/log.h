// The application log: messages, named sources, the manager and its appenders.
//
// Code with something to say makes a message (level, time, text) and hands it to
// a named Log::Source or to the global calls Log::Trace/Info/Warning/Error. Sources
// are local objects that nest like the scopes declaring them; a message sent
// through one is written with the names of every source that enclosed it, so a
// report made deep inside a reader names the reader, its file and the routine
// that found the fault without the reporting code knowing its callers.
//
// The one Log::Manager passes each message to every appender it holds; an
// appender filters by level and has its layout turn the message into text. The
// file appender with the line layout writes lines such as
//   07.03.2008.09:05:41:Error:IniReader:txPrefs.ini\ReadLine\:<TAB>'=' expected!
// Times come from a clock that tests may replace, and are formatted without
// reference to the process locale.
#pragma once

#include <cstdint>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace Log {

inline constexpr int32_t kTrace = 1;
inline constexpr int32_t kInfo = 2;
inline constexpr int32_t kWarning = 3;
inline constexpr int32_t kError = 4;

// "Trace", "Info", "Warning" or "Error"; empty for any other level.
std::string LevelName(int32_t level);

// The clock that stamps new messages, in whole seconds. Null restores the system clock.
using Clock = std::time_t (*)();
void SetClock(Clock clock);
std::time_t Now();

struct Message {
    // Stamped with the current time of the log clock.
    Message(int32_t level, std::string text);
    Message(int32_t level, std::time_t time, std::string text);

    int32_t level;
    std::time_t time;
    std::string text;
};

// A named source of messages. While it lives it is the innermost source of its
// thread; it must be destroyed in the reverse order of construction (make it a
// local object).
class Source {
  public:
    explicit Source(std::string name);
    virtual ~Source();
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    void Trace(std::string text) const;
    void Info(std::string text) const;
    void Warning(std::string text) const;
    void Error(std::string text) const;
    // Debug messages are not logged.
    void Debug(std::string) const {}

    // Delivers the message to the manager with this source as the dispatching source.
    void Dispatch(const Message& message) const;

    const std::string& Name() const { return name_; }
    // The source that was innermost when this one was made, or null.
    const Source* Enclosing() const { return enclosing_; }

    // The innermost live source of this thread, or null.
    static const Source* Innermost();
    // The source through which the message now being delivered was sent, or null.
    static const Source* Dispatching();

  private:
    std::string name_;
    const Source* enclosing_;
};

// Global calls: sent through the innermost live source when there is one,
// otherwise straight to the manager with no source.
void Trace(std::string text);
void Info(std::string text);
void Warning(std::string text);
void Error(std::string text);

class ILayout {
  public:
    virtual ~ILayout() = default;
    virtual void Format(std::ostream& out, const Message& message) = 0;
};

// One line per message: date and local time, level name, the dispatching
// source's chain (outermost first, each name followed by a backslash) then ':'
// and a tab, then the text and a line end; the stream is flushed.
class LineLayout : public ILayout {
  public:
    void Format(std::ostream& out, const Message& message) override;
};

class IAppender {
  public:
    virtual ~IAppender() = default;
    virtual void SetThreshold(int32_t level) = 0;
    virtual void Append(ILayout& layout, const Message& message) = 0;
};

// Writes messages at or above its threshold to a file, which it creates or
// truncates when constructed. A file that cannot be opened leaves the appender
// closed: IsOpen answers false and messages are dropped.
class FileAppender : public IAppender {
  public:
    FileAppender(std::string fileName, int32_t threshold);
    ~FileAppender() override;

    bool IsOpen() const;
    // Flushes and closes the file; the stream is left failed when no file was
    // open or the close failed.
    void Close();
    void SetThreshold(int32_t level) override;
    void Append(ILayout& layout, const Message& message) override;

    const std::string& FileName() const { return fileName_; }
    int32_t Threshold() const { return threshold_; }

  private:
    std::string fileName_;
    std::ofstream stream_;
    int32_t threshold_;
};

// Binds one appender to one layout and owns both; the appender goes first.
class AppenderEntry {
  public:
    AppenderEntry(std::unique_ptr<IAppender> appender, std::unique_ptr<ILayout> layout);
    virtual ~AppenderEntry() = default;

    void Append(const Message& message);
    IAppender& Appender() { return *appender_; }

  private:
    // Declared in this order so that the appender is destroyed before its layout.
    std::unique_ptr<ILayout> layout_;
    std::unique_ptr<IAppender> appender_;
};

// The one log manager of the process. It records "Session started." when it is
// made and gives that message to every appender added later; at process exit it
// sends "Session Closed." to every appender and then destroys them all.
class Manager {
  public:
    static Manager& Instance();

    // Takes the entry, and at once appends the stored session-start message through it.
    void AddAppender(std::unique_ptr<AppenderEntry> entry);
    // Hands an entry back to the caller (to close its file, say); null when it is not held.
    std::unique_ptr<AppenderEntry> RemoveAppender(const AppenderEntry* entry);
    // Appends the message through every entry in the order they were added.
    void Dispatch(const Message& message);
    // The end of the session: sends "Session Closed." and destroys every entry.
    // Runs at process exit; messages sent afterwards are lost.
    void Close();

    const Message& SessionStart() const { return sessionStart_; }

  private:
    Manager();
    ~Manager() = delete;

    std::recursive_mutex mutex_;
    std::vector<std::unique_ptr<AppenderEntry>> entries_;
    Message sessionStart_;
};

}  // namespace Log
