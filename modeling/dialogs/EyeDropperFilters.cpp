// The "Eye Dropper Filter" window (see EyeDropperFilters.h).
#include "modeling/dialogs/EyeDropperFilters.h"

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Shows four check boxes over an array of four switches that the caller owns. The initialise event
// loads the boxes from the array, and a click writes that one box's state straight back. Both
// directions find the slot through eyedropdlg_SwitchOf, because the rows and the switches are in
// different orders. Either way the event then goes on to the base class.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 9729;
constexpr uint32_t kTabStop = 0x10000000;
constexpr int16_t kRowStep = 15;

// The boxes from top to bottom: id and caption.
struct Row {
    int32_t id;
    uint32_t caption;
};
// Each id listed here needs a case in eyedropdlg_SwitchOf: the loading loop uses its result as an
// index without testing for -1.
constexpr Row kRows[4] = {
    {EYEDROPDLG_PEN, 9730}, {EYEDROPDLG_COLOR, 9731}, {EYEDROPDLG_LAYER, 9732}, {EYEDROPDLG_RENDER, 9733}};

}  // namespace

// Layer is the third box but slot 3, and render properties the fourth box but slot 2.
int eyedropdlg_SwitchOf(int32_t controlId) {
    switch (controlId) {
        case EYEDROPDLG_PEN:
            return 0;
        case EYEDROPDLG_COLOR:
            return 1;
        case EYEDROPDLG_RENDER:
            return 2;
        case EYEDROPDLG_LAYER:
            return 3;
        default:
            return -1;
    }
}

kelEyeDropperFiltersDlgC::kelEyeDropperFiltersDlgC(int16_t* switches, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(380 - 251, 192 - 129), flags, helpValue,
                "Eye Dropper Filter"),
      switches_(switches) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    for (int i = 0; i < 4; ++i) {
        // The tops are 1, 16, 31 and 46, so the last box ends at 61, inside the height of 63.
        const auto top = static_cast<int16_t>(1 + kRowStep * i);
        AddControl(new kelCheckBtnControl(this, kRows[i].id, kTabStop, IString_Text(kRows[i].caption).c_str(),
                                          dlg_UnitRect(8, top, 128, static_cast<int16_t>(top + 15))));
    }
}

kelEyeDropperFiltersDlgC::~kelEyeDropperFiltersDlgC() {
    SavePosition();
}

void kelEyeDropperFiltersDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // Any non-zero switch shows as checked, while a click stores exactly 1 or 0.
        for (const Row& row : kRows)
            if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(row.id));
                box != nullptr && switches_)
                box->SetCheck(switches_[eyedropdlg_SwitchOf(row.id)] != 0 ? 1 : 0);
        EnableItem(EYEDROPDLG_RENDER, true);
    } else if (const int position = eyedropdlg_SwitchOf(controlId);
               position >= 0 && event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED) {
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(controlId));
            box != nullptr && switches_)
            switches_[position] = box->IsChecked() ? 1 : 0;
    }
    kelDialog::HandleEvent(controlId, event);
}
