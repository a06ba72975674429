// The solid builders' services (see solid_build_services.h).
#include "modeling/cad_entities/solids/solid_build_services.h"

namespace {

SolidBuildServices g_defaults;
SolidBuildServices* g_services = nullptr;

}  // namespace

SolidBuildServices& solid_BuildServices() {
    // The choice is made again on each call, so a reference kept across solid_SetBuildServices
    // still names the earlier object.
    return g_services != nullptr ? *g_services : g_defaults;
}

void solid_SetBuildServices(SolidBuildServices* services) {
    g_services = services;
}
