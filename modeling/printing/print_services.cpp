// The defaults of what the print commands ask of the subsystems above them
// (see print_services.h).
#include "modeling/printing/print_services.h"

#include <algorithm>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/page_setup.h"

namespace {

PrintServices* gServices = nullptr;

// Pages needed to cover a length; a page that overhangs by rounding noise only
// is not counted.
int16_t PagesFor(double sheet, double page) {
    if (!(page > 0.0) || !(sheet > 0.0))
        return 1;
    const double pages = std::ceil(sheet / page - 1e-9);
    return static_cast<int16_t>(std::clamp(pages, 1.0, 999.0));
}

}  // namespace

PrintPageLayout print_LayoutOfPageSetup(const PageSetup& setup) {
    PrintPageLayout layout;
    double pageWidth = PAGE_DEFAULT_WIDTH;
    double pageHeight = PAGE_DEFAULT_HEIGHT;
    page_PrintableSize(&pageWidth, &pageHeight);
    if (setup.margin > 0.0 && pageWidth > 2.0 * setup.margin && pageHeight > 2.0 * setup.margin) {
        pageWidth -= 2.0 * setup.margin;
        pageHeight -= 2.0 * setup.margin;
    }
    layout.pageWidth = pageWidth;
    layout.pageHeight = pageHeight;
    layout.sheetWidth = setup.GetWidth(true);
    layout.sheetHeight = setup.GetHeight(true);
    layout.columns = PagesFor(layout.sheetWidth, pageWidth);
    layout.rows = PagesFor(layout.sheetHeight, pageHeight);
    layout.scale = setup.GetScale() > 0.0 ? setup.GetScale() : 1.0;
    layout.originX = setup.origin.x;
    layout.originY = setup.origin.y;
    return layout;
}

bool PrintServices::PageGrid(int16_t* across, int16_t* down) {
    PrintPageLayout layout;
    if (!PageLayout(&layout))
        return false;
    *across = layout.columns;
    *down = layout.rows;
    return true;
}

bool PrintServices::PageLayout(PrintPageLayout* layout) {
    if (globals == nullptr || globals->CurrentPageSetup == nullptr)
        return false;
    *layout = print_LayoutOfPageSetup(*globals->CurrentPageSetup);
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
