// The program's message box (see msgbox.h).
#include "modeling/ui/msgbox/msgbox.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winfont.h"

namespace {

constexpr const char* kSource = "ui\\MsgBoxDlg";
// The layout's fixed measures.
constexpr int16_t kGap = 5;
constexpr int16_t kSideMargin = 2 * kGap;
constexpr int16_t kIconWidth = 32;
constexpr int16_t kButtonWidth = 75;
constexpr int16_t kButtonHeight = 23;
constexpr int16_t kCheckBoxHeight = 25;
constexpr int16_t kLineHeight = 12;
constexpr int16_t kMaxTextWidth = 800;
constexpr int16_t kMaxTextHeight = 600;
// A title bar's measures: a character of its bold font, and its icon and buttons.
constexpr std::size_t kTitleCharWidth = 8;
constexpr std::size_t kTitleBarRoom = 110;
// Two buttons sit this far left and right of the middle one's place.
constexpr int16_t kButtonShift = kButtonWidth / 2 + kGap;
// Texts of the buttons, the check box and the default title.
constexpr uint32_t kTextOk = 128;
constexpr uint32_t kTextCancel = 129;
constexpr uint32_t kTextNo = 2379;
constexpr uint32_t kTextYes = 2380;
constexpr uint32_t kTextDoNotShow = 5954;
constexpr uint32_t kTextTitle = 752;
// The title of last resort: a box without a title could not be told apart.
constexpr const char* kProgramName = "Torvex";
constexpr const char* kDoNotShow = "DoNotShow";
constexpr const char* kDefaultAnswer = "DefaultAnswer";

uint16_t ButtonSet(uint16_t boxCode) {
    return boxCode & 0x7F;
}

bool HasTwoButtons(uint16_t boxCode) {
    return ButtonSet(boxCode) == MSGBOX_OK_CANCEL || ButtonSet(boxCode) == MSGBOX_YES_NO;
}

int16_t Short(int32_t v) {
    return static_cast<int16_t>(v);
}

}  // namespace

// ---- measures ----

void msgbox_MeasureText(const char* text, int16_t* longest, int16_t* lines) {
    int32_t count = 1;
    int32_t longestLine = 0;
    int32_t current = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\n') {
            longestLine = std::max(longestLine, current);
            ++count;
            current = 1;  // a later line counts the line feed before it
        } else {
            ++current;
        }
    }
    longestLine = std::max(longestLine, current);
    if (longest)
        *longest = Short(std::min<int32_t>(longestLine, INT16_MAX));
    if (lines)
        *lines = Short(std::min<int32_t>(count, INT16_MAX));
}

int16_t msgbox_TitleRoom(const char* title) {
    const std::size_t length = title != nullptr ? std::strlen(title) : 0;
    return Short(std::min<std::size_t>(length * kTitleCharWidth + kTitleBarRoom, INT16_MAX));
}

MsgBoxLayout msgbox_Layout(const char* text, bool withCheckBox, const char* title) {
    int16_t longest = 0;
    int16_t lines = 0;
    msgbox_MeasureText(text, &longest, &lines);
    MsgBoxLayout l;
    int32_t width = longest < 36 ? 200 : 5 * longest + 20;
    // The parts of the box beside its text area count towards the title's room.
    const int32_t besideText = 2 * kSideMargin + kIconWidth + kGap;
    if (title != nullptr && *title != '\0')
        width = std::max<int32_t>(width, msgbox_TitleRoom(title) - besideText);
    l.textWidth = Short(std::min<int32_t>(width, kMaxTextWidth));
    l.textHeight = Short(std::min<int32_t>((lines + 3) * kLineHeight, kMaxTextHeight));
    l.buttonTop = Short(kGap + l.textHeight + 3 * kGap + (withCheckBox ? kGap + kCheckBoxHeight : 0));
    l.boxWidth = Short(kSideMargin + kIconWidth + kGap + l.textWidth + kSideMargin);
    l.boxHeight = Short(l.buttonTop + kButtonHeight + kGap);
    l.centre = Short(l.boxWidth / 2);
    return l;
}

namespace {

// What the text control takes beyond the text's own width and height.
constexpr int kTextSlack = 8;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// The line broken into pieces no wider than the room: at the last blank that
// fits, else at the last character that fits.
void Wrap(const std::string& line, int room, const std::function<int(const std::string&)>& width,
          std::vector<std::string>* out) {
    std::string rest = line;
    while (!rest.empty() && width(rest) > room) {
        size_t fits = 1;
        while (fits < rest.size() && width(rest.substr(0, fits + 1)) <= room)
            ++fits;
        size_t cut = rest.rfind(' ', fits);
        if (cut == std::string::npos || cut == 0)
            cut = fits;
        out->push_back(rest.substr(0, cut));
        rest.erase(0, cut);
        if (!rest.empty() && rest.front() == ' ')
            rest.erase(0, 1);
    }
    out->push_back(rest);
}

}  // namespace

