// The view tools' services and palette (see viewtool_services.h).
#include "modeling/tools/view/viewtool_services.h"

namespace {

ViewToolServices g_default;
ViewToolServices* g_services = nullptr;
ViewToolPalette* g_palette = nullptr;

}  // namespace

ViewToolServices& viewtool_Services() {
    // The result can change with each viewtool_SetServices call, so fetch it anew rather than
    // keeping the reference.
    return g_services != nullptr ? *g_services : g_default;
}

void viewtool_SetServices(ViewToolServices* services) {
    g_services = services;
}

ViewToolPalette* viewtool_Palette() {
    return g_palette;
}

void viewtool_SetPalette(ViewToolPalette* palette) {
    // Borrowed pointer: it must be cleared before the palette it points to is destroyed.
    g_palette = palette;
}
