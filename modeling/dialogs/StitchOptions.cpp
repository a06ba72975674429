// The "Stitching Options" dialog (see StitchOptions.h).
#include "modeling/dialogs/StitchOptions.h"

#include <algorithm>
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Builds the dialog, fills its controls from the held copies on the init event and rechecks both
// tolerance fields after each edit of either. The setters clamp what the opener passes in, while
// the fields are judged by the narrower accepted range, so a value can be held and still be
// refused. Field numbers travel through local variables, and the members take them only when OK
// finds both acceptable. The opener therefore sets values first, runs the dialog, then reads the
// getters.
constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 5409;
constexpr uint32_t kGroup = 2146;
constexpr uint32_t kStitchLabel = 5410;
constexpr uint32_t kHealLabel = 9735;
constexpr uint32_t kSimplify = 5412;
constexpr uint32_t kMakeTolerant = 5413;
constexpr uint32_t kSolidOption = 5414;
constexpr uint32_t kRefused = 9736;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;

// Null when the id has no control or the control is not a check box, so callers test the result
// before using it.
kelCheckBtnControl* Box(kelDialog* dialog, int32_t id) {
    return dynamic_cast<kelCheckBtnControl*>(dialog->FindControl(id));
}

}  // namespace

// NaN is caught first because std::clamp's comparisons are all false for it and would hand it back
// unchanged. Otherwise 7 becomes 5, -1 becomes 0 and infinity becomes 5.
double stitchopts_Clamp(double value) {
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, 0.0, STITCHOPTS_TOLERANCE_MAX);
}

// NaN fails both comparisons and is refused. A tolerance of 3 survives stitchopts_Clamp but is
// refused here.
bool stitchopts_Accepted(double value) {
    return value >= 0.0 && value <= STITCHOPTS_ACCEPTED_MAX;
}

