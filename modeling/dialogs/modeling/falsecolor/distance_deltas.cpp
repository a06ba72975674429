// The distance and deltas dialog (see distance_deltas.h).
#include "modeling/dialogs/modeling/falsecolor/distance_deltas.h"

#include <string>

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

// Shows one distance and three axis differences in read-only fields, in one of two modes picked by
// the help value. With a nonzero help value, SetValues stores the numbers and HandleEvent copies
// them into the fields when the dialog's init event arrives, so they have to be stored before the
// dialog runs. With help value 0 the constructor instead ties the same fields to an input set and
// leaves them blank. Both modes share one layout, whose control ids link the constructor, the
// input set and HandleEvent.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kResultTitle = 2972;
constexpr uint32_t kEntryTitle = 4322;
constexpr uint32_t kLengthGroup = 236;
constexpr uint32_t kDeltaGroup = 2754;
constexpr uint32_t kDistanceOk = 128;
// Indexed by the same i as the delta fields, so the order has to stay X, Y, Z.
constexpr uint32_t kDeltaLabels[3] = {150, 151, 152};
constexpr uint32_t kReadOnly = 2;
constexpr uint32_t kRightAligned = 0x4;

std::string GroupTitle(uint32_t id, const std::string& unit) {
    return IString_Text(id) + " (" + unit + ")";
}

}  // namespace

// The fallback title is a temporary string that lives only until the base constructor returns.
kelDistanceDeltasDlgC::kelDistanceDeltasDlgC(const char* title, int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, title != nullptr ? title : IString_Text(kEntryTitle).c_str(),
                dlg_UnitBox(140, 174), flags, helpValue, "DistanceDeltasDlg") {
    LoadPosition(DLG_PLACE_ON_FRAME);
    const std::string unit = UNIT_GetName(UNIT_DOCUMENT, 2);
    AddControl(new kelGroupControl(this, DISTDELTAS_LENGTH_GROUP, 0, GroupTitle(kLengthGroup, unit).c_str(),
                                   dlg_UnitRect(6, 4, 134, 44)));
    AddControl(new kelFloatControl(this, DISTDELTAS_LENGTH, kReadOnly, 0.0, dlg_UnitRect(34, 18, 126, 38)));
    AddControl(new kelGroupControl(this, DISTDELTAS_DELTA_GROUP, 0, GroupTitle(kDeltaGroup, unit).c_str(),
                                   dlg_UnitRect(6, 50, 134, 140)));
    // Label and field ids alternate: i = 0 gives label 104 and field 105 at top 64, i = 2 gives
    // 108 and 109 at top 114. The last field ends at 134, inside the group that ends at 140.
    for (int i = 0; i < 3; ++i) {
        const auto top = static_cast<int16_t>(64 + 25 * i);
        AddControl(new kelTextControl(
            this, DISTDELTAS_DX - 1 + 2 * i, kRightAligned, IString_Text(kDeltaLabels[i]).c_str(),
            dlg_UnitRect(10, static_cast<int16_t>(top + 3), 30, static_cast<int16_t>(top + 18))));
        AddControl(new kelFloatControl(this, DISTDELTAS_DX + 2 * i, kReadOnly, 0.0,
                                       dlg_UnitRect(34, top, 126, static_cast<int16_t>(top + 20))));
    }
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kDistanceOk).c_str(),
                                     dlg_UnitRect(36, 146, 104, 168)));
    if (helpValue == 0) {
        // Each pair names a label and its field; the distance has no label of its own, so its
        // group stands in. The dialog owns the set through inputSet_ and AddInputSet gets a plain
        // pointer.
        inputSet_ = std::make_unique<kelInputSetLength>(
            this, 1, DISTDELTAS_LENGTH_GROUP, kelInputPairIds{DISTDELTAS_LENGTH_GROUP, DISTDELTAS_LENGTH},
            kelInputPairIds{DISTDELTAS_DX - 1, DISTDELTAS_DX},
            kelInputPairIds{DISTDELTAS_DY - 1, DISTDELTAS_DY},
            kelInputPairIds{DISTDELTAS_DZ - 1, DISTDELTAS_DZ});
        AddInputSet(inputSet_.get(), false);
        // The fields wait for picked points: they start without values. A
        // float field with two differing values shows none until one is set.
        for (const int32_t id : {DISTDELTAS_LENGTH, DISTDELTAS_DX, DISTDELTAS_DY, DISTDELTAS_DZ})
            if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(id))) {
                field->SetValue(0.0);
                field->AddValue(1.0);
                field->Redisplay();
            }
    }
}

kelDistanceDeltasDlgC::~kelDistanceDeltasDlgC() {
    SavePosition();
}

// Only fills the array, in the order distance, dx, dy, dz that HandleEvent expects; fields already
// on screen do not change. The argument must point to four doubles.
void kelDistanceDeltasDlgC::SetValues(const double values[4]) {
    for (int i = 0; i < 4; ++i)
        values_[i] = values[i];
}

void kelDistanceDeltasDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == kDialogId && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        const int32_t fields[4] = {DISTDELTAS_LENGTH, DISTDELTAS_DX, DISTDELTAS_DY, DISTDELTAS_DZ};
        // In input mode values_ still holds zeros, and writing them would undo the blank fields.
        if (GetHelpValue() == 0)
            return;
        // All four fields are checked before one is written, so either all are filled or none is,
        // and the casts below never see null.
        for (const int32_t id : fields)
            if (FindControl(id) == nullptr)
                return;
        for (int i = 0; i < 4; ++i)
            static_cast<kelFloatControl*>(FindControl(fields[i]))->SetValue(values_[i]);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        EndDialog(1);
        event->result = 1;
    }
}

int16_t DistanceDeltas_Show(const double* values) {
    if (values == nullptr)
        return 0;
    // Help value 1 selects the mode that displays stored values.
    kelDistanceDeltasDlgC dialog(IString_Text(kResultTitle).c_str(), 1, DLG_MODAL);
    dialog.SetValues(values);
    return dialog.DoModal();
}
