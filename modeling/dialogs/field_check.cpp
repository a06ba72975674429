// The numeric fields' check (see field_check.h).
#include "modeling/dialogs/field_check.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/dialog/dialog.h"

bool dlg_FieldPasses(kelDialog& dialog, const FieldRule& rule, double* value) {
    double v = 0.0;
    if (dialog.GetItemDouble(rule.id, &v) != 1 || !std::isfinite(v))
        return false;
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
        const bool number = dialog.GetItemDouble(rule.id, &v) == 1 && std::isfinite(v);
        status_Port().ui_ShowStatus(
            4, 0, IString_Text(number ? FIELDCHECK_STR_OUT_OF_RANGE : FIELDCHECK_STR_NOT_A_NUMBER).c_str());
        return false;
    }
    return true;
}
