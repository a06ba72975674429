// The About box (see help_about.h).
#include "modeling/help/help_about.h"

#include "modeling/base/istring.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// The box's measures (pixels).
constexpr int16_t kMargin = 12;
constexpr int16_t kIconSize = 48;
// The text column begins one margin to the right of the icon: 12 + 48 + 12 = 72.
constexpr int16_t kTextLeft = kMargin + kIconSize + kMargin;
constexpr int16_t kTextWidth = 260;
constexpr int16_t kLineHeight = 18;
constexpr int16_t kButtonWidth = 75;
constexpr int16_t kButtonHeight = 23;
// 72 + 260 + 12 = 344 pixels, so the text column keeps the same margin on its right as the icon
// has on its left.
constexpr int16_t kBoxWidth = kTextLeft + kTextWidth + kMargin;
// The dialog's grey, under the icon's transparent corners.
const Color8 kFace(212, 208, 200);
// Texts: the title and the OK button.
constexpr uint32_t kTextTitle = 1837;
constexpr uint32_t kTextOk = 128;

// The lower edge of whichever is taller, the text block or the icon. Two lines take 36 pixels, so
// the icon's 48 decides and the result is 60; four lines take 72 and give 84. The box height and
// the button's position both come from here and so stay in step.
int16_t TextBottom(std::size_t lines) {
    const auto textHeight = static_cast<int16_t>(lines * kLineHeight);
    return static_cast<int16_t>(kMargin + (textHeight > kIconSize ? textHeight : kIconSize));
}

// Needs only the number of lines, because the base class wants the rectangle before any control
// exists. Four lines give a height of 84 + 12 + 23 + 12 = 131.
kelRect BoxRect(std::size_t lines) {
    return kelRect(0, 0, kBoxWidth,
                   static_cast<int16_t>(TextBottom(lines) + kMargin + kButtonHeight + kMargin));
}

// An empty text from the string table falls back to "About " and the product name, so the title
// bar is not left blank.
std::string TitleText() {
    std::string title = IString_Text(kTextTitle);
    return title.empty() ? std::string("About ") + APP_PRODUCT_NAME : title;
}

}  // namespace

std::vector<std::string> help_AboutLines(const std::string& userName, const std::string& organisation) {
    std::vector<std::string> lines;
    lines.push_back(std::string(APP_PRODUCT_NAME) + " " + APP_VERSION_TEXT + APP_TITLE_SUFFIX);
    // __DATE__ is filled in when this source file is compiled; rebuilding other files alone leaves
    // the shown date as it was.
    lines.push_back(std::string("Built ") + __DATE__);
    if (!userName.empty())
        lines.push_back("Licensed to " + userName);
    // The organisation stands alone on its line. Without a user name it directly follows the build
    // date.
    if (!organisation.empty())
        lines.push_back(organisation);
    return lines;
}

// ---- the icon ----

kelAboutIconControl::kelAboutIconControl(kelDialog* dialog, int32_t id, const kelRect& rect)
    : kelOwnerDrawControl(dialog, id, 0, "", rect) {
    SetBackColor(kFace);
}

void kelAboutIconControl::OnPaint(kelDialog*, kelEvent* event) {
    event->result = 1;
    Color8 previous;
    // The back colour is drawing state shared with other painting, so the old one is kept and put
    // back after the fill. The grey has to be laid down before the bitmap, whose left-out pixels
    // show what is beneath.
    win2d_SetBackColor(&previous, kFace);
    win2d_FillRect(1, 0, 0, kIconSize, kIconSize, 0);
    win2d_SetBackColor(nullptr, previous);
    // Kind 16: the resource at its own size, its top-left pixel's colour left out.
    win2d_DrawBitmap(16, 0, 0, kIconSize, kIconSize, APP_ICON_RESOURCE, 0);
}

void kelAboutIconControl::OnKey(kelDialog*, kelEvent* event) {
    event->result = 0;
}

// ---- the box ----

kelAboutDlgC::kelAboutDlgC(const std::vector<std::string>& lines)
    : kelDialog(nullptr, 100, TitleText().c_str(), BoxRect(lines.size()),
                DLG_MODAL | (win_FrameWindow() ? 0u : DLG_NO_OWNER), 0, "About"),
      lines_(lines) {
    AddControl(
        new kelAboutIconControl(this, HELP_ABOUT_ID_ICON,
                                kelRect(kMargin, kMargin, kMargin + kIconSize - 1, kMargin + kIconSize - 1)));
    // Line i gets the id 202 + i and the top 12 + 18 * i. The third line has id 204 and runs from
    // 48 to 64, which leaves a small gap before the next one at 66.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto top = static_cast<int16_t>(kMargin + i * kLineHeight);
        AddControl(
            new kelTextControl(this, HELP_ABOUT_ID_FIRST_LINE + static_cast<int32_t>(i), 0, lines_[i].c_str(),
                               kelRect(kTextLeft, top, kTextLeft + kTextWidth, top + kLineHeight - 2)));
    }
    const int16_t buttonTop = static_cast<int16_t>(TextBottom(lines_.size()) + kMargin);
    // (344 - 75) / 2 is cut to 134, so an odd remainder puts the button half a pixel left of the
    // middle.
    const int16_t buttonLeft = static_cast<int16_t>((kBoxWidth - kButtonWidth) / 2);
    std::string ok = ctl_Text(kTextOk);
    if (ok.empty())
        ok = "OK";
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, ok.c_str(),
                              kelRect(buttonLeft, buttonTop, static_cast<int16_t>(buttonLeft + kButtonWidth),
                                      static_cast<int16_t>(buttonTop + kButtonHeight))));
}

void kelAboutDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The start event carries the dialog's own id, not that of a control, hence the comparison
    // with GetId().
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        CenterOn(nullptr);
        // Return presses OK wherever the focus is; the focus starts on OK.
        SendMessage(GetHwnd(), DM_SETDEFID, KEL_ID_OK, 0);
        if (kelControl* ok = FindControl(KEL_ID_OK); ok != nullptr && ok->GetHwnd() != nullptr) {
            ::SetFocus(ok->GetHwnd());
            // Set only when the focus was really moved here; without an OK window the event is
            // left unmarked.
            static_cast<kelEventDlg*>(event)->focusDone = 1;
        }
        return;
    }
    // Both ids end the box with the same result 1, so a caller of DoModal could not tell OK from
    // Escape.
    if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED &&
        (controlId == KEL_ID_OK || controlId == KEL_ID_CANCEL)) {
        EndDialog(1);
        event->result = 1;
    }
}

void help_ShowAboutBox(const std::string& userName, const std::string& organisation) {
    kelAboutDlgC box(help_AboutLines(userName, organisation));
    box.DoModal();
}
