// The installed services of the 2D drawing layer and their stand-ins.
#include "modeling/win2d/win2d_services.h"

#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"

namespace {

Win2dGLServices* gInstalledGL = nullptr;
Win2dServices* gInstalled = nullptr;

}  // namespace

Win2dGLServices& win2d_GLServices() {
    static Win2dGLServices standIn;
    return gInstalledGL != nullptr ? *gInstalledGL : standIn;
}

void win2d_SetGLServices(Win2dGLServices* services) {
    gInstalledGL = services;
}

Win2dServices& win2d_Services() {
    static Win2dServices standIn;
    return gInstalled != nullptr ? *gInstalled : standIn;
}

void win2d_SetServices(Win2dServices* services) {
    gInstalled = services;
}

void Win2dServices::ActivateWindow(int16_t n, int16_t) {
    if (!IsValidWindow(n))
        return;
    // WindowDC and IsValidWindow are virtual, so a subclass that overrides them also changes what
    // activation does here. A valid window without a context leaves the port as it was.
    if (Win2dDC* dc = WindowDC(n))
        win2d_SetCurrentDC(dc);
}

bool Win2dServices::IsValidWindow(int16_t n) const {
    return win_IsValidWindow(n);
}

Win2dDC* Win2dServices::WindowDC(int16_t n) {
    return win2d_WindowDC(win_TableWindow(n));
}

int16_t Win2dServices::StatusWindowIndex() const {
    return win_Services().StatusBarIndex();
}

int16_t Win2dServices::EditBarWindowIndex() const {
    return win_Services().EditBarWindowIndex();
}
