// The installed message port and its stand-in.
#include "modeling/ports/message_port.h"

namespace {
MessagePort g_standIn;
MessagePort* g_installed = nullptr;
}  // namespace

MessagePort& message_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void message_SetPort(MessagePort* port) {
    g_installed = port;
}

bool message_PortInstalled() {
    return g_installed != nullptr;
}