MsgBoxFit msgbox_Fit(const char* text, bool withCheckBox, const std::function<int(const std::string&)>& width,
                     int lineHeight, const char* title) {
    MsgBoxFit fit;
    fit.text = text != nullptr ? text : "";
    fit.layout = msgbox_Layout(fit.text.c_str(), withCheckBox, title);
    if (!width || lineHeight <= 0)
        return fit;
    // The text control spans the icon's place too.
    const int extra = kIconWidth + kGap;
    const int room = kMaxTextWidth + extra - kTextSlack;
    std::vector<std::string> shown;
    for (const std::string& line : LinesOf(fit.text))
        Wrap(line, room, width, &shown);
    int widest = 0;
    for (const std::string& line : shown)
        widest = std::max(widest, width(line));
    std::string joined;
    for (size_t i = 0; i < shown.size(); ++i)
        joined += (i == 0 ? "" : "\n") + shown[i];
    fit.text = joined;
    MsgBoxLayout& l = fit.layout;
    const int needWidth = std::min<int>(widest + kTextSlack - extra, kMaxTextWidth);
    const int needHeight = static_cast<int>(shown.size()) * lineHeight + kTextSlack;
    const int grownWidth = std::max<int>(l.textWidth, needWidth);
    const int grownHeight = std::max<int>(l.textHeight, needHeight);
    const int16_t down = Short(grownHeight - l.textHeight);
    l.textWidth = Short(grownWidth);
    l.textHeight = Short(grownHeight);
    l.buttonTop = Short(l.buttonTop + down);
    l.boxWidth = Short(kSideMargin + kIconWidth + kGap + l.textWidth + kSideMargin);
    l.boxHeight = Short(l.buttonTop + kButtonHeight + kGap);
    l.centre = Short(l.boxWidth / 2);
    return fit;
}

kelRect MsgBoxLayout::Box() const {
    return kelRect(0, 0, boxWidth, boxHeight);
}

kelRect MsgBoxLayout::Message() const {
    const int16_t top = kGap + 2 * kGap;
    return kelRect(kSideMargin, top, Short(boxWidth - kSideMargin), Short(top + textHeight));
}

kelRect MsgBoxLayout::CheckBox() const {
    const int16_t top = Short(Message().bottom + kGap);
    return kelRect(kSideMargin, top, Short(boxWidth - kSideMargin), Short(top + kCheckBoxHeight));
}

kelRect MsgBoxLayout::Button(bool first, bool twoButtons) const {
    kelRect r(Short(centre - 37), buttonTop, Short(centre + 38), Short(buttonTop + kButtonHeight));
    if (twoButtons)
        r.Offset(first ? Short(-kButtonShift) : kButtonShift, 0);
    return r;
}

// ---- the box ----

namespace {

// The box fitted to the text as the dialog font draws it.
MsgBoxFit FitToFont(const char* text, bool withCheckBox, const char* title) {
    const HFONT font = win_DialogFont();
    const QFontMetrics metrics(font != nullptr ? qwin_FontOf(font) : QFont());
    return msgbox_Fit(
        text, withCheckBox,
        [&metrics](const std::string& line) {
            return metrics.horizontalAdvance(QString::fromUtf8(line.c_str()));
        },
        metrics.lineSpacing(), title);
}

}  // namespace

kelMessageBoxDlgC::kelMessageBoxDlgC(kelUserObj* parent, const char* text, const char* title,
                                     uint16_t boxCode, bool withCheckBox, int32_t helpValue, uint32_t flags)
    : kelDialog(parent, 100, title ? title : "", FitToFont(text, withCheckBox, title).layout.Box(), flags,
                helpValue, "MessageBox"),
      text_(FitToFont(text, withCheckBox, title).text),
      title_(title ? title : ""),
      hasTitle_(title != nullptr),
      boxCode_(boxCode),
      withCheckBox_(withCheckBox),
      layout_(FitToFont(text, withCheckBox, title).layout) {
    AddControl(new kelTextControl(this, MSGBOX_ID_TEXT, 0, "Put your text here", layout_.Message()));
    if (withCheckBox_)
        AddControl(new kelCheckBtnControl(this, MSGBOX_ID_CHECK, 0, ctl_Text(kTextDoNotShow).c_str(),
                                          layout_.CheckBox(), nullptr));
    const bool two = HasTwoButtons(boxCode_);
    const bool secondDefault = (boxCode_ & MSGBOX_SECOND_DEFAULT) != 0;
    const bool yesNo = ButtonSet(boxCode_) == MSGBOX_YES_NO;
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, secondDefault ? 0 : 1,
                                     ctl_Text(yesNo ? kTextYes : kTextOk).c_str(),
                                     layout_.Button(true, two)));
    if (two)
        AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, secondDefault ? 1 : 0,
                                         ctl_Text(yesNo ? kTextNo : kTextCancel).c_str(),
                                         layout_.Button(false, true)));
}

