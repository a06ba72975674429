// The installed status port and its stand-in.
#include "modeling/ports/status_port.h"

namespace {
StatusPort g_standIn;
StatusPort* g_installed = nullptr;
}  // namespace

StatusPort& status_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void status_SetPort(StatusPort* port) {
    g_installed = port;
}

bool status_PortInstalled() {
    return g_installed != nullptr;
}
