// The installed entity services and the defaults that need a body.
#include "modeling/cad_entities/entity/entservices.h"

#include <algorithm>

#include "modeling/cad_entities/entity/entdata.h"

namespace {

// Every service call goes through one shared pointer; while it is null, this instance answers with
// the base class defaults.
EntServices g_defaultServices;
EntServices* g_installed = nullptr;

}  // namespace

bool ent_PenStyle(int index, LineFont* out) {
    return ent_Services().GetPenStyle(index, out);
}

void EntServices::view_WorldBoxToViewBox(const Pt3D& wmin, const Pt3D& wmax, Pt3D* vmin, Pt3D* vmax) const {
    *vmin = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    *vmax = Pt3D(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    // Bits 0, 1 and 2 of i choose the maximum in x, y and z: i = 5 gives (wmax.x, wmin.y, wmax.z).
    // All eight corners are transformed because a rotated view can make any of them extreme.
    for (int i = 0; i < 8; ++i) {
        const Pt3D corner((i & 1) ? wmax.x : wmin.x, (i & 2) ? wmax.y : wmin.y, (i & 4) ? wmax.z : wmin.z);
        const Pt3D v = WorldToView(corner);
        vmin->x = std::min(vmin->x, v.x);
        vmin->y = std::min(vmin->y, v.y);
        vmin->z = std::min(vmin->z, v.z);
        vmax->x = std::max(vmax->x, v.x);
        vmax->y = std::max(vmax->y, v.y);
        vmax->z = std::max(vmax->z, v.z);
    }
}

EntServices& ent_Services() {
    return g_installed != nullptr ? *g_installed : g_defaultServices;
}
void ent_SetServices(EntServices* services) {
    g_installed = services;
}
EntServices* ent_InstalledServices() {
    return g_installed;
}

EntServicesScope::EntServicesScope(EntServices* services) : previous_(g_installed) {
    g_installed = services;
}
// Puts back the pointer saved at construction, even null, so nested scopes must end in reverse
// order.
EntServicesScope::~EntServicesScope() {
    g_installed = previous_;
}
