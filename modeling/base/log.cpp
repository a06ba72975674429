// The application log: sources, the manager, the file appender and the line layout.
#include "modeling/base/log.h"

#include <cstdlib>
#include <utility>

namespace Log {

namespace {

Clock gClock = nullptr;

// The source stack and the dispatching source belong to the thread that made
// the sources: a report from another thread must not pick up a chain of scopes
// that is not its own.
thread_local const Source* tInnermost = nullptr;
thread_local const Source* tDispatching = nullptr;

// Appends value in decimal, zero-filled to at least `width` digits. Done by hand
// so that no locale (digit grouping, other digits) can change the log line.
void AppendZeroFilled(std::string& out, long value, int width) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) {
        out.push_back('-');
    }
    for (int i = n; i < width; ++i) {
        out.push_back('0');
    }
    while (n > 0) {
        out.push_back(digits[--n]);
    }
}

void AppendChain(std::string& out, const Source* source) {
    if (source == nullptr) {
        return;
    }
    AppendChain(out, source->Enclosing());
    out += source->Name();
    out.push_back('\\');
}

void SendAtLevel(int32_t level, std::string text) {
    const Message message(level, std::move(text));
    if (const Source* source = Source::Innermost()) {
        source->Dispatch(message);
    } else {
        Manager::Instance().Dispatch(message);
    }
}

}  // namespace

std::string LevelName(int32_t level) {
    switch (level) {
        case kTrace:
            return "Trace";
        case kInfo:
            return "Info";
        case kWarning:
            return "Warning";
        case kError:
            return "Error";
        default:
            return std::string();
    }
}

void SetClock(Clock clock) {
    gClock = clock;
}

std::time_t Now() {
    return gClock != nullptr ? gClock() : std::time(nullptr);
}

Message::Message(int32_t messageLevel, std::string messageText)
    : level(messageLevel), time(Now()), text(std::move(messageText)) {}

Message::Message(int32_t messageLevel, std::time_t messageTime, std::string messageText)
    : level(messageLevel), time(messageTime), text(std::move(messageText)) {}

// --- Source ---

Source::Source(std::string name) : name_(std::move(name)), enclosing_(tInnermost) {
    tInnermost = this;
}

Source::~Source() {
    tInnermost = enclosing_;
}

void Source::Trace(std::string text) const {
    Dispatch(Message(kTrace, std::move(text)));
}
void Source::Info(std::string text) const {
    Dispatch(Message(kInfo, std::move(text)));
}
void Source::Warning(std::string text) const {
    Dispatch(Message(kWarning, std::move(text)));
}
void Source::Error(std::string text) const {
    Dispatch(Message(kError, std::move(text)));
}

void Source::Dispatch(const Message& message) const {
    // Restores the previous dispatching source however the delivery ends.
    struct Restore {
        const Source* previous;
        ~Restore() { tDispatching = previous; }
    } restore{tDispatching};
    tDispatching = this;
    Manager::Instance().Dispatch(message);
}

const Source* Source::Innermost() {
    return tInnermost;
}

const Source* Source::Dispatching() {
    return tDispatching;
}

void Trace(std::string text) {
    SendAtLevel(kTrace, std::move(text));
}
void Info(std::string text) {
    SendAtLevel(kInfo, std::move(text));
}
void Warning(std::string text) {
    SendAtLevel(kWarning, std::move(text));
}
void Error(std::string text) {
    SendAtLevel(kError, std::move(text));
}

// --- LineLayout ---

void LineLayout::Format(std::ostream& out, const Message& message) {
    std::tm local{};
    const std::time_t time = message.time;
    if (localtime_r(&time, &local) == nullptr) {
        local = std::tm{};
    }
    std::string line;
    line.reserve(48 + message.text.size());
    AppendZeroFilled(line, local.tm_mday, 2);
    line.push_back('.');
    AppendZeroFilled(line, local.tm_mon + 1, 2);
    line.push_back('.');
    AppendZeroFilled(line, local.tm_year + 1900L, 4);
    line.push_back('.');
    AppendZeroFilled(line, local.tm_hour, 2);
    line.push_back(':');
    AppendZeroFilled(line, local.tm_min, 2);
    line.push_back(':');
    AppendZeroFilled(line, local.tm_sec, 2);
    line.push_back(':');
    line += LevelName(message.level);
    line.push_back(':');
    if (const Source* source = Source::Dispatching()) {
        AppendChain(line, source);
        line += ":\t";
    }
    line += message.text;
    line.push_back('\n');
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
}

// --- FileAppender ---

FileAppender::FileAppender(std::string fileName, int32_t threshold)
    : fileName_(std::move(fileName)), threshold_(threshold) {
    stream_.open(fileName_, std::ios::out | std::ios::trunc);
}

FileAppender::~FileAppender() = default;

bool FileAppender::IsOpen() const {
    return stream_.is_open();
}

void FileAppender::Close() {
    if (!stream_.is_open()) {
        stream_.setstate(std::ios::failbit);
        return;
    }
    stream_.flush();
    stream_.close();  // sets failbit itself when the close fails
}

void FileAppender::SetThreshold(int32_t level) {
    threshold_ = level;
}

void FileAppender::Append(ILayout& layout, const Message& message) {
    if (message.level >= threshold_) {
        layout.Format(stream_, message);
    }
}

// --- AppenderEntry ---

AppenderEntry::AppenderEntry(std::unique_ptr<IAppender> appender, std::unique_ptr<ILayout> layout)
    : layout_(std::move(layout)), appender_(std::move(appender)) {}

void AppenderEntry::Append(const Message& message) {
    appender_->Append(*layout_, message);
}

// --- Manager ---

Manager::Manager() : sessionStart_(kInfo, "Session started.") {}

Manager& Manager::Instance() {
    // Never destroyed: reports made by other objects during process exit find a
    // live (by then empty) manager instead of a destroyed one. The session is
    // closed, and the appenders' files with it, by an exit handler.
    static Manager* const instance = [] {
        Manager* manager = new Manager();
        std::atexit([] { Manager::Instance().Close(); });
        return manager;
    }();
    return *instance;
}

void Manager::AddAppender(std::unique_ptr<AppenderEntry> entry) {
    if (!entry) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
    entries_.back()->Append(sessionStart_);
}

std::unique_ptr<AppenderEntry> Manager::RemoveAppender(const AppenderEntry* entry) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->get() == entry) {
            std::unique_ptr<AppenderEntry> removed = std::move(*it);
            entries_.erase(it);
            return removed;
        }
    }
    return nullptr;
}

void Manager::Dispatch(const Message& message) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& entry : entries_) {
        entry->Append(message);
    }
}

void Manager::Close() {
    const Message closing(kInfo, "Session Closed.");
    std::vector<std::unique_ptr<AppenderEntry>> entries;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        for (const auto& entry : entries_) {
            entry->Append(closing);
        }
        entries.swap(entries_);
    }
    // Destroyed outside the lock: an appender's destructor may itself report.
}

}  // namespace Log
