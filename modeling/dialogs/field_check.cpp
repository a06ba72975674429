// The numeric fields' check (see field_check.h).
#include "modeling/dialogs/field_check.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

// Checks numeric dialog fields against FieldRule ranges and reports failures on the status line.
// dlg_FieldsPass stops at the first failing rule, so rule order decides which message appears.
bool dlg_FieldPasses(kelDialog& dialog, const FieldRule& rule, double* value) {
    double v = 0.0;
    // NaN needs its own test, as it compares false with both limits and would pass the range
    // check.
    if (dialog.GetItemDouble(rule.id, &v) != 1 || !std::isfinite(v))
        return false;
    // With min 0, a typed 0 passes unless aboveMin is set.
    if (v < rule.min || v > rule.max || (rule.aboveMin && v <= rule.min))
        return false;
    if (value != nullptr)
        *value = v;
    return true;
}

bool dlg_FieldsPass(kelDialog& dialog, std::initializer_list<FieldRule> rules) {
    for (const FieldRule& rule : rules) {
        if (dlg_FieldPasses(dialog, rule))
            continue;
        double v = 0.0;
        // Reads the field again, since dlg_FieldPasses does not say which test failed.
        const bool number = dialog.GetItemDouble(rule.id, &v) == 1 && std::isfinite(v);
        status_Port().ui_ShowStatus(
            4, 0, IString_Text(number ? FIELDCHECK_STR_OUT_OF_RANGE : FIELDCHECK_STR_NOT_A_NUMBER).c_str());
        return false;
    }
    return true;
}

bool dlg_ReadCount(kelDialog& dialog, int32_t id, uint32_t* count) {
    double typed = 0.0;
    kelControl* field = dialog.FindControl(id);
    // The limit keeps the cast to uint32_t defined. Typing -3.7 gives 3.
    const bool read = field != nullptr && field->GetDouble(&typed) == 1 && std::isfinite(typed) &&
                      std::fabs(typed) <= 4294967295.0;
    if (!read) {
        status_Port().ui_ShowStatus(4, 0, IString_Text(FIELDCHECK_STR_NOT_A_NUMBER).c_str());
        return false;
    }
    if (count != nullptr)
        *count = static_cast<uint32_t>(std::fabs(typed));
    return true;
}

// A valid state enables OK but leaves the status line as it is.
void dlg_ShowOkState(kelDialog& dialog, bool valid, bool tooMany, uint32_t tooManyText) {
    if (!valid)
        status_Port().ui_ShowStatus(
            4, 0, IString_Text(tooMany ? tooManyText : FIELDCHECK_STR_NOT_A_NUMBER).c_str());
    dialog.EnableItem(KEL_ID_OK, valid);
}
