// The installed curve-utility interface and its default (see curveutils_services.h).
#include "modeling/cad_entities/curveutils/curveutils_services.h"

namespace {

CurveUtilServices g_default;
CurveUtilServices* g_installed = nullptr;

}  // namespace

CurveUtilServices& curveutil_Services() {
    return g_installed != nullptr ? *g_installed : g_default;
}

void curveutil_SetServices(CurveUtilServices* services) {
    g_installed = services;
}

// The current pointer is saved before the body replaces it, so nested scopes must end in reverse
// order to restore properly. A null argument selects the default for the scope's life.
CurveUtilServicesScope::CurveUtilServicesScope(CurveUtilServices* services) : previous_(g_installed) {
    g_installed = services;
}

CurveUtilServicesScope::~CurveUtilServicesScope() {
    g_installed = previous_;
}
