// The row editors' number field (see solid_row_field.h).
#include "modeling/dialogs/properties/solid/solid_row_field.h"

#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/math/num.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

constexpr int16_t kFieldWidth = 16;
constexpr uint32_t kAngleFormat = 6;

}  // namespace

void SolidRowField::Bind(kelEntEditCtlPage* page, int32_t id, bool angle) {
    page_ = page;
    id_ = id;
    angle_ = angle;
}

void SolidRowField::Show(double value) const {
    if (page_ == nullptr)
        return;
    kelDialog* dialog = page_->OwnerDialog();
    if (angle_)
        dialog->SetItemAngle(id_, value, kAngleFormat);
    else
        dialog->SetItemDouble(id_, value, 0, kFieldWidth);
}

void SolidRowField::SetValue(double value) {
    hasValue_ = true;
    varies_ = false;
    reference_ = value;
    Show(value);
}

void SolidRowField::AddValue(double value) {
    if (!hasValue_) {
        SetValue(value);
        return;
    }
    if (varies_ || !NUM_Differ8(value, reference_))
        return;
    varies_ = true;
    if (page_ != nullptr)
        page_->OwnerDialog()->SetItemText(id_, "");
}

void SolidRowField::ShowOver(double reference, double shown) {
    hasValue_ = true;
    varies_ = false;
    reference_ = reference;
    Show(shown);
}

void SolidRowField::Clear() {
    hasValue_ = false;
    varies_ = false;
    reference_ = 0.0;
    if (page_ != nullptr)
        page_->OwnerDialog()->SetItemText(id_, "");
}

void SolidRowField::ShowText(double value) {
    Show(value);
}

bool SolidRowField::Changed(double* out) const {
    if (page_ == nullptr)
        return false;
    kelUserObj* control = page_->FindControl(id_);
    const bool blank = varies_ || !hasValue_;
    return angle_ ? CurvePage_AngleTyped(control, blank, reference_, out)
                  : CurvePage_NumberTyped(control, blank, reference_, out);
}

double SolidRowField::Value() const {
    double typed = reference_;
    return Changed(&typed) ? typed : reference_;
}
