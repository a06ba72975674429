// The on/off state of the duplicate dialogs' check boxes and radio buttons,
// read and set by control id alike for both kinds.
#pragma once

#include <cstdint>

#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/dialog.h"

// Whether the check box or radio button is on; false when the dialog has no
// control of that id.
inline bool dup_IsChecked(kelDialog& dialog, int32_t id) {
    kelControl* c = dialog.FindControl(id);
    if (c == nullptr)
        return false;
    if (c->GetKind() == KEL_KIND_CHECKBOX)
        return static_cast<kelCheckBtnControl*>(c)->IsChecked();
    return static_cast<kelRadioBtnControl*>(c)->IsChecked();
}

// Turns the check box or radio button on or off; nothing without the control.
inline void dup_SetChecked(kelDialog& dialog, int32_t id, bool on) {
    kelControl* c = dialog.FindControl(id);
    if (c == nullptr)
        return;
    if (c->GetKind() == KEL_KIND_CHECKBOX)
        static_cast<kelCheckBtnControl*>(c)->SetCheck(on ? 1 : 0);
    else
        static_cast<kelRadioBtnControl*>(c)->SetCheck(on);
}
