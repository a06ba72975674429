// Labels and boxes (see statics.h).
#include "modeling/ui/controls/statics.h"

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

kelTextControl::kelTextControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                               const kelRect& rect)
    : kelControl(dialog, KEL_KIND_TEXT, id, flags) {
    if (dialog)
        SetHwnd(win_CreateStatic(dialog->GetHwnd(), id, rect, text, flags));
}

// A dialog deletes the controls given to its AddControl, so a label added there must come from new
// and must not be deleted again by its creator.
kelTextControl::~kelTextControl() = default;

kelBoxControl::kelBoxControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : kelControl(dialog, KEL_KIND_BOX, id, flags) {
    if (dialog)
        SetHwnd(win_CreateBox(dialog->GetHwnd(), id, rect, flags));
}

kelBoxControl::~kelBoxControl() = default;

kelGroupControl::kelGroupControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                 const kelRect& rect)
    : kelControl(dialog, KEL_KIND_GROUP, id, flags) {
    // FocusFirstControl passes over the group kind, as it does texts and boxes, so a dialog's
    // opening focus goes to a later control that can take it.
    if (dialog)
        SetHwnd(win_CreateGroupBox(dialog->GetHwnd(), id, rect, text, flags));
}

kelGroupControl::~kelGroupControl() = default;
