// The installed skin services (see win2d_skin_services.h).
#include "modeling/win2d/win2d_skin_services.h"

namespace {

SkinServices g_defaultSkinServices;
SkinServices* g_skinServices = nullptr;

}  // namespace

SkinServices& skin_Services() {
    return g_skinServices != nullptr ? *g_skinServices : g_defaultSkinServices;
}

void skin_SetServices(SkinServices* services) {
    g_skinServices = services;
}
