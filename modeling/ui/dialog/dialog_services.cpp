// The dialog services' defaults and their installation (see dialog_services.h).
#include "modeling/ui/dialog/dialog_services.h"

#include "modeling/windows/winprocs.h"

namespace {

// Routes dialog service calls to an installed object, or to this built-in default while none is
// installed.
DialogServices gDefaultServices;
// Not owned here, so an installed object must be replaced before it is destroyed.
DialogServices* gServices = nullptr;

}  // namespace

void DialogServices::ShowToolTip(HWND, int32_t, int16_t x, int16_t y, const char* text) {
    if (text && *text)
        win_ToolTip(1, x, y, text);
}

void DialogServices::HideToolTip(bool) {
    win_ToolTip(0, 0, 0, nullptr);
}

DialogServices& dlg_Services() {
    return gServices ? *gServices : gDefaultServices;
}

void dlg_SetServices(DialogServices* services) {
    gServices = services;
}
