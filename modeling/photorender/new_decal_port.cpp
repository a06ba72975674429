// The render library's new-decal port (see new_decal_port.h).
#include "modeling/photorender/new_decal_port.h"

namespace {

NewDecalPort g_default;
NewDecalPort* g_port = nullptr;

}  // namespace

NewDecalPort& renderlib_NewDecalPort() {
    return g_port != nullptr ? *g_port : g_default;
}

void renderlib_SetNewDecalPort(NewDecalPort* port) {
    g_port = port;
}

bool renderlib_NewDecalPortInstalled() {
    return g_port != nullptr;
}