kelMessageBoxDlgC::~kelMessageBoxDlgC() = default;

bool kelMessageBoxDlgC::IsDoNotShowTicked() {
    if (!withCheckBox_)
        return false;
    auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(MSGBOX_ID_CHECK));
    return box && box->IsChecked();
}

void kelMessageBoxDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (!event)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (!hasTitle_)
            title_ = ctl_Text(kTextTitle);
        if (title_.empty())
            title_ = kProgramName;
        CenterOn(nullptr);
        SetTitle(title_.c_str());
        if (!SetItemText(MSGBOX_ID_TEXT, text_.c_str()) || text_.empty())
            EndDialog(0);
        return;
    }
    if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED &&
        (controlId == KEL_ID_OK || controlId == KEL_ID_CANCEL)) {
        EndDialog(controlId == KEL_ID_OK ? 1 : 0);
        event->result = 1;
    }
}

// ---- entry points ----

namespace {

MsgBoxAnswerHook gAnswerHook = nullptr;

int16_t RunBox(const char* text, const char* title, uint16_t boxCode, bool withCheckBox, bool* ticked) {
    if (gAnswerHook) {
        if (ticked)
            *ticked = false;
        return gAnswerHook(text, title, boxCode) != 0 ? 1 : 0;
    }
    // The frame owns the box; before the frame exists (or once it is gone) the
    // box stands alone rather than not being shown at all.
    const uint32_t flags = DLG_MODAL | (win_FrameWindow() ? 0u : DLG_NO_OWNER);
    kelMessageBoxDlgC box(nullptr, text, title, boxCode, withCheckBox, 0, flags);
    const int16_t result = box.DoModal() != 0 ? 1 : 0;
    if (ticked)
        *ticked = box.IsDoNotShowTicked();
    return result;
}

}  // namespace

bool msgbox_Show(int16_t kind, const char* text, const char* title) {
    if (globals && globals->InGLFrame) {
        // A message loop inside a drawing pass would draw into the pass.
        std::string note =
            std::string("Not shown while drawing: ") + (title ? title : "") + ": " + (text ? text : "");
        LOGGER_Warning(note.c_str(), kSource, __LINE__);
        return false;
    }
    uint16_t boxCode = 0x301;
    if (kind == 2)
        boxCode = 0x100 | MSGBOX_YES_NO;
    else if (kind == 4)
        boxCode = 0x200 | MSGBOX_YES_NO;
    return msgbox_Run(text, title, boxCode) != 0;
}

int16_t msgbox_Run(const char* text, const char* title, uint16_t boxCode) {
    if (!text)
        return 0;
    return RunBox(text, title, boxCode, false, nullptr);
}

void msgbox_SetAnswerHook(MsgBoxAnswerHook hook) {
    gAnswerHook = hook;
}

std::string msgbox_SettingsFile() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_MESSAGEBOX);
}

int16_t msgbox_RunRemembered(const char* text, const char* title, uint16_t boxCode, const char* key) {
    const char* section = key ? key : "";
    {
        IniFile settings(msgbox_SettingsFile(), false);
        if (settings.GetBool(section, kDoNotShow, false)) {
            // A silenced notice was acknowledged; a silenced question keeps its answer.
            if (!HasTwoButtons(boxCode))
                return 1;
            return settings.GetBool(section, kDefaultAnswer, false) ? 1 : 0;
        }
    }
    if (!text)
        return 0;
    bool ticked = false;
    const int16_t result = RunBox(text, title, boxCode, true, &ticked);
    if (ticked && *section) {
        IniFile settings(msgbox_SettingsFile(), true);
        settings.WriteBool(section, kDoNotShow, true);
        settings.WriteBool(section, kDefaultAnswer, result != 0);
    }
    return result;
}
