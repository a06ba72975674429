// The photorender services of the solids and their do-nothing default.
#include "modeling/cad_entities/solids/solid_render.h"

namespace {
SolidRenderServices g_default;
SolidRenderServices* g_services = nullptr;
}  // namespace

SolidRenderServices& solid_RenderServices() {
    return g_services != nullptr ? *g_services : g_default;
}

void solid_SetRenderServices(SolidRenderServices* services) {
    g_services = services;
}
