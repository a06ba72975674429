// The installed solid port and its stand-in.
#include "modeling/ports/solid_port.h"

namespace {
SolidPort g_standIn;
SolidPort* g_installed = nullptr;
}  // namespace

SolidPort& solid_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void solid_SetPort(SolidPort* port) {
    g_installed = port;
}

bool solid_PortInstalled() {
    return g_installed != nullptr;
}
