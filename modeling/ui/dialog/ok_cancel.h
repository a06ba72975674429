// The OK and Cancel buttons of a dialog that checks its fields before it
// closes.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

// Takes a press of OK or Cancel and answers true; any other event is left
// alone (false). OK ends the dialog with 1 when `accept()` answers true and
// leaves it open otherwise (the check tells the user why); Cancel ends it
// with 0.
template <class Accept>
bool dlg_HandleOkCancel(kelDialog& dialog, int32_t controlId, kelEvent* event, Accept&& accept) {
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        if (accept())
            dialog.EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        dialog.EndDialog(0);
    } else {
        return false;
    }
    event->result = 1;
    return true;
}
