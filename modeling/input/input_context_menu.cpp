// The installed context-menu port (see input_context_menu.h).
#include "modeling/input/input_context_menu.h"

namespace {

ContextMenuPort g_default;
ContextMenuPort* g_installed = nullptr;

}  // namespace

ContextMenuPort& input_ContextMenuPort() {
    // The port is looked up on each call, so a caller that keeps the reference stays with the port
    // it was given.
    return g_installed != nullptr ? *g_installed : g_default;
}

void input_SetContextMenuPort(ContextMenuPort* port) {
    g_installed = port;
}

bool input_ContextMenuPortInstalled() {
    return g_installed != nullptr;
}
