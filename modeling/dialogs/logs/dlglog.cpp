// The live message log (see dlglog.h).
#include "modeling/dialogs/logs/dlglog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 3580;
constexpr uint32_t kClearText = 3583;
constexpr uint16_t kMinWidth = 352;
constexpr uint16_t kMinHeight = 177;
// Records queued while the appender is busy; beyond this they are dropped,
// so that code which logs from inside the window cannot grow the queue for ever.
constexpr std::size_t kMaxPending = 1000;

kelMsgLogDlgC* gWindow = nullptr;
kelMsgLogAppender* gAppender = nullptr;

// The one text stream every appender formats its records into.
std::ostringstream& SharedStream() {
    static std::ostringstream stream;
    return stream;
}

bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

std::string msglog_LineText(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n')
            continue;
        line.push_back(c == '\t' ? ' ' : c);
    }
    return line;
}

kelMsgLogDlgC::kelMsgLogDlgC(uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), kelRect(50, 50, 519, 286), flags, 0, "Message Log") {
    SetMinSize(kMinWidth, kMinHeight);
    Layout(286 - 50 + 1, 519 - 50 + 1);
    list_ = new kelListControl(this, MSGLOG_LIST, KEL_LIST_LINES | KEL_OBJ_TABSTOP, listRect_, 0);
    AddControl(list_);
    button_ = new kelPushBtnControl(this, MSGLOG_CLEAR, 0, IString_Text(kClearText).c_str(), buttonRect_);
    AddControl(button_);
    gWindow = this;
}

kelMsgLogDlgC::~kelMsgLogDlgC() {
    if (gWindow == this)
        gWindow = nullptr;
}

int32_t kelMsgLogDlgC::ListCount() const {
    int32_t n = 0;
    return list_ != nullptr && list_->GetCount(&n) ? n : 0;
}

int32_t kelMsgLogDlgC::LineCount() const {
    const_cast<kelMsgLogDlgC*>(this)->Flush();
    return ListCount();
}

int32_t kelMsgLogDlgC::GetSelectedIndex() const {
    const_cast<kelMsgLogDlgC*>(this)->Flush();
    return selected_;
}

std::string kelMsgLogDlgC::LineText(int32_t i) const {
    const_cast<kelMsgLogDlgC*>(this)->Flush();
    int16_t length = 0;
    if (list_ == nullptr || !list_->GetTextLength(i, &length) || length < 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (!list_->GetText(i, text.data(), static_cast<int16_t>(text.size())))
        return {};
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void kelMsgLogDlgC::AddMessage(const std::string& text) {
    if (list_ == nullptr)
        return;
    // Lines wait for the event loop's next pass and go to the list together:
    // of a burst beyond the limit only the newest lines ever reach it.
    pending_.push_back(msglog_LineText(text));
    if (maxItems_ != 0 && pending_.size() > maxItems_)
        pending_.pop_front();
    UpdateButtons();
    if (QCoreApplication::instance() == nullptr) {
        Flush();
        return;
    }
    if (flushPosted_)
        return;
    flushPosted_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = std::weak_ptr<char>(alive_), this] {
            if (!alive.expired())
                Flush();
        },
        Qt::QueuedConnection);
}

void kelMsgLogDlgC::Flush() {
    flushPosted_ = false;
    if (pending_.empty() || list_ == nullptr)
        return;
    std::deque<std::string> lines;
    lines.swap(pending_);
    int32_t n = ListCount();
    if (maxItems_ != 0) {
        // The oldest lines go without the view's top line being read or
        // moved for each: the newest line is brought into view below, once.
        while (n > 0 && static_cast<std::size_t>(n) + lines.size() > maxItems_ && list_->DeleteString(0)) {
            if (selected_ == 0)
                selected_ = -1;
            else if (selected_ > 0)
                --selected_;
            --n;
        }
    }
    for (const std::string& line : lines)
        if (list_->AddString(line.c_str()))
            ++n;
    // The newest line is the last one.
    if (n > 0)
        list_->SetTopIndex(n - 1);
    UpdateButtons();
}

void kelMsgLogDlgC::Clear() {
    pending_.clear();
    if (list_ != nullptr)
        list_->ResetContent();
    selected_ = -1;
    UpdateButtons();
}

void kelMsgLogDlgC::SetMaxItems(uint32_t n) {
    Flush();
    maxItems_ = n;
    if (list_ == nullptr || n == 0)
        return;
    while (static_cast<uint32_t>(LineCount()) > n)
        RemoveItem(0);
}

void kelMsgLogDlgC::RemoveItem(int32_t i) {
    Flush();
    if (i < 0 || list_ == nullptr)
        return;
    int32_t top = 0;
    list_->GetTopIndex(&top);
    if (!list_->DeleteString(i))
        return;
    // The selection follows its line: a line after the removed one moves up,
    // the removed line itself is no longer selected.
    if (selected_ == i)
        selected_ = -1;
    else if (selected_ > i)
        --selected_;
    list_->SetTopIndex(top < i ? top : std::max(top - 1, 0));
    UpdateButtons();
}

void kelMsgLogDlgC::UpdateButtons() {
    // Enabling a button restyles it: only a change of state reaches it, so a
    // stream of records does not restyle the button once per line.
    const int32_t enabled = !pending_.empty() || ListCount() > 0 ? 1 : 0;
    if (enabled == clearEnabled_)
        return;
    clearEnabled_ = enabled;
    EnableItem(MSGLOG_CLEAR, enabled != 0);
}

