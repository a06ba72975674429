// The "View Properties" dialog (see ViewProps.h).
#include "modeling/dialogs/ViewProps.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/view/view.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr int32_t kEyeLabel = 110;
constexpr int32_t kTargetLabel = 111;
constexpr uint32_t kTitle = 6326;
constexpr uint32_t kEyeText = 6327;
constexpr uint32_t kTargetText = 6328;
constexpr uint32_t kPerspectiveText = 6329;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;
// Below this the eye sits on the target.
constexpr double kNoDistance = 1e-9;
// A line of sight this close to the up direction leaves no up direction across it.
constexpr double kParallel = 0.99999;

void ShowPoint(kelDialog* dialog, int32_t first, const Pt3D& p) {
    const double v[3] = {p.x, p.y, p.z};
    for (int32_t i = 0; i < 3; ++i)
        if (auto* field = dynamic_cast<kelFloatControl*>(dialog->FindControl(first + i)))
            field->SetValue(v[i]);
}

bool ReadPoint(kelDialog* dialog, int32_t first, Pt3D* p) {
    double v[3] = {};
    for (int32_t i = 0; i < 3; ++i)
        if (dialog->GetItemDouble(first + i, &v[i]) != 1 || !std::isfinite(v[i]))
            return false;
    *p = Pt3D(v[0], v[1], v[2]);
    return true;
}

}  // namespace

kelViewPropsDlgC::kelViewPropsDlgC(ViewClass* view, int16_t mode, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle, "View Properties").c_str(), dlg_UnitBox(300, 106), flags, 0,
                "View Properties"),
      view_(view),
      mode_(mode) {
    if (view_ != nullptr) {
        eye_ = view_->Data().eye;
        target_ = view_->Data().reference;
        perspective_ = view_->IsPerspective() ? 1 : 0;
    }
    AddControl(new kelTextControl(this, kEyeLabel, kRightAligned,
                                  IString_Text(kEyeText, "Eye (X, Y, Z):").c_str(),
                                  dlg_UnitRect(4, 11, 84, 24)));
    for (int16_t i = 0; i < 3; ++i)
        AddControl(new kelFloatControl(this, VIEWPROPS_EYE_X + i, 0, 0.0,
                                       dlg_UnitRect(88 + i * 68, 8, 152 + i * 68, 29)));
    AddControl(new kelTextControl(this, kTargetLabel, kRightAligned,
                                  IString_Text(kTargetText, "Target (X, Y, Z):").c_str(),
                                  dlg_UnitRect(4, 36, 84, 49)));
    for (int16_t i = 0; i < 3; ++i)
        AddControl(new kelFloatControl(this, VIEWPROPS_TARGET_X + i, 0, 0.0,
                                       dlg_UnitRect(88 + i * 68, 33, 152 + i * 68, 54)));
    AddControl(new kelCheckBtnControl(this, VIEWPROPS_PERSPECTIVE, 0,
                                      IString_Text(kPerspectiveText, "Perspective").c_str(),
                                      dlg_UnitRect(88, 60, 290, 73), &perspective_));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(75, 80, 145, 101)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(155, 80, 225, 101)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelViewPropsDlgC::~kelViewPropsDlgC() {
    SavePosition();
}

void kelViewPropsDlgC::Show() {
    ShowPoint(this, VIEWPROPS_EYE_X, eye_);
    ShowPoint(this, VIEWPROPS_TARGET_X, target_);
}

bool kelViewPropsDlgC::Read() {
    Pt3D eye, target;
    if (!ReadPoint(this, VIEWPROPS_EYE_X, &eye) || !ReadPoint(this, VIEWPROPS_TARGET_X, &target) ||
        (target - eye).Length() < kNoDistance)
        return false;
    eye_ = eye;
    target_ = target;
    return true;
}

void kelViewPropsDlgC::Apply() {
    if (view_ == nullptr)
        return;
    ViewData& d = view_->Data();
    Pt3D sight = target_ - eye_;
    sight.Normalize();
    Pt3D up = d.up;
    if (up.Length() < kNoDistance || std::abs(up * sight) / up.Length() > kParallel)
        up = std::abs(sight.z) > kParallel ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
    view_->SetEyeAndTarget(eye_, target_, up);
    // The switch is the sign of the perspective distance, its size the eye's distance.
    const double distance = (target_ - eye_).Length();
    d.perspectiveDistance = perspective_ != 0 ? distance : -distance;
}

void kelViewPropsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        Show();
    } else if (dlg_HandleOkCancel(*this, controlId, event, [this] {
                   if (!Read())
                       return false;
                   Apply();
                   return true;
               })) {
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

int16_t viewprops_RunDialog(int16_t mode, ViewClass* view) {
    if (view == nullptr)
        return 0;
    kelViewPropsDlgC dialog(view, mode, DLG_MODAL);
    return dialog.DoModal() == 1 ? 1 : 0;
}
