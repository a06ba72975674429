// The installed hit-test port and its stand-in, which finds no hit.
#include "modeling/cad_entities/entity/hittest_port.h"

namespace {
HitTestPort g_standIn;
HitTestPort* g_installed = nullptr;
}  // namespace

HitTestPort& hittest_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void hittest_SetPort(HitTestPort* port) {
    g_installed = port;
}

bool hittest_PortInstalled() {
    return g_installed != nullptr;
}

HitTestPortScope::HitTestPortScope(HitTestPort* port) : previous_(g_installed) {
    g_installed = port;
}

HitTestPortScope::~HitTestPortScope() {
    g_installed = previous_;
}