// Edit fields start empty and boxes unset; the values arrive with the init event, so setters
// called between construction and running still take effect.
kelStitchOptsDlgC::kelStitchOptsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(243, 173), flags, helpValue,
                "Stitching Options") {
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(
        new kelGroupControl(this, STITCHOPTS_GROUP, 0, text(kGroup).c_str(), dlg_UnitRect(4, 3, 239, 140)));
    AddControl(new kelTextControl(this, STITCHOPTS_STITCH_LABEL, kRightAligned, text(kStitchLabel).c_str(),
                                  dlg_UnitRect(11, 22, 142, 35)));
    AddControl(new kelEditControl(this, STITCHOPTS_STITCH_TOL, 0, "", dlg_UnitRect(148, 17, 228, 40)));
    AddControl(new kelTextControl(this, STITCHOPTS_HEAL_LABEL, kRightAligned, text(kHealLabel).c_str(),
                                  dlg_UnitRect(11, 46, 142, 59)));
    AddControl(new kelEditControl(this, STITCHOPTS_HEAL_TOL, 0, "", dlg_UnitRect(148, 41, 228, 64)));
    AddControl(new kelCheckBtnControl(this, STITCHOPTS_SIMPLIFY, 0, text(kSimplify).c_str(),
                                      dlg_UnitRect(14, 72, 233, 88)));
    AddControl(new kelCheckBtnControl(this, STITCHOPTS_MAKE_TOLERANT, 0, text(kMakeTolerant).c_str(),
                                      dlg_UnitRect(14, 93, 233, 109)));
    AddControl(new kelCheckBtnControl(this, STITCHOPTS_SOLID_OPTION, 0, text(kSolidOption).c_str(),
                                      dlg_UnitRect(14, 114, 233, 130)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(34, 145, 109, 168)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(133, 145, 207, 168)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelStitchOptsDlgC::~kelStitchOptsDlgC() {
    SavePosition();
}

void kelStitchOptsDlgC::SetStitchTol(double value) {
    stitchTol_ = stitchopts_Clamp(value);
}

void kelStitchOptsDlgC::SetHealTol(double value) {
    healTol_ = stitchopts_Clamp(value);
}

void kelStitchOptsDlgC::SetSolidOption(int16_t value) {
    // Tested before the non-zero rule, which would otherwise store 1 for this value. Hiding lasts
    // for the dialog's life: a later call with 0 or 1 changes the stored option but does not bring
    // the box back.
    if (value == STITCHOPTS_HIDE_SOLID_OPTION) {
        solidOption_ = 0;
        hideSolidOption_ = true;
        HideItem(STITCHOPTS_SOLID_OPTION);
        return;
    }
    solidOption_ = value != 0 ? 1 : 0;
}

bool kelStitchOptsDlgC::ReadTolerance(int32_t id, double* stored) {
    double value = 0.0;
    // Text that gives no finite number leaves *stored as the caller seeded it. A number out of
    // range is still written: 3 puts 3 in *stored and returns false.
    if (GetItemDouble(id, &value) != 1 || !std::isfinite(value))
        return false;
    *stored = value;
    return stitchopts_Accepted(value);
}

bool kelStitchOptsDlgC::CheckTolerances(double* stitchTol, double* healTol) {
    // Both fields are read before the results are combined; calling them inside the && would skip
    // the heal field whenever the stitch field is refused.
    const bool stitch = ReadTolerance(STITCHOPTS_STITCH_TOL, stitchTol);
    const bool heal = ReadTolerance(STITCHOPTS_HEAL_TOL, healTol);
    const bool accepted = stitch && heal;
    EnableItem(KEL_ID_OK, accepted);
    return accepted;
}

void kelStitchOptsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        SetItemDouble(STITCHOPTS_STITCH_TOL, stitchTol_, 0, 16);
        SetItemDouble(STITCHOPTS_HEAL_TOL, healTol_, 0, 16);
        if (kelCheckBtnControl* box = Box(this, STITCHOPTS_SIMPLIFY))
            box->SetCheck(simplify_);
        if (kelCheckBtnControl* box = Box(this, STITCHOPTS_MAKE_TOLERANT))
            box->SetCheck(makeTolerant_);
        if (kelCheckBtnControl* box = Box(this, STITCHOPTS_SOLID_OPTION))
            box->SetCheck(solidOption_);
        if (hideSolidOption_)
            HideItem(STITCHOPTS_SOLID_OPTION);
        // A tolerance the setters let through but OK would refuse shows at once.
        double stitch = stitchTol_, heal = healTol_;
        // With a held tolerance of 3, the field shows 3 and OK starts disabled. The locals keep
        // this check from touching the members.
        CheckTolerances(&stitch, &heal);
        event->result = 1;
        return;
    }
    if ((controlId == STITCHOPTS_STITCH_TOL || controlId == STITCHOPTS_HEAL_TOL) &&
        event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        double stitch = stitchTol_, heal = healTol_;
        CheckTolerances(&stitch, &heal);
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        event->result = 1;
        // OK may be pushed by its key while disabled: the fields are read again.
        double stitch = stitchTol_, heal = healTol_;
        if (!CheckTolerances(&stitch, &heal)) {
            msgbox_Run(IString_Text(kRefused).c_str(), IString_Text(kTitle).c_str(), 1);
            return;
        }
        // Reached only when both fields passed, so a refused OK changes neither the tolerances nor
        // the switches.
        stitchTol_ = stitch;
        healTol_ = heal;
        const auto checked = [this](int32_t id) -> int16_t {
            kelCheckBtnControl* box = Box(this, id);
            return box != nullptr && box->IsChecked() ? 1 : 0;
        };
        simplify_ = checked(STITCHOPTS_SIMPLIFY);
        makeTolerant_ = checked(STITCHOPTS_MAKE_TOLERANT);
        // With the box hidden, the 0 stored by SetSolidOption stays instead of being replaced by
        // the state of a box the user cannot see.
        if (!hideSolidOption_)
            SetSolidOption(checked(STITCHOPTS_SOLID_OPTION));
        EndDialog(1);
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
