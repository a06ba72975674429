// The installed refresh port and its stand-in.
#include "modeling/ports/refresh_port.h"

namespace {
RefreshPort g_standIn;
RefreshPort* g_installed = nullptr;
}  // namespace

RefreshPort& refresh_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void refresh_SetPort(RefreshPort* port) {
    g_installed = port;
}

bool refresh_PortInstalled() {
    return g_installed != nullptr;
}
