// The installed services of the 2D drawing layer and their stand-ins.
#include "modeling/win2d/win2d_services.h"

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
