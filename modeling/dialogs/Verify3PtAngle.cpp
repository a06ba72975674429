// The three-point angle window (see Verify3PtAngle.h).
#include "modeling/dialogs/Verify3PtAngle.h"

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Shows the angle between three picked points, and what is left of the full circle, in two
// read-only number fields. The constructor builds the controls first, then gives their ids to a
// three-point input set and registers that set with the dialog, so the numbers come from picks and
// not from typing. HandleEvent acts on OK alone and leaves other events to the base dialog.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 4320;
constexpr uint32_t kGroup = 9726;
constexpr uint32_t kOuterLabel = 9727;
constexpr uint32_t kAngleLabel = 9728;
constexpr uint32_t kOk = 128;
constexpr uint32_t kRightAligned = 0x4;

}  // namespace

// The box is written as differences of edges, 431 - 291 and 188 - 85, which makes it 140 by 103
// units.
kelVerify3PtAngleDlgC::kelVerify3PtAngleDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(431 - 291, 188 - 85), flags, helpValue,
                "Verify3PtAngleDlg") {
    AddControl(new kelGroupControl(this, VERIFYANGLE_GROUP, 0, IString_Text(kGroup).c_str(),
                                   dlg_UnitRect(5, 3, 135, 71)));
    // A label's id is its field's id minus one, here 102 beside field 103; the id pairs given to
    // the input set depend on this.
    AddControl(new kelTextControl(this, VERIFYANGLE_OUTER - 1, kRightAligned,
                                  IString_Text(kOuterLabel).c_str(), dlg_UnitRect(10, 22, 32, 35)));
    AddControl(
        new kelFloatControl(this, VERIFYANGLE_OUTER, KEL_EDIT_READONLY, 0.0, dlg_UnitRect(37, 19, 130, 42)));
    AddControl(new kelTextControl(this, VERIFYANGLE_ANGLE - 1, kRightAligned,
                                  IString_Text(kAngleLabel).c_str(), dlg_UnitRect(10, 46, 32, 59)));
    AddControl(
        new kelFloatControl(this, VERIFYANGLE_ANGLE, KEL_EDIT_READONLY, 0.0, dlg_UnitRect(37, 43, 130, 66)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(35, 77, 105, 100)));
    // The set shows its angle in its first pair and the complement in its second.
    angleSet_ = std::make_unique<kelInputSetAngle3Pt>(
        this, 0, VERIFYANGLE_GROUP, kelInputPairIds{VERIFYANGLE_ANGLE - 1, VERIFYANGLE_ANGLE},
        kelInputPairIds{VERIFYANGLE_OUTER - 1, VERIFYANGLE_OUTER});
    // The dialog receives a raw pointer while angleSet_ keeps ownership, so the set must stay in
    // place as long as the dialog may send it picks.
    AddInputSet(angleSet_.get(), false);
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelVerify3PtAngleDlgC::~kelVerify3PtAngleDlgC() {
    SavePosition();
}

void kelVerify3PtAngleDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        EndDialog(1);
        // Marking the event handled and returning keeps the base dialog from acting on the same
        // push.
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
