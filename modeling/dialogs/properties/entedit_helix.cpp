// The helix page (see entedit_helix.h).
#include "modeling/dialogs/properties/entedit_helix.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kHelixPageId = 59;
constexpr uint32_t kKindTitle = 3989;
constexpr int16_t kDocumentUnit = -1;
constexpr uint32_t kTextDiameter = 378, kTextPitch = 377, kTextHeight = 70, kTextTaper = 1030;
constexpr uint32_t kTextRightHanded = 2386;
// A taper angle must stay below this in magnitude.
constexpr double kTaperLimit = 90.0;

// Text in a field that nonetheless gives no value: what the user typed does
// not read.
bool Unreadable(kelFloatControl* field) {
    if (!field->IsMixed())
        return false;
    char text[80] = {};
    field->GetText(text, sizeof text);
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t')
            return true;
    return false;
}

// A typed length in inches.
bool LengthTyped(kelFloatControl* field, double* inches) {
    double value = 0.0;
    if (!field->GetChangedValue(&value))
        return false;
    *inches = UNIT_FromDisplay(value, kDocumentUnit);
    return true;
}

// A typed size that must be above 0; one that is not is refused with the message.
bool SizeTyped(kelFloatControl* field, uint32_t refusal, double* inches) {
    if (!LengthTyped(field, inches))
        return false;
    if (*inches > 0.0 && !NUM_IsZero(*inches))
        return true;
    CurvePage_Refuse(refusal);
    return false;
}

}  // namespace

kelHelixEditPage::kelHelixEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kHelixPageId, IString_Text(kKindTitle).c_str(),
                        general != 0 ? ENTEDIT_GENERAL_PAGE : 0) {
    auto field = [this, dialog](uint32_t label, const kelRect& labelRect, int32_t id, const kelRect& rect) {
        CurvePage_AddLabel(this, label, labelRect);
        auto* made = new kelFloatControl(dialog, id, 0, 0.0, rect);
        AddControl(made, false);
        return made;
    };
    diameter_ = field(kTextDiameter, kelRect(8, 9, 62, 22), HELIXPAGE_DIAMETER, kelRect(68, 6, 194, 29));
    pitch_ = field(kTextPitch, kelRect(8, 34, 62, 46), HELIXPAGE_PITCH, kelRect(68, 30, 194, 53));
    height_ = field(kTextHeight, kelRect(8, 56, 62, 69), HELIXPAGE_HEIGHT, kelRect(68, 53, 194, 76));
    taper_ = field(kTextTaper, kelRect(8, 78, 62, 92), HELIXPAGE_TAPER, kelRect(68, 76, 194, 99));
    taper_->SetIsAngle(true);
    rightHanded_ = new kelCheckBtnControl(dialog, HELIXPAGE_RIGHT_HANDED, KEL_CHECK_THREE_STATE,
                                          IString_Text(kTextRightHanded).c_str(), kelRect(68, 101, 210, 115));
    AddControl(rightHanded_, false);
}

kelHelixEditPage::~kelHelixEditPage() = default;

kelFloatControl* kelHelixEditPage::Field(int32_t id) const {
    switch (id) {
        case HELIXPAGE_DIAMETER:
            return diameter_;
        case HELIXPAGE_PITCH:
            return pitch_;
        case HELIXPAGE_HEIGHT:
            return height_;
        case HELIXPAGE_TAPER:
            return taper_;
        default:
            return nullptr;
    }
}

bool kelHelixEditPage::TakesEntity(EntData* entity) const {
    return entity->Type() == ENT_ACURVE && entity->Flags().subType == ACURVE_HELIX &&
           !CurvePage_IsViewGeometry(entity);
}

