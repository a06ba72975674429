// The solid page base and its shared rules (see solid_page.h).
#include "modeling/dialogs/properties/solid/solid_page.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_curve_fields.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/math/num.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/solids/typed_change.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

// Carries a page's values from the selected solids to the fields and back. TryAdd resolves and
// filters a selection entry, and AcceptSolid gathers the solid's values before taking it.
// SolidPage_ShowValue converts a gathered value in place to its shown form, and
// SolidPage_ReadValue compares the field with that form and converts a typed number back for
// storage. WriteSolids then applies a page's write function to each live solid. The steps share
// one SolidPageValue per field, so they have to run in this order.
constexpr int16_t kDocumentUnit = -1;
constexpr int16_t kFieldWidth = 16;
constexpr uint32_t kAngleFormat = 6;
constexpr uint32_t kLabelRight = 0x4;
// The message box that only informs.
constexpr int16_t kInformBox = 1;

}  // namespace

// Later values are compared with the first one, not with their predecessor, and varies stays set
// once it is set: 2, 2, 3, 2 leaves value 2 and varies 1.
void SolidPageValue::Gather(double v, bool first) {
    if (first) {
        value = v;
        varies = 0;
    } else if (varies == 0 && NUM_Differ8(v, value)) {
        varies = 1;
    }
}

// A zero flag marks a coordinate the user changed. With only y typed as 5, an object's own (1, 2,
// 3) becomes (1, 5, 3).
Pt3D SolidPagePoint::Over(Pt3D own) const {
    if (xSame == 0)
        own.x = value.x;
    if (ySame == 0)
        own.y = value.y;
    if (zSame == 0)
        own.z = value.z;
    return own;
}

// Looks the controls up at once, so the page must have added its three fields before this call.
void SolidPage_BindPoint(kelSolidEditPage* page, MixedValue* mv, int16_t mode, int32_t xId, int32_t yId,
                         int32_t zId) {
    MixedValue_Init(mv, mode);
    mv->xControl = page->FindControl(xId);
    mv->yControl = page->FindControl(yId);
    mv->zControl = page->FindControl(zId);
}

uint32_t SolidPage_Flags(int16_t general) {
    return general != 0 ? ENTEDIT_GENERAL_PAGE : 0;
}

// Both ends of the range count. The type is tested first, because the subtype is compared only for
// solids; null gives false.
bool SolidPage_IsSubType(const EntData* object, uint8_t first, uint8_t last) {
    if (object == nullptr || object->Type() != ENT_SOLID)
        return false;
    const uint8_t sub = object->IsSubType();
    return sub >= first && sub <= last;
}

kelSolidEditPage::kelSolidEditPage(kelEntEditDlgC* dialog, int32_t pageId, uint32_t flags)
    : kelEntEditCtlPage(dialog, pageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(), flags) {}

kelSolidEditPage::~kelSolidEditPage() = default;

// An object already held returns false without reaching Accept. This matters for pages that refuse
// a second object: two picked faces of one feature would otherwise make the page drop out.
bool kelSolidEditPage::TryAdd(Selection* selection, int32_t index) {
    if (!IsAccepting())
        return false;
    EntData* object = kelEntEditDlgC::ObjectAt(selection, index);
    if (object == nullptr || Holds(object))
        return false;
    return Accept(object);
}

bool kelSolidEditPage::Accept(EntData* object) {
    return kelEntEditCtlPage::Accept(object);
}

bool kelSolidEditPage::AcceptSolid(EntData* object, bool ofKind,
                                   const std::function<void(SolidClass&, bool)>& gather) {
    if (object == nullptr || !IsAccepting())
        return IsAccepting();
    auto* solid = ofKind ? dynamic_cast<SolidClass*>(object) : nullptr;
    if (solid == nullptr) {
        Refuse();
        return false;
    }
    // Must come before Take, which adds the object to the list: the empty list is what tells
    // gather that this is the first one.
    gather(*solid, Objects().empty());
    Take(object);
    return true;
}

kelEditControl* kelSolidEditPage::AddField(const SolidPageField& f) {
    return AddLabelledField(f, f.labelId);
}

kelEditControl* kelSolidEditPage::AddLabelledField(const SolidPageField& f, int32_t labelControlId) {
    kelDialog* dialog = OwnerDialog();
    AddControl(new kelTextControl(dialog, labelControlId, kLabelRight, IString_Text(f.labelText).c_str(),
                                  kelRect(f.labelLeft, f.labelTop, f.labelRight, f.labelBottom)),
               false);
    auto* edit = new kelEditControl(dialog, f.id, 0, "", kelRect(f.left, f.top, f.right, f.bottom));
    AddControl(edit, false);
    return edit;
}

