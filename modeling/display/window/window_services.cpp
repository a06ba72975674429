// The installed window services (see window_services.h).
#include "modeling/display/window/window_services.h"

namespace {
// Holds the installed window services; while the pointer is null, callers get a shared default
// instance instead.
WindowServices* g_services = nullptr;
}

WindowServices& win_WindowServices() {
    static WindowServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

void win_SetWindowServices(WindowServices* services) {
    g_services = services;
}
