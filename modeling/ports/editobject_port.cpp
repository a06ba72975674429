// The installed Edit Object port and its stand-in.
#include "modeling/ports/editobject_port.h"

namespace {
EditObjectPort g_standIn;
EditObjectPort* g_installed = nullptr;
}  // namespace

EditObjectPort& editobject_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void editobject_SetPort(EditObjectPort* port) {
    g_installed = port;
}

bool editobject_PortInstalled() {
    return g_installed != nullptr;
}
