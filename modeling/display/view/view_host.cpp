// The installable view host and its defaults.
#include "modeling/display/view/view_host.h"

#include "modeling/appstate/appsettings.h"

namespace {

ViewHost* g_host = nullptr;

}  // namespace

int16_t ViewHost::CurrentWindow() const {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

ViewHost& view_Host() {
    // Built on the first call, so callers get a working host before one is installed.
    static ViewHost defaults;
    return g_host != nullptr ? *g_host : defaults;
}

void view_SetHost(ViewHost* host) {
    g_host = host;
}

// The initialiser reads g_host before the body overwrites it, which lets nested scopes unwind in
// reverse order.
ViewHostScope::ViewHostScope(ViewHost* host) : previous_(g_host) {
    g_host = host;
}

ViewHostScope::~ViewHostScope() {
    g_host = previous_;
}
