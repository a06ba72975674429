// The marker style dialog (see point_style_dialog.h).
#include "modeling/cad_entities/points/point_style_dialog.h"

#include <memory>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/points/point_tools.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/native/nativectl.h"

namespace {

constexpr int32_t kDialogId = 4026;
constexpr int32_t kGroupId = 1013;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupStart = 0x20000000;
// The texts of the four buttons, of OK and of Cancel.
constexpr uint32_t kStyleTexts[4] = {4028, 4029, 4030, 4031};
constexpr uint32_t kOkText = 128;
constexpr uint32_t kCancelText = 129;

std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    std::string out = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return out;
}

// The titled frame around the buttons.
class StyleGroupControl : public kelControl {
  public:
    StyleGroupControl(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

}  // namespace

PointStyleDialog::PointStyleDialog(int16_t style)
    : kelDialog(kDialogId, Text(POINT_TEXT_STYLE_TITLE).c_str(), kelRect(300, 200, 500, 330), DLG_MODAL, 0,
                "Point Style"),
      style_(style >= POINT_STYLE_PLUS && style <= POINT_STYLE_SQUARE ? style : POINT_STYLE_PLUS) {
    HWND window = GetHwnd();
    AddControl(new StyleGroupControl(this, kGroupId,
                                     win_CreateGroupBox(window, kGroupId, kelRect(6, 2, 120, 122),
                                                        Text(POINT_TEXT_STYLE_GROUP).c_str(), 0)));
    for (int i = 0; i < 4; ++i) {
        const int top = 20 + 24 * i;
        buttons_[i] = new kelRadioBtnControl(this, POINT_STYLE_FIRST_BUTTON + i, i == 0 ? kTabStop | kGroupStart : 0,
                                             Text(kStyleTexts[i]).c_str(), kelRect(14, top, 114, top + 18));
        AddControl(buttons_[i]);
    }
    AddControl(new kelPushBtnControl(this, POINT_STYLE_OK, 1, Text(kOkText).c_str(), kelRect(130, 20, 190, 43)));
    AddControl(new kelPushBtnControl(this, POINT_STYLE_CANCEL, kGroupStart, Text(kCancelText).c_str(),
                                     kelRect(130, 52, 190, 75)));
    buttons_[style_ - POINT_STYLE_PLUS]->SetCheck(true);
}

PointStyleDialog::~PointStyleDialog() = default;

void PointStyleDialog::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId >= POINT_STYLE_FIRST_BUTTON && controlId < POINT_STYLE_FIRST_BUTTON + 4 &&
        event->code == KEL_RADIO_CLICKED) {
        style_ = static_cast<int16_t>(POINT_STYLE_PLUS + controlId - POINT_STYLE_FIRST_BUTTON);
        event->result = 1;
    } else if (controlId == POINT_STYLE_OK && event->code == KEL_BTN_PRESSED) {
        EndDialog(1);
        event->result = 1;
    } else if (controlId == POINT_STYLE_CANCEL && event->code == KEL_BTN_PRESSED) {
        EndDialog(0);
        event->result = 1;
    }
}

bool point_RunStyleDialog(int16_t* style) {
    if (style == nullptr)
        return false;
    auto dialog = std::make_unique<PointStyleDialog>(*style);
    if (dialog->DoModal() != 1)
        return false;
    *style = dialog->Style();
    return true;
}
