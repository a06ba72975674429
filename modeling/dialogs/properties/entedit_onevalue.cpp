// The drawing-view, assembly and offset-constraint pages (see entedit_onevalue.h).
#include "modeling/dialogs/properties/entedit_onevalue.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_dimension.h"
#include "modeling/math/num.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int32_t kAuxViewPageId = 77;
constexpr int32_t kAssemblyPageId = 74;
constexpr int32_t kDcmOffsetPageId = 93;
constexpr uint32_t kTextViewScale = 7400;
constexpr uint32_t kTextAssemblyOffset = 222;
constexpr uint32_t kTextConstraintOffset = 7401;
constexpr int32_t kAuxViewLabel = 3550;
constexpr int32_t kAssemblyLabel = 3400;
// The same selector goes to UNIT_ToDisplay and UNIT_FromDisplay, so a length read back from a
// field is converted by the unit it was shown in.
constexpr int16_t kDocumentUnit = -1;

// Shows one more object's value: the first sets the field, a later one that
// differs blanks it.
void ShowNext(kelFloatControl* field, double value, bool first) {
    if (first)
        field->SetValue(value);
    else
        field->AddValue(value);
}

// The assembly page's test for what it may edit. The relation kind is asked only once the object
// is known to be a SolidClass, and kind 5 answers false because there is no offset to show.
bool IsOffsetAssembly(const EntData* object) {
    if (!SolidPage_IsSubType(object, solidsub::assembly, solidsub::assembly))
        return false;
    const auto* solid = dynamic_cast<const SolidClass*>(object);
    return solid != nullptr && AssemblyClass::GetKind(*solid) != ASSEMBLY_KIND_NO_OFFSET;
}

// Answers null for a null object, for another type of entity and for a constraint of any kind but
// 23. Accept and Apply both go through it, so the kind is tested again just before a value is
// written.
DCMClass* OffsetConstraint(EntData* object) {
    auto* constraint =
        object != nullptr && object->Type() == ENT_DCM ? dynamic_cast<DCMClass*>(object) : nullptr;
    return constraint != nullptr && constraint->Kind() == DCM_KIND_OFFSET ? constraint : nullptr;
}

}  // namespace

// ---- drawing view ----

kelAuxViewEditPage::kelAuxViewEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelEntEditCtlPage(dialog, kAuxViewPageId, IString_Text(SOLIDPAGE_TEXT_TITLE).c_str(),
                        SolidPage_Flags(general)) {
    DimPage_AddLabel(this, kTextViewScale, kelRect(5, 15, 62, 28), kAuxViewLabel);
    // The pointer is kept because Accept fills this field and Apply reads it back.
    scale_ = DimPage_AddNumber(this, AUXVIEWPAGE_SCALE, kelRect(68, 11, 194, 34));
}

kelAuxViewEditPage::~kelAuxViewEditPage() = default;

// A null object is only a question about the accepting flag and changes nothing. After one refusal
// each further call answers false until Reset sets the flag again.
bool kelAuxViewEditPage::Accept(EntData* object) {
    if (object == nullptr || !IsAccepting())
        return IsAccepting();
    auto* view = object->Type() == ENT_AUXVIEW ? dynamic_cast<AuxViewClass*>(object) : nullptr;
    if (view == nullptr) {
        Refuse();
        return false;
    }
    // Whether the list is empty tells the first view from the later ones, so this must run before
    // Take. After Take the list is never empty, and SetValue would not be called for the first
    // view.
    ShowNext(scale_, view->GetScale(), Objects().empty());
    Take(object);
    return true;
}

void kelAuxViewEditPage::Apply() {
    double scale = 0.0;
    // Words typed as the scale beep and leave the field as typed.
    if (DimPage_Unreadable(scale_))
        return;
    // The answer is kept instead of being acted on at once, because the zero test below applies to
    // an untouched field as well.
    const bool changed = scale_->GetChangedValue(&scale);
    // The value the field stands for, typed or shown, must be a scale.
    if (NUM_IsZero(scale)) {
        msgbox_Show(1, IString_Text(ONEVALUE_TEXT_ZERO_SCALE).c_str(),
                    IString_Text(ONEVALUE_TEXT_SCALE_TITLE).c_str());
        // Leaving here comes before the loop, so no view has been recorded for undo or changed.
        return;
    }
    if (!changed)
        return;
    for (EntData* object : LiveObjects()) {
        auto* view = dynamic_cast<AuxViewClass*>(object);
        // A view already at this scale to within 1e-8 gets no undo record and no propagation.
        if (view == nullptr || !NUM_Differ8(view->GetScale(), scale))
            continue;
        // One record, made before both setters below, covers the pattern scale and the view scale
        // together.
        view->Undo(UNDO_MISC_DATA, 0);
        // Hidden lines keep their dash length on the sheet, as after the
        // view's own properties dialog.
        view->SetHiddenPatternScale(view->Settings().hiddenPatternScale * view->GetScale() / scale);
        // This has to follow the pattern line, which still needs the old scale. With a pattern
        // scale of 1.0 and a view going from 0.5 to 0.25, the pattern becomes 1.0 * 0.5 / 0.25 =
        // 2.0, and pattern times scale stays 0.5. Setting the scale first would make that ratio 1
        // and leave the pattern as it was.
        view->SetScale(scale);
        link_Propagate(1, view);
    }
}

