// The question about a missing texture picture (see SkipUnexistedTextures.h).
#include "modeling/dialogs/SkipUnexistedTextures.h"

#include <algorithm>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// A modal question is sized from its message, shows three buttons and answers with the id of the
// one pressed. The layout is computed twice from the same text, for the window box before the base
// class is built and for the controls afterwards, so both have to use skiptex_Layout to match.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 3986;
constexpr uint32_t kButtonTexts[3] = {5784, 5785, 5786};
// Ids and captions are paired by index, so the two arrays must keep the same order.
constexpr int32_t kButtons[3] = {SKIPTEX_LOCATE, SKIPTEX_SKIP, SKIPTEX_SKIP_ALL};

kelRect BoxFor(const char* message) {
    const SkipTexturesLayout layout = skiptex_Layout(message ? message : "");
    // A text area of 200 by 48 gives a box of 225 by 119.
    return dlg_UnitBox(static_cast<int16_t>(layout.textWidth + 25),
                       static_cast<int16_t>(layout.textHeight + 71));
}

}  // namespace

SkipTexturesLayout skiptex_Layout(const std::string& message) {
    int16_t longest = 0, lines = 0;
    msgbox_MeasureText(message.c_str(), &longest, &lines);
    SkipTexturesLayout layout;
    // A longest line of 40 gives 40 * 5 + 20 = 220, while 35 or less gives 200. The cap applies
    // before the cast, so a very long line cannot overflow int16_t.
    layout.textWidth = static_cast<int16_t>(std::min(longest > 35 ? longest * 5 + 20 : 200, 800));
    // Three lines give 72; the cap of 600 is reached at 47 lines.
    layout.textHeight = static_cast<int16_t>(std::min(lines * 12 + 36, 600));
    return layout;
}

kelSkipUnexistedTexturesDlg::kelSkipUnexistedTexturesDlg(const char* message, int32_t helpValue,
                                                         uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), BoxFor(message), flags, helpValue,
                "SkipUnexistedTexDlg") {
    const std::string text = message ? message : "";
    const SkipTexturesLayout layout = skiptex_Layout(text);
    const auto width = static_cast<int16_t>(layout.textWidth + 25);
    const int16_t height = layout.textHeight;
    AddControl(new kelTextControl(this, SKIPTEX_MESSAGE, 0, text.c_str(),
                                  dlg_UnitRect(10, 15, static_cast<int16_t>(width - 10), height + 15)));
    // Three buttons of 75 with gaps of 10 take 245 units, so the row starts half of that left of
    // the middle: a width of 425 puts them at 90, 175 and 260.
    int16_t left = static_cast<int16_t>(width / 2 - 122);
    for (int i = 0; i < 3; ++i) {
        AddControl(new kelPushBtnControl(this, kButtons[i], i == 0 ? 1 : 0,
                                         IString_Text(kButtonTexts[i]).c_str(),
                                         dlg_UnitRect(left, height + 10, left + 75, height + 33)));
        left = static_cast<int16_t>(left + 85);
    }
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelSkipUnexistedTexturesDlg::~kelSkipUnexistedTexturesDlg() {
    SavePosition();
}

void kelSkipUnexistedTexturesDlg::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    for (int32_t button : kButtons) {
        if (kel_ButtonPushed(event, controlId, button)) {
            // All three buttons end the dialog with 1, so the choice is carried by resultId_
            // instead.
            resultId_ = button;
            EndDialog(1);
            event->result = 1;
            return;
        }
    }
    kelDialog::HandleEvent(controlId, event);
}

int32_t dlg_AskMissingTexture(const std::string& message) {
    kelSkipUnexistedTexturesDlg dialog(message.c_str(), 0, DLG_MODAL);
    // The return value cannot tell the buttons apart and is ignored; the id is read while the
    // dialog object still exists.
    dialog.DoModal();
    return dialog.ResultId();
}
