// The installed Design Explorer port and its stand-in.
#include "modeling/ports/designexplorer_port.h"

namespace {
DesignExplorerPort g_standIn;
DesignExplorerPort* g_installed = nullptr;
}  // namespace

DesignExplorerPort& designexplorer_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void designexplorer_SetPort(DesignExplorerPort* port) {
    g_installed = port;
}

bool designexplorer_PortInstalled() {
    return g_installed != nullptr;
}
