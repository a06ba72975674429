// The installable work-plane services and their scope guard.
#include "modeling/cad_entities/workplane/cp_services.h"

namespace {

CPServices* g_installed = nullptr;

CPServices& Defaults() {
    // Built on first use, so calls made during another file's static initialisation already find
    // it.
    static CPServices defaults;
    return defaults;
}

}  // namespace

CPServices& cp_Services() {
    return g_installed != nullptr ? *g_installed : Defaults();
}

void cp_SetServices(CPServices* services) {
    g_installed = services;
}

CPServicesScope::CPServicesScope(CPServices* services) : previous_(g_installed) {
    g_installed = services;
}

CPServicesScope::~CPServicesScope() {
    // Overwrites whatever cp_SetServices installed during the scope; nested scopes must therefore
    // end in reverse order.
    g_installed = previous_;
}
