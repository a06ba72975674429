// The picture control (see bitmapctl.h).
#include "modeling/ui/controls/bitmapctl.h"

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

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