void kelMsgLogDlgC::Layout(int32_t height, int32_t width) {
    const auto px = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
    listRect_ = kelRect(5, 5, px(width - 10), px(height - 37));
    const int32_t d = (width - 50) / 4;
    const int32_t left = width / 2 - d / 2;
    buttonRect_ = kelRect(px(left), px(height - 26), px(left + d - 1), px(height - 5));
}

void kelMsgLogDlgC::ApplyLayout() {
    if (list_ != nullptr)
        list_->SetRect(listRect_, 0, 0);
    if (button_ != nullptr)
        button_->SetRect(buttonRect_, 0, 0);
}

void kelMsgLogDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        switch (event->code) {
            case KEL_DLG_INIT:
                clearEnabled_ = -1;
                UpdateButtons();
                event->result = 1;
                return;
            case KEL_DLG_CLOSE_REQUEST:
                Close();
                event->result = 1;
                return;
            case KEL_DLG_SIZED: {
                const auto* sized = static_cast<const kelEventDlg*>(event);
                Layout(sized->height, sized->width);
                ApplyLayout();
                event->result = 1;
                return;
            }
            default:
                break;
        }
    }
    if (controlId == MSGLOG_LIST && event->group == KEL_GROUP_LIST) {
        // What the user did applies to the lines as they stand, queued ones included.
        Flush();
        if (event->code == KEL_LIST_DBLCLK) {
            SetMaxItems(0);
            event->result = 1;
            return;
        }
        if (event->code == KEL_LIST_SELCHANGE) {
            int32_t index = -1;
            if (list_ != nullptr && list_->GetCurSel(&index, nullptr, 0) && index != selected_)
                selected_ = index;
            UpdateButtons();
            event->result = 1;
            return;
        }
    }
    if (kel_ButtonPushed(event, controlId, MSGLOG_CLEAR)) {
        Clear();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

MsgLogSettings msglog_ReadSettings(const std::string& path) {
    MsgLogSettings settings;
    IniFile ini(path, false);
    // Read as a signed number: a negative limit or one beyond 32 bits is a
    // damaged entry and gives the default, not a huge unsigned limit.
    bool isDefault = true;
    const int32_t maxItems = ini.GetINT32(
        MSGLOG_SECTION, "MaxItems", static_cast<int32_t>(MSGLOG_DEFAULT_MAX_ITEMS), nullptr, &isDefault);
    if (!isDefault && maxItems >= 0)
        settings.maxItems = static_cast<uint32_t>(maxItems);
    settings.autoShow = ini.GetBool(MSGLOG_SECTION, "AutoShow", false);
    return settings;
}

kelMsgLogAppender::kelMsgLogAppender(int32_t minimumLevel) : minimumLevel_(minimumLevel) {
    gAppender = this;
    const MsgLogSettings settings = msglog_ReadSettings(FILE_GetFolderPathEx(FOLDERID_ENVIRON, MSGLOG_INI));
    maxItems_ = settings.maxItems;
    autoShow_ = settings.autoShow;
}

kelMsgLogDlgC* kelMsgLogAppender::Window() {
    if (window_ == nullptr && !making_) {
        // A resizable window with a system menu and without the normal-dialog
        // flag: a modeless tool window. What making it logs is left to the
        // file log (see Append).
        making_ = true;
        auto made = std::make_unique<kelMsgLogDlgC>(DLG_SIZABLE | DLG_SYSMENU);
        made->SetMaxItems(maxItems_);
        window_ = std::move(made);
        making_ = false;
    }
    return window_.get();
}

kelMsgLogAppender::~kelMsgLogAppender() {
    if (gAppender == this)
        gAppender = nullptr;
    window_.reset();
}

void kelMsgLogAppender::Append(Log::ILayout& layout, const Log::Message& message) {
    if (message.level < minimumLevel_ || making_ || !OnMainThread())
        return;
    // Without AutoShow a record is shown only while the window is open.
    if (!autoShow_ && (window_ == nullptr || !window_->IsOpen()))
        return;
    if (busy_) {
        // Logged while this appender opens the window or formats or adds a
        // line: kept as it is and shown after the record being handled, never
        // from inside it.
        if (pending_.size() < kMaxPending)
            pending_.emplace_back(&layout, message);
        return;
    }
    busy_ = true;
    Show(layout, message);
    // Records queued meanwhile are shown once; any they raise in turn are dropped.
    std::vector<std::pair<Log::ILayout*, Log::Message>> queued;
    queued.swap(pending_);
    for (const auto& [queuedLayout, queuedMessage] : queued)
        Show(*queuedLayout, queuedMessage);
    pending_.clear();
    busy_ = false;
}

void kelMsgLogAppender::Show(Log::ILayout& layout, const Log::Message& message) {
    // Modeless: DoModal shows the window and returns at once.
    if (autoShow_ && !Window()->IsOpen())
        window_->DoModal();
    if (!window_->IsOpen())
        return;
    std::ostringstream& stream = SharedStream();
    stream.str(std::string());
    stream.clear();
    layout.Format(stream, message);
    const std::string text = stream.str();
    window_->AddMessage(text);
}

kelMsgLogDlgC* dlglog_MessageLogWindow() {
    if (gAppender != nullptr)
        return gAppender->Window();
    return gWindow;
}

kelMsgLogAppender* dlglog_MessageLogAppender() {
    return gAppender;
}

void dlglog_ShowMessageLog() {
    kelMsgLogDlgC* window = dlglog_MessageLogWindow();
    if (window != nullptr && !window->IsOpen())
        window->DoModal();
}