// Replaces v->value by the shown number, so a second call without gathering again would convert
// twice. With millimetres as the display unit, a radius stored as 0.5 inch becomes a diameter of
// 25.4.
void SolidPage_ShowValue(kelEntEditCtlPage* page, int32_t fieldId, SolidPageValue* v, SolidValueForm form,
                         double variesValue) {
    kelDialog* dialog = page->OwnerDialog();
    if (v->varies != 0) {
        dialog->SetItemText(fieldId, "");
        v->value = variesValue;
        return;
    }
    switch (form) {
        case SolidValueForm::kLength:
            v->value = UNIT_ToDisplay(v->value, kDocumentUnit);
            break;
        case SolidValueForm::kDiameter:
            v->value = UNIT_ToDisplay(2.0 * v->value, kDocumentUnit);
            break;
        case SolidValueForm::kRatio:
            break;
        case SolidValueForm::kAngle:
            dialog->SetItemAngle(fieldId, v->value, kAngleFormat);
            // An angle has been written in its own format and keeps its value in degrees, so it
            // must not reach the plain number output below.
            return;
    }
    dialog->SetItemDouble(fieldId, v->value, 0, kFieldWidth);
}

bool SolidPage_ReadValue(kelEntEditCtlPage* page, int32_t fieldId, SolidPageValue* v, SolidValueForm form,
                         bool checkSize, uint32_t refusalTitle) {
    // Set before any return, so an unchanged or refused field leaves each object's own value in
    // place.
    v->keep = 1;
    kelUserObj* field = page->FindControl(fieldId);
    double typed = 0.0;
    const bool varies = v->varies != 0;
    const bool changed = form == SolidValueForm::kAngle
                             ? CurvePage_AngleTyped(field, varies, v->value, &typed)
                             : CurvePage_NumberTyped(field, varies, v->value, &typed);
    if (!changed)
        return false;
    switch (form) {
        case SolidValueForm::kLength:
            typed = UNIT_FromDisplay(typed, kDocumentUnit);
            break;
        case SolidValueForm::kDiameter:
            typed = UNIT_FromDisplay(typed, kDocumentUnit) / 2.0;
            break;
        case SolidValueForm::kRatio:
        case SolidValueForm::kAngle:
            break;
    }
    // The limit applies after conversion, thus to the radius in inches: a typed diameter of
    // 0.00015 inch gives 0.000075 and is refused. Angles and ratios are tested too unless the
    // caller turns checkSize off, which it must do where zero is allowed. A negative number passes
    // if its magnitude is large enough.
    if (checkSize && std::fabs(typed) < SOLIDPAGE_MIN_SIZE) {
        kelSolidEditPage::RefuseValue(SOLIDPAGE_TEXT_TOO_SMALL, refusalTitle);
        return false;
    }
    v->value = typed;
    v->keep = 0;
    return true;
}

void kelSolidEditPage::ShowValue(int32_t fieldId, SolidPageValue* v, SolidValueForm form,
                                 double variesValue) {
    SolidPage_ShowValue(this, fieldId, v, form, variesValue);
}

bool kelSolidEditPage::ReadValue(int32_t fieldId, SolidPageValue* v, SolidValueForm form, bool checkSize,
                                 uint32_t refusalTitle) {
    return SolidPage_ReadValue(this, fieldId, v, form, checkSize, refusalTitle);
}

// The write function runs on each live solid separately, so it must not assume a single target.
// Objects that are not solids are skipped, and only an outcome of kChanged is counted.
int kelSolidEditPage::WriteSolids(const std::function<void(SolidClass&)>& write) {
    int changed = 0;
    for (EntData* object : LiveObjects()) {
        auto* solid = dynamic_cast<SolidClass*>(object);
        if (solid == nullptr)
            continue;
        SolTypedChange change;
        change.solid = solid;
        change.write = write;
        change.movesPoints = true;
        change.joinsOpenCommand = true;
        if (soltool_ApplyTypedChange(change) == SolTypedOutcome::kChanged)
            ++changed;
    }
    return changed;
}

// Static, so that the free function SolidPage_ReadValue can use it for pages of other bases.
void kelSolidEditPage::RefuseValue(uint32_t message, uint32_t title) {
    msgbox_Show(kInformBox, IString_Text(message).c_str(), IString_Text(title).c_str());
}
