// The live message log: kelMsgLogDlgC, a resizable tool window that shows the
// application log's records one line each, and kelMsgLogAppender, the log
// appender that owns the window and feeds it.
//
// The window keeps at most MaxItems lines (0: no limit), dropping the oldest;
// a double click on the list lifts the limit. Its lines sit in a line list,
// so a long session costs the same per record as a short one. The appender
// reads "MaxItems" and "AutoShow" from "msglog.ini" ("[Message Log]") in the
// per-user settings folder; with AutoShow a record arriving while the window
// is closed opens it. The window is modeless: the log call that opens it
// returns at once, and records logged while the appender is busy (the window
// being opened, a record formatted or added) are queued and shown after the
// record that was being handled, never handled inside it; records those
// raise in turn are dropped, so logging code inside the window cannot recurse.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "modeling/base/log.h"
#include "modeling/ui/dialog/dialog.h"

class kelListControl;
class kelPushBtnControl;

inline constexpr int32_t MSGLOG_LIST = 102;
inline constexpr int32_t MSGLOG_CLEAR = 105;
// The settings and their defaults.
inline constexpr const char* MSGLOG_INI = "msglog.ini";
inline constexpr const char* MSGLOG_SECTION = "Message Log";
inline constexpr uint32_t MSGLOG_DEFAULT_MAX_ITEMS = 100;

class kelMsgLogDlgC : public kelDialog {
  public:
    explicit kelMsgLogDlgC(uint32_t flags);
    ~kelMsgLogDlgC() override;

    // Appends the text as one line (see msglog_LineText), dropping the
    // oldest lines down to the limit, and brings the newest line into view.
    // The lines of one event-loop pass reach the list together when the pass
    // ends or when the list is next read, whichever comes first.
    void AddMessage(const std::string& text);
    // Puts the lines waiting for the pass into the list now.
    void Flush();
    // Empties the list; no line selected.
    void Clear();
    // The item limit (0: none); a list longer than a non-zero limit loses its
    // oldest lines at once.
    void SetMaxItems(uint32_t n);
    uint32_t GetMaxItems() const { return maxItems_; }
    // Removes line i (-1: nothing), keeping the visible lines in place.
    void RemoveItem(int32_t i);
    // Clear is enabled exactly while the list holds a line.
    void UpdateButtons();
    // The list and button rectangles for a client area of width x height.
    void Layout(int32_t height, int32_t width);
    void ApplyLayout();

    int32_t GetSelectedIndex() const;
    int32_t LineCount() const;
    std::string LineText(int32_t i) const;
    const kelRect& ListRect() const { return listRect_; }
    const kelRect& ButtonRect() const { return buttonRect_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    // The list's own count, without the waiting lines.
    int32_t ListCount() const;

    int32_t selected_ = -1;
    uint32_t maxItems_ = 0;
    // The Clear button's state as last set (-1: not set since the window opened).
    int32_t clearEnabled_ = -1;
    kelRect listRect_;
    kelRect buttonRect_;
    kelListControl* list_ = nullptr;
    kelPushBtnControl* button_ = nullptr;
    // The lines waiting for the event loop's pass (at most the limit), and
    // whether that pass is posted; the token keeps a posted pass from
    // reaching a window that is gone.
    std::deque<std::string> pending_;
    bool flushPosted_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// One record's text as a line: tabs become spaces, CR and LF are removed.
std::string msglog_LineText(const std::string& text);

// The settings of "msglog.ini" at path; the defaults for a missing or
// damaged file and for a MaxItems that is negative or beyond 32 bits.
struct MsgLogSettings {
    uint32_t maxItems = MSGLOG_DEFAULT_MAX_ITEMS;
    bool autoShow = false;
};
MsgLogSettings msglog_ReadSettings(const std::string& path);

class kelMsgLogAppender : public Log::IAppender {
  public:
    // Reads the settings and becomes the program-wide appender. The window
    // is made when first asked for, so that a session that never shows it
    // makes no window (and the journals' numbering of the windows made during
    // a playback does not change).
    explicit kelMsgLogAppender(int32_t minimumLevel);
    ~kelMsgLogAppender() override;

    // The minimum level of the records shown.
    void SetThreshold(int32_t level) override { minimumLevel_ = level; }
    // Shows the record when the window is open (opening it first with
    // AutoShow); a record below the minimum level, or arriving while the
    // window is closed without AutoShow, is dropped. Records from other
    // threads are left to the file log.
    void Append(Log::ILayout& layout, const Log::Message& message) override;

    // The window, made (closed) on the first call.
    kelMsgLogDlgC* Window();
    bool HasWindow() const { return window_ != nullptr; }
    bool AutoShow() const { return autoShow_; }
    int32_t MinimumLevel() const { return minimumLevel_; }

  private:
    void Show(Log::ILayout& layout, const Log::Message& message);

    std::unique_ptr<kelMsgLogDlgC> window_;
    int32_t minimumLevel_;
    int32_t maxItems_ = 100;
    bool autoShow_ = false;
    bool making_ = false;
    bool busy_ = false;
    std::vector<std::pair<Log::ILayout*, Log::Message>> pending_;
};

// The program-wide window (the appender's, made when first asked for) and
// appender; null when there is none.
kelMsgLogDlgC* dlglog_MessageLogWindow();
kelMsgLogAppender* dlglog_MessageLogAppender();
// Opens the program-wide window when it exists and is closed.
void dlglog_ShowMessageLog();
