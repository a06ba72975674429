// The installed Change Type port and its stand-in.
#include "modeling/ports/changetype_port.h"

namespace {
ChangeTypePort g_standIn;
ChangeTypePort* g_installed = nullptr;
}  // namespace

ChangeTypePort& changetype_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void changetype_SetPort(ChangeTypePort* port) {
    g_installed = port;
}

bool changetype_PortInstalled() {
    return g_installed != nullptr;
}
