// The curve pages' shared fields and checks (see entedit_curve_fields.h).
#include "modeling/dialogs/properties/entedit_curve_fields.h"

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/native/keluserobj.h"

namespace {

// Field labels are right-aligned.
constexpr uint32_t kLabelRight = 0x4;
// Status kind of a transient message.
constexpr int16_t kStatusMessage = 4;
// The document's decimals and the toolkit's width; angles in the user's format.
constexpr int16_t kDocumentDecimals = 0;
constexpr int16_t kFieldWidth = 16;
constexpr uint32_t kAngleFormat = 6;
constexpr int16_t kTextSize = 80;

// Tells an empty field, which is no error, from text that failed to read. Spaces and tabs alone
// count as empty.
bool HasText(kelUserObj* control) {
    char text[kTextSize] = {};
    control->GetText(text, kTextSize);
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t')
            return true;
    return false;
}

// A blank field: any number that reads is typed; it is shown again in the
// field's format. Unreadable text beeps and the field is blank again.
template <class Read, class Write>
bool BlankFieldTyped(kelUserObj* control, double* out, Read read, Write write) {
    // A missing control or one that is no edit field reads as unchanged, and out is left alone.
    if (control == nullptr || control->GetKind() != KEL_KIND_EDIT)
        return false;
    double typed = 0.0;
    // The test is on whether the read succeeded, not on the number, so a typed 0 counts as a
    // change.
    if (!read(&typed)) {
        if (HasText(control)) {
            beep_Port().win_Beep();
            // Clearing the text also keeps the next read of this field from beeping again over the
            // same entry.
            control->SetText("");
        }
        return false;
    }
    // Only the display is reformatted: out gets the number as first read, not one read back from
    // the new text.
    write(typed);
    if (out != nullptr)
        *out = typed;
    return true;
}

}  // namespace

void CurvePage_AddLabel(kelEntEditCtlPage* page, uint32_t textId, const kelRect& rect) {
    auto* label =
        new kelTextControl(page->OwnerDialog(), -1, kLabelRight, IString_Text(textId).c_str(), rect);
    page->AddControl(label, false);
}

// The caller may keep the returned field, as the conic page does for its coordinates, or look it
// up later by fieldId, as it does for rho.
kelEditControl* CurvePage_AddField(kelEntEditCtlPage* page, uint32_t labelId, const kelRect& labelRect,
                                   int32_t fieldId, const kelRect& fieldRect) {
    CurvePage_AddLabel(page, labelId, labelRect);
    auto* field = new kelEditControl(page->OwnerDialog(), fieldId, 0, "", fieldRect);
    page->AddControl(field, false);
    return field;
}

// Null gives false, so a false result does not prove there is an entity.
bool CurvePage_IsViewGeometry(const EntData* entity) {
    return entity != nullptr && auxview_IsGenerated(*entity);
}

// When varies is set, shown is ignored. A mixed rho arrives with shown 0.0, and comparing with
// that would lose a typed 0.
bool CurvePage_NumberTyped(kelUserObj* control, bool varies, double shown, double* out) {
    if (!varies)
        return EditPage_DoubleChanged(control, shown, out);
    return BlankFieldTyped(
        control, out, [control](double* v) { return control->GetDouble(v) != 0; },
        [control](double v) { control->SetDouble(v, kDocumentDecimals, kFieldWidth); });
}

// Differs from CurvePage_NumberTyped in reading a blank field through the units parser and showing
// the result in the angle format.
bool CurvePage_AngleTyped(kelUserObj* control, bool varies, double shown, double* out) {
    if (!varies)
        return EditPage_AngleChanged(control, shown, out);
    return BlankFieldTyped(
        control, out,
        [control](double* v) { return control->GetValueWithUnits(v, nullptr, nullptr, nullptr) != 0; },
        [control](double v) { control->SetLength(v, kAngleFormat); });
}

// Only informs the user: it neither restores the field nor stops the write, so the caller has to
// skip the setter itself.
void CurvePage_Refuse(uint32_t textId) {
    beep_Port().win_Beep();
    status_Port().ui_ShowStatus(kStatusMessage, 0, IString_Text(textId).c_str());
}
