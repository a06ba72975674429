// The "Verify Area" dialog (see VerifyArea.h).
#include "modeling/dialogs/VerifyArea.h"

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Shows three numbers with their unit texts in a modal dialog and returns how it ended.
// VerifyArea_Run packs its arguments and runs the dialog, whose constructor only lays out controls
// with placeholder texts. The real texts go in when the init event reaches HandleEvent, so the
// borrowed caption and unit strings must outlive the construction.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2524;
constexpr uint32_t kGroup = 2524;
constexpr uint32_t kOk = 128;
constexpr uint32_t kRightAligned = 0x4;
constexpr const char* kNoCaption = "* unknown *";
constexpr const char* kNoUnit = "???";

}  // namespace

// The initializers read three elements of units and of values without a check, so neither array
// may be null, though the caption and each single unit text may be.
kelVerifyAreaDlgC::kelVerifyAreaDlgC(const char* caption, const char* const units[3], const double values[3],
                                     int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(167, 126), flags, helpValue,
                "Verify Area"),
      caption_(caption),
      units_{units[0], units[1], units[2]},
      values_{values[0], values[1], values[2]} {
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(46, 92, 121, 115)));
    AddControl(new kelGroupControl(this, VERIFYAREA_GROUP, 0, IString_Text(kGroup).c_str(),
                                   dlg_UnitRect(10, 11, 157, 84)));
    // These placeholders are replaced by the init event.
    const char* valueTexts[3] = {"Val1", "Val2", "Val3"};
    const char* unitTexts[3] = {"Units1", "Units2", "Units3"};
    for (int i = 0; i < 3; ++i) {
        // The rows are 17 and then 18 units apart, so the tops are listed; i = 1 gives a row from
        // 46 to 59.
        const int16_t top = i == 0 ? 29 : i == 1 ? 46 : 64;
        AddControl(new kelTextControl(this, VERIFYAREA_VALUE1 + i, kRightAligned, valueTexts[i],
                                      dlg_UnitRect(19, top, 91, static_cast<int16_t>(top + 13))));
        AddControl(new kelTextControl(this, VERIFYAREA_UNIT1 + i, 0, unitTexts[i],
                                      dlg_UnitRect(103, top, 149, static_cast<int16_t>(top + 13))));
    }
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelVerifyAreaDlgC::~kelVerifyAreaDlgC() {
    SavePosition();
}

void kelVerifyAreaDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // The ids run without a gap from 101 to 107, so one loop covers the group, the values and
        // the units. One absent control ends the dialog with 0 before any text is set.
        for (int32_t id = VERIFYAREA_GROUP; id <= VERIFYAREA_UNIT1 + 2; ++id) {
            if (FindControl(id) == nullptr) {
                EndDialog(0);
                event->result = 1;
                return;
            }
        }
        SetItemText(VERIFYAREA_GROUP, caption_ != nullptr ? caption_ : kNoCaption);
        for (int i = 0; i < 3; ++i) {
            SetItemDouble(VERIFYAREA_VALUE1 + i, values_[i], 0, 16);
            SetItemText(VERIFYAREA_UNIT1 + i, units_[i] != nullptr ? units_[i] : kNoUnit);
        }
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        EndDialog(1);
        event->result = 1;
        return;
    }
    // The init event also comes here once the texts are filled in, so the base dialog still does
    // its own part of the start.
    kelDialog::HandleEvent(controlId, event);
}

int16_t VerifyArea_Run(const char* caption, const char* unit1, const char* unit2, const char* unit3,
                       const double* values) {
    // Checked before the dialog is built, because its constructor copies from this array at once.
    if (values == nullptr)
        return 0;
    const char* const units[3] = {unit1, unit2, unit3};
    kelVerifyAreaDlgC dialog(caption, units, values, 0, DLG_MODAL);
    return dialog.DoModal();
}
