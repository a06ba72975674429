// The "Sunlight orientation" dialog (see SunOrientation.h).
#include "modeling/dialogs/render/SunOrientation.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;
// The x, y and z labels.
constexpr uint32_t kAxisLabel[3] = {150, 151, 152};

// Ids alternate label and edit from first: with first = 102 the labels are 102, 104 and 106 and
// the edits 103, 105 and 107. That must agree with the SUNORIENT_ constants, by which Component
// finds the vectors' parts.
struct FieldRow {
    int32_t group;
    const char* title;
    int32_t first;  // the x label's id; its edit, the y label, ... follow
    int16_t top;
};
const FieldRow kRows[2] = {{SUNORIENT_NORTH_GROUP, "North", 102, 4}, {SUNORIENT_EAST_GROUP, "East", 109, 52}};

}  // namespace

// The bound grows with both lengths, so scaling a vector does not change the answer: (0, 1, 0) and
// (1, 1e-10, 0) pass, as 1e-10 is below 1e-9. A zero vector passes against anything (0 <= 0),
// which is why CheckValues tests the lengths separately.
bool sunorient_Perpendicular(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a * b) <= 1e-9 * a.Length() * b.Length();
}

kelOrientationSunLightDlgC::kelOrientationSunLightDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, "Sunlight orientation", dlg_UnitBox(225, 140), flags, helpValue, "") {
    for (const FieldRow& row : kRows) {
        AddControl(new kelGroupControl(this, row.group, 0, row.title,
                                       dlg_UnitRect(4, row.top, 221, static_cast<int16_t>(row.top + 44))));
        for (int axis = 0; axis < 3; ++axis) {
            const int16_t left = static_cast<int16_t>(8 + axis * 71);
            const int16_t top = static_cast<int16_t>(row.top + 16);
            AddControl(new kelTextControl(
                this, row.first + 2 * axis, kRightAligned, IString_Text(kAxisLabel[axis]).c_str(),
                dlg_UnitRect(left, static_cast<int16_t>(top + 4), static_cast<int16_t>(left + 20),
                             static_cast<int16_t>(top + 17))));
            AddControl(new kelEditControl(
                this, row.first + 2 * axis + 1, 0, "",
                dlg_UnitRect(static_cast<int16_t>(left + 22), top, static_cast<int16_t>(left + 68),
                             static_cast<int16_t>(top + 21))));
        }
    }
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(34, 108, 104, 131)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(121, 108, 191, 131)));
    LoadPosition(DLG_PLACE_ON_FRAME);
    // OK stays off until the init event has filled the edits and CheckValues has judged the
    // vectors.
    DisableItem(KEL_ID_OK);
}

kelOrientationSunLightDlgC::~kelOrientationSunLightDlgC() {
    SavePosition();
}

// North (0, 2, 0) with up (0, 0, 1) gives east (2, 0, 0), and GetUp then answers (0, 0, 4): the
// direction survives the round trip, while the length is multiplied by the square of north's.
void kelOrientationSunLightDlgC::SetUp(const Pt3D& up) {
    if (sunorient_Perpendicular(north_, up))
        east_ = north_ ^ up;
}

Pt3D kelOrientationSunLightDlgC::GetUp() const {
    return sunorient_Perpendicular(north_, east_) ? east_ ^ north_ : Pt3D(0, 0, 1);
}

bool kelOrientationSunLightDlgC::CheckValues() {
    const bool ok = unreadable_ == 0 && north_.Length() != 0 && east_.Length() != 0 &&
                    sunorient_Perpendicular(north_, east_);
    EnableItem(KEL_ID_OK, ok);
    return ok;
}

// A null answer doubles as the test for "not one of the six edits" in HandleEvent, so a new number
// field needs a case here to be read at all.
double* kelOrientationSunLightDlgC::Component(int32_t id) {
    switch (id) {
        case SUNORIENT_NORTH_X:
            return &north_.x;
        case SUNORIENT_NORTH_Y:
            return &north_.y;
        case SUNORIENT_NORTH_Z:
            return &north_.z;
        case SUNORIENT_EAST_X:
            return &east_.x;
        case SUNORIENT_EAST_Y:
            return &east_.y;
        case SUNORIENT_EAST_Z:
            return &east_.z;
        default:
            return nullptr;
    }
}

void kelOrientationSunLightDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = false;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        for (int32_t id : {SUNORIENT_NORTH_X, SUNORIENT_NORTH_Y, SUNORIENT_NORTH_Z, SUNORIENT_EAST_X,
                           SUNORIENT_EAST_Y, SUNORIENT_EAST_Z})
            SetItemDouble(id, *Component(id), 0, 16);
        // Cleared after the six writes, because every edit now shows a number that the dialog
        // itself put there.
        unreadable_ = 0;
        handled = true;
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        if (double* component = Component(controlId)) {
            // A field that is not a number keeps OK disabled rather than
            // leaving the last value it read in force unseen.
            double value = 0.0;
            // The bit is the id's distance from the north x edit: 0, 2 and 4 for north, 7, 9 and
            // 11 for east. The bits are distinct and fit the 32-bit mask as long as the ids stay
            // within 31 of the first.
            const uint32_t bit = 1u << (controlId - SUNORIENT_NORTH_X);
            // The finite test also refuses infinities and NaN, which would make the lengths and
            // the dot product in CheckValues meaningless.
            if (GetItemDouble(controlId, &value) == 1 && std::isfinite(value)) {
                *component = value;
                unreadable_ &= ~bit;
            } else {
                unreadable_ |= bit;
            }
            // An unreadable text counts as handled too, so that CheckValues below runs and
            // switches OK off.
            handled = true;
        }
    } else if (dlg_HandleOkCancel(*this, controlId, event, [this] { return CheckValues(); })) {
        return;
    }
    if (handled) {
        event->result = 1;
        CheckValues();
    } else {
        kelDialog::HandleEvent(controlId, event);
    }
}

bool SunOrientation_Run(SunSkyRecord* record) {
    if (record == nullptr)
        return false;
    kelOrientationSunLightDlgC dialog(0, DLG_MODAL);
    dialog.SetNorth(record->GetNorth());
    dialog.SetUp(record->GetUp());
    // Leaving here keeps the record untouched; both directions are written together after OK, when
    // CheckValues has found them usable.
    if (dialog.DoModal() == 0)
        return false;
    record->SetNorth(dialog.GetNorth());
    record->SetUp(dialog.GetUp());
    return true;
}
