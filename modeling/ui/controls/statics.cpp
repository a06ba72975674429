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
    if (dialog)
        SetHwnd(win_CreateGroupBox(dialog->GetHwnd(), id, rect, text, flags));
}

kelGroupControl::~kelGroupControl() = default;

kelBitmapControl::kelBitmapControl(kelDialog* dialog, const kelRect& rect, int16_t bitmapId)
    : kelControl(dialog, KEL_KIND_BITMAP, -1, 0), bitmapId_(bitmapId) {
    if (dialog)
        SetHwnd(win_CreateBitmapStatic(dialog->GetHwnd(), -1, rect, 0, bitmapId));
}

kelBitmapControl::~kelBitmapControl() {
    if (GetHwnd())
        win_StaticFreeBitmap(GetHwnd());
    bitmapId_ = 0;
}