bool kelHelixEditPage::Accept(EntData* object) {
    if (object == nullptr)
        return IsAccepting();
    auto* helix = dynamic_cast<ACurveClass*>(object);
    if (IsAccepting() && helix != nullptr && TakesEntity(object)) {
        const ACurveData& d = helix->Data();
        const double pitch = UNIT_ToDisplay(d.r[0], kDocumentUnit);
        const double diameter = UNIT_ToDisplay(d.r[1], kDocumentUnit);
        const double height = UNIT_ToDisplay(d.r[3], kDocumentUnit);
        const int16_t hand = d.s1 != 0 ? 1 : 0;
        if (Objects().empty()) {
            pitch_->SetValue(pitch);
            diameter_->SetValue(diameter);
            taper_->SetValue(d.r[2]);
            height_->SetValue(height);
            hand_ = hand;
        } else {
            pitch_->AddValue(pitch);
            diameter_->AddValue(diameter);
            taper_->AddValue(d.r[2]);
            height_->AddValue(height);
            if (hand != hand_)
                handVaries_ = 1;
        }
        Take(object);
        return true;
    }
    if (IsAccepting())
        Refuse();
    return IsAccepting();
}

void kelHelixEditPage::Reset() {
    kelEntEditCtlPage::Reset();
    handVaries_ = 0;
    hand_ = 0;
}

void kelHelixEditPage::Manage() {
    kelEntEditCtlPage::Manage();
    if (handVaries_ != 0) {
        rightHanded_->SetIndeterminate();
        hand_ = -1;
    } else {
        rightHanded_->SetCheck(hand_ == 1 ? 1 : 0);
    }
}

void kelHelixEditPage::HandleEvent(int32_t controlId, kelEvent* event) {
    if (controlId != HELIXPAGE_RIGHT_HANDED || event == nullptr || event->code != KEL_CHECK_CLICKED)
        return;
    // The third state only shows that the helices differ: a click chooses.
    if (rightHanded_->IsIndeterminate())
        rightHanded_->Uncheck();
    event->result = 1;
}

void kelHelixEditPage::Apply() {
    for (kelFloatControl* field : {diameter_, pitch_, height_, taper_})
        if (Unreadable(field)) {
            beep_Port().win_Beep();
            break;
        }
    double diameter = 0.0, pitch = 0.0, height = 0.0, taper = 0.0;
    const bool sized = SizeTyped(diameter_, CURVEPAGE_TEXT_DIAMETER, &diameter);
    const bool pitched = SizeTyped(pitch_, CURVEPAGE_TEXT_PITCH, &pitch);
    const bool raised = LengthTyped(height_, &height);
    bool tapered = taper_->GetChangedValue(&taper);
    if (tapered && !(std::fabs(taper) < kTaperLimit)) {
        CurvePage_Refuse(CURVEPAGE_TEXT_TAPER);
        tapered = false;
    }
    // A box in its third state leaves every helix's handedness as it is.
    bool handed = false;
    if (rightHanded_->IsChecked() && hand_ != 1) {
        hand_ = 1;
        handed = true;
    } else if (rightHanded_->IsUnchecked() && hand_ != 0) {
        hand_ = 0;
        handed = true;
    }
    if (!sized && !pitched && !raised && !tapered && !handed)
        return;
    for (EntData* object : LiveObjects()) {
        auto* helix = dynamic_cast<ACurveClass*>(object);
        if (helix == nullptr)
            continue;
        helix->Undo(UNDO_MISC_DATA, 0);
        ACurveData& d = helix->Data();
        if (sized)
            d.r[1] = diameter;
        if (pitched)
            d.r[0] = pitch;
        if (raised) {
            // A helix that takes its height from the axis (0) keeps its axis;
            // otherwise the axis end moves to the new height.
            if (d.r[3] != 0.0 && height > 0.0 && helix->AllocatedPts() >= 2) {
                const Pt3D p0 = helix->RefPts(0);
                Pt3D along;
                Pt3D_WithLength(&along, helix->RefPts(1) - p0, height);
                const Pt3D p1 = p0 + along;
                helix->SetPts(1, p1.x, p1.y, p1.z);
            }
            d.r[3] = height;
        }
        if (tapered)
            d.r[2] = taper;
        if (handed)
            d.s1 = hand_;
        link_Propagate(1, helix);
    }
}

kelEntEditCtlPage* entedit_MakeHelixPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelHelixEditPage(dialog, general);
}
