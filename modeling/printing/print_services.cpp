// The defaults of what the print commands ask of the subsystems above them
// (see print_services.h).
#include "modeling/printing/print_services.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_host.h"

namespace {

PrintServices* gServices = nullptr;

}  // namespace

bool PrintServices::PageGrid(int16_t* across, int16_t* down) {
    PrintPageLayout layout;
    if (!PageLayout(&layout))
        return false;
    *across = layout.columns;
    *down = layout.rows;
    return true;
}

void PrintServices::RedrawView(ViewClass& view, int mode) {
    view_Host().Redraw(view, mode);
}

int PrintServices::CurrentRenderMode() {
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : RENDER_WIREFRAME;
}

PrintServices& print_Services() {
    static PrintServices defaults;
    return gServices != nullptr ? *gServices : defaults;
}

void print_SetServices(PrintServices* services) {
    gServices = services;
}
