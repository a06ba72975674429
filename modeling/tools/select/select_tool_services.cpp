// The Select tool's services and their defaults (see select_tool_services.h).
#include "modeling/tools/select/select_tool_services.h"

namespace {

SelectToolServices g_defaultServices;
SelectToolServices* g_services = nullptr;

}  // namespace

SelectToolServices& selecttool_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void selecttool_SetServices(SelectToolServices* services) {
    g_services = services;
}
