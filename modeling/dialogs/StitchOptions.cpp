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
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
// Texts.
constexpr uint32_t kTitle = 5409;
constexpr uint32_t kToleranceLabel = 5410;
constexpr uint32_t kSecondLabel = 5411;
constexpr uint32_t kOptionA = 5412;
constexpr uint32_t kOptionB = 5413;
constexpr uint32_t kOptionC = 5414;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;

}  // namespace

double stitchopts_Clamp(double value) {
    // A value that is no number is taken as the smallest tolerance.
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, 0.0, STITCHOPTS_TOLERANCE_MAX);
}

kelStitchOptsDlgC::kelStitchOptsDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(220, 130), flags, helpValue,
                "Stitching Options") {
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelTextControl(this, STITCHOPTS_TOLERANCE_LABEL, kRightAligned,
                                  text(kToleranceLabel).c_str(), dlg_UnitRect(3, 9, 120, 22)));
    AddControl(new kelFloatControl(this, STITCHOPTS_TOLERANCE, 0, 0.0, dlg_UnitRect(124, 6, 210, 27)));
    AddControl(new kelTextControl(this, STITCHOPTS_SECOND_LABEL, kRightAligned, text(kSecondLabel).c_str(),
                                  dlg_UnitRect(3, 32, 120, 45)));
    AddControl(new kelFloatControl(this, STITCHOPTS_SECOND, 0, 0.0, dlg_UnitRect(124, 29, 210, 50)));
    AddControl(new kelCheckBtnControl(this, STITCHOPTS_OPTION_A, 0, text(kOptionA).c_str(),
                                      dlg_UnitRect(10, 55, 210, 68), &options_[0]));
    AddControl(new kelCheckBtnControl(this, STITCHOPTS_OPTION_B, 0, text(kOptionB).c_str(),
                                      dlg_UnitRect(10, 70, 210, 83), &options_[1]));
    AddControl(new kelCheckBtnControl(this, STITCHOPTS_OPTION_C, 0, text(kOptionC).c_str(),
                                      dlg_UnitRect(10, 85, 210, 98), &options_[2]));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(),
                                     dlg_UnitRect(30, 104, 100, 125)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(120, 104, 190, 125)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelStitchOptsDlgC::~kelStitchOptsDlgC() {
    SavePosition();
}

namespace {

void ShowValue(kelDialog* dialog, int32_t id, double value) {
    if (auto* field = dynamic_cast<kelFloatControl*>(dialog->FindControl(id)))
        field->SetValue(value);
}

}  // namespace

void kelStitchOptsDlgC::SetTolerance(double value) {
    tolerance_ = stitchopts_Clamp(value);
    ShowValue(this, STITCHOPTS_TOLERANCE, tolerance_);
}

void kelStitchOptsDlgC::SetSecondTolerance(double value) {
    secondTolerance_ = stitchopts_Clamp(value);
    ShowValue(this, STITCHOPTS_SECOND, secondTolerance_);
}

void kelStitchOptsDlgC::SetOptions(int16_t a, int16_t b, int16_t c) {
    options_[0] = a != 0 ? 1 : 0;
    options_[1] = b != 0 ? 1 : 0;
    options_[2] = c != 0 ? 1 : 0;
}

void kelStitchOptsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        ShowValue(this, STITCHOPTS_TOLERANCE, tolerance_);
        ShowValue(this, STITCHOPTS_SECOND, secondTolerance_);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        double value = tolerance_;
        if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(STITCHOPTS_TOLERANCE)))
            if (field->GetValue(&value))
                tolerance_ = stitchopts_Clamp(value);
        value = secondTolerance_;
        if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(STITCHOPTS_SECOND)))
            if (field->GetValue(&value))
                secondTolerance_ = stitchopts_Clamp(value);
        EndDialog(1);
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