// ---- assembly ----

kelAssemblyEditPage::kelAssemblyEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelSolidEditPage(dialog, kAssemblyPageId, SolidPage_Flags(general)) {
    DimPage_AddLabel(this, kTextAssemblyOffset, kelRect(8, 9, 92, 22), kAssemblyLabel);
    offset_ = DimPage_AddNumber(this, ASSEMBLYPAGE_OFFSET, kelRect(98, 6, 194, 29));
}

kelAssemblyEditPage::~kelAssemblyEditPage() = default;

bool kelAssemblyEditPage::Accept(EntData* object) {
    // The page supplies only the verdict on the object and the way to show its offset; the shared
    // AcceptSolid is given both. The offset is converted before it reaches the field, so values
    // are compared in the display unit.
    return AcceptSolid(object, IsOffsetAssembly(object), [this](SolidClass& s, bool first) {
        ShowNext(offset_, UNIT_ToDisplay(AssemblyClass::GetOffset(s), kDocumentUnit), first);
    });
}

void kelAssemblyEditPage::Apply() {
    double typed = 0.0;
    // The unreadable test comes first and ends the call, so GetChangedValue is asked only about
    // text that reads as a number.
    if (DimPage_Unreadable(offset_) || !offset_->GetChangedValue(&typed))
        return;
    // Converted once for all the solids. With millimetres as the display unit, 25.4 typed is
    // stored as 1.0 inch.
    const double offset = UNIT_FromDisplay(typed, kDocumentUnit);
    for (EntData* object : LiveObjects()) {
        auto* solid = dynamic_cast<SolidClass*>(object);
        if (solid == nullptr)
            continue;
        // The record must precede SetOffset, or undo would bring back the new offset.
        solid->Undo(UNDO_MISC_DATA, 0);
        AssemblyClass::SetOffset(*solid, offset);
        link_Propagate(1, solid);
    }
}

// ---- offset constraint ----

kelDcmOffsetEditPage::kelDcmOffsetEditPage(kelEntEditDlgC* dialog, int16_t general)
    : kelSolidEditPage(dialog, kDcmOffsetPageId, SolidPage_Flags(general)) {
    DimPage_AddLabel(this, kTextConstraintOffset, kelRect(2, 9, 62, 22));
    value_ = DimPage_AddNumber(this, DCMOFFSETPAGE_VALUE, kelRect(68, 6, 194, 29));
}

kelDcmOffsetEditPage::~kelDcmOffsetEditPage() = default;

bool kelDcmOffsetEditPage::Accept(EntData* object) {
    if (object == nullptr || !IsAccepting())
        return IsAccepting();
    DCMClass* constraint = OffsetConstraint(object);
    if (constraint == nullptr) {
        Refuse();
        return false;
    }
    // As on the view page, the emptiness test must come before Take. The value is kept in inches
    // and shown converted.
    ShowNext(value_, UNIT_ToDisplay(constraint->Value, kDocumentUnit), Objects().empty());
    Take(object);
    return true;
}

void kelDcmOffsetEditPage::Apply() {
    double typed = 0.0;
    if (DimPage_Unreadable(value_) || !value_->GetChangedValue(&typed))
        return;
    const double value = UNIT_FromDisplay(typed, kDocumentUnit);
    for (EntData* object : LiveObjects()) {
        DCMClass* constraint = OffsetConstraint(object);
        // Besides constraints that are no longer offsets, this skips those already at the value,
        // so their sketches are not marked for another solve.
        if (constraint == nullptr || !NUM_Differ8(constraint->Value, value))
            continue;
        constraint->Undo(UNDO_MISC_DATA, 0);
        constraint->Value = value;
        // The new value is stored before either propagation, so whatever reacts to the constraint
        // or its sketch finds it. A constraint with no owner sketch propagates alone.
        link_Propagate(1, constraint);
        // The sketch is solved again with the new distance.
        if (EntData* sketch = sketch_FindOwnerSolid(constraint))
            link_Propagate(1, sketch);
    }
}

// The caller receives a page made with plain new. A general value reaches the page flags through
// SolidPage_Flags.
kelEntEditCtlPage* entedit_MakeAuxViewPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelAuxViewEditPage(dialog, general);
}

kelEntEditCtlPage* entedit_MakeAssemblyPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelAssemblyEditPage(dialog, general);
}

kelEntEditCtlPage* entedit_MakeDcmOffsetPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelDcmOffsetEditPage(dialog, general);
}
