// The installed beep port and its stand-in.
#include "modeling/ports/beep_port.h"

namespace {
BeepPort g_standIn;
BeepPort* g_installed = nullptr;
}  // namespace

BeepPort& beep_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void beep_SetPort(BeepPort* port) {
    g_installed = port;
}

bool beep_PortInstalled() {
    return g_installed != nullptr;
}
