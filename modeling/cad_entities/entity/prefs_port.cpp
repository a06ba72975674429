// The installed preferences port and its stand-in.
#include "modeling/cad_entities/entity/prefs_port.h"

#include "modeling/cad_entities/entity/flagdata.h"

namespace {
// Preference questions go to the installed port, or to this object's defaults while none is
// installed.
PrefsPort g_standIn;
PrefsPort* g_installed = nullptr;
}  // namespace

Color8 PrefsPort::GetBackgroundColor() const {
    return Color8(255, 255, 255);
}

// Asks the virtual GetBackgroundColor, so a port overriding only that one still gives its colour
// for both.
void PrefsPort::GetBackgroundColors(Color8* top, Color8* bottom) const {
    *top = *bottom = GetBackgroundColor();
}

Color8 PrefsPort::SelectColor() const {
    return Color8(255, 0, 0);
}

PrefsPort& prefs_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void prefs_SetPort(PrefsPort* port) {
    g_installed = port;
}

bool prefs_PortInstalled() {
    return g_installed != nullptr;
}
