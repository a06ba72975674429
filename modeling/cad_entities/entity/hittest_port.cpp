// The installed hit-test port and its stand-in, which finds no hit.
#include "modeling/cad_entities/entity/hittest_port.h"

#include <algorithm>

namespace {
// Picking code reaches the hit tests through one replaceable pointer; while it is null, this
// object answers instead, so hittest_Port() always has something to refer to.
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

// Saves the old pointer before replacing it, so nested scopes must end in reverse order.
HitTestPortScope::HitTestPortScope(HitTestPort* port) : previous_(g_installed) {
    g_installed = port;
}

HitTestPortScope::~HitTestPortScope() {
    g_installed = previous_;
}

bool hittest_PickBox(const PickRequest* request, const void* hitData, double rect[4]) {
    if (hittest_Port().PickRectangle(request, rect))
        return true;
    if (hitData == nullptr)
        return false;
    const auto* box = static_cast<const double*>(hitData);
    // Corners may come in either order: 10, 50, 4, 20 becomes 4, 20, 10, 50.
    rect[0] = std::min(box[0], box[2]);
    rect[1] = std::min(box[1], box[3]);
    rect[2] = std::max(box[0], box[2]);
    rect[3] = std::max(box[1], box[3]);
    return true;
}
