// The "Verify XYZ" dialog (see VerifyXYZ.h).
#include "modeling/dialogs/VerifyXYZ.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Lets the user type or pick the three coordinates of a point and writes them back on OK. The
// constructor converts the point to the document's unit for display, and StoreChanged converts
// edited fields back into the caller's point. Cancel ends the dialog with 0 and leaves the point
// alone. The point is held by pointer, so it must outlive the dialog.
constexpr int32_t kDialogId = 200;
// Texts.
constexpr uint32_t kTitle = 9720;
constexpr uint32_t kLabelX = 9721;
constexpr uint32_t kLabelY = 9722;
constexpr uint32_t kLabelZ = 9723;
constexpr uint32_t kGroup = 9724;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;

// The order x, y, z is shared with the values in the constructor and the coordinate pointers in
// StoreChanged; changing it in one place would store a number in the wrong coordinate.
constexpr int32_t kFields[3] = {VERIFYXYZ_X, VERIFYXYZ_Y, VERIFYXYZ_Z};

bool IsField(int32_t id) {
    return id == VERIFYXYZ_X || id == VERIFYXYZ_Y || id == VERIFYXYZ_Z;
}

}  // namespace

kelVerifyXYZDlgC::kelVerifyXYZDlgC(Pt3D* point, const char* caption, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(200, 90), flags, helpValue,
                "Verify XYZ"),
      point_(point) {
    const uint32_t verifyXyzLabels[3] = {kLabelX, kLabelY, kLabelZ};
    // A null point is shown as zeros, and StoreChanged then has nothing to write to.
    const Pt3D shown = point_ != nullptr ? *point_ : Pt3D(0, 0, 0);
    const double values[3] = {shown.x, shown.y, shown.z};
    for (int i = 0; i < 3; ++i) {
        // Rows are 21 units apart: i = 2 gives top 42, a label from 63 to 76 and a field from 60
        // to 79.
        const auto top = static_cast<int16_t>(21 * i);
        AddControl(new kelTextControl(this, kFields[i] - 1, 0, IString_Text(verifyXyzLabels[i]).c_str(),
                                      dlg_UnitRect(18, top + 21, 36, top + 34)));
        auto* field =
            new kelFloatControl(this, kFields[i], 0, 0.0, dlg_UnitRect(43, top + 18, 102, top + 37));
        // Shown in the document's unit, and made the field's initial value.
        field->SetValue(UNIT_ToDisplay(values[i], UNIT_DOCUMENT));
        AddControl(field);
    }
    AddControl(new kelGroupControl(this, VERIFYXYZ_GROUP, 0,
                                   caption != nullptr ? caption : IString_Text(kGroup).c_str(),
                                   dlg_UnitRect(3, 2, 113, 87)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(120, 15, 195, 34)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(120, 40, 195, 59)));
    pointSet_ = std::make_unique<kelInputSetXYZ>(
        this, 0, VERIFYXYZ_GROUP, kelInputPairIds{VERIFYXYZ_X - 1, VERIFYXYZ_X},
        kelInputPairIds{VERIFYXYZ_Y - 1, VERIFYXYZ_Y}, kelInputPairIds{VERIFYXYZ_Z - 1, VERIFYXYZ_Z});
    // The dialog gets a raw pointer; pointSet_ remains the owner.
    AddInputSet(pointSet_.get(), false);
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelVerifyXYZDlgC::~kelVerifyXYZDlgC() {
    SavePosition();
}

// Writes through to the caller's point, field by field. changed_ is set only when a value is
// stored, so OK without an edit leaves it 0.
void kelVerifyXYZDlgC::StoreChanged() {
    if (point_ == nullptr)
        return;
    double* coordinates[3] = {&point_->x, &point_->y, &point_->z};
    for (int i = 0; i < 3; ++i) {
        auto* field = dynamic_cast<kelFloatControl*>(FindControl(kFields[i]));
        double value = 0.0;
        if (field == nullptr || !field->GetChangedValue(&value))
            continue;
        *coordinates[i] = UNIT_FromDisplay(value, UNIT_DOCUMENT);
        changed_ = 1;
    }
}

void kelVerifyXYZDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        changed_ = 0;
        event->result = 1;
        return;
    }
    if (IsField(controlId) && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        kelControl* field = FindControl(controlId);
        // Text the control is setting itself does not touch OK. Otherwise the field that has just
        // changed alone decides, whatever the other two hold.
        if (field != nullptr && field->IsSettingText() == 0)
            EnableItem(KEL_ID_OK, GetItemDouble(controlId, nullptr) == 1);
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    // Only the raw press is swallowed here; the push of the button is tested separately below.
    if ((controlId == KEL_ID_OK || controlId == KEL_ID_CANCEL) && event->group == KEL_GROUP_RAW &&
        event->code == KEL_RAW_MOUSEBTN &&
        (event->flags & (KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_SECONDARY_DOWN)) != 0) {
        // A click on a button is never a pick for the point's input set.
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        // Stored before EndDialog, so the point and WasChanged are settled by the time the dialog
        // is told to end.
        StoreChanged();
        EndDialog(1);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
