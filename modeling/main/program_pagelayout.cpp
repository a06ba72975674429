// Wires the print page layout (see program_pagelayout.h).
#include "modeling/main/program_pagelayout.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/dialogs/drafting/drawsize_dialog.h"
#include "modeling/display/window/page_printable.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/printing/pagelayout/drawsize.h"

void program_InstallPageLayout() {
    drawsize_InstallPageHook();
}

void program_RemovePageLayout() {
    page_SetPrintableSizeHook(nullptr);
}

// The refresh reads the metrics itself, once for all windows. The start runs
// this before its first drawing window opens: with none open nothing shows
// the printer's page yet, so the printer (and the print system's plug-ins it
// loads) is asked when a page size is first needed.
void program_PrinterMetricsInit() {
    if (drawsize_AnyDrawingWindow())
        DrawSize_RefreshAllWindows();
}

void program_PrintLayoutDialog() {
    DrawSize_RunDialog();
}

bool program_PageTiling(const PageSetup& setup, RedrawPageTiling* tiling) {
    int32_t down = 0;
    int32_t across = 0;
    double pageHeight = 0.0;
    double pageWidth = 0.0;
    if (DrawSize_GetPageCount(&down, &across, &pageHeight, &pageWidth, setup.GetWidth(true),
                              setup.GetHeight(true), setup.margin, setup.GetScale()) == 0)
        return false;
    tiling->across = across;
    tiling->down = down;
    tiling->pageWidth = pageWidth;
    tiling->pageHeight = pageHeight;
    return true;
}

bool program_PrinterMargins(const PageSetup& setup, double margins[4]) {
    return DrawSize_GetPaperMargins(&margins[0], &margins[1], &margins[2], &margins[3], setup.GetScale()) !=
           0;
}

bool program_PrintPageLayout(PrintPageLayout* layout) {
    const PageSetup* setup = globals != nullptr ? globals->CurrentPageSetup : nullptr;
    if (setup == nullptr)
        return false;
    int32_t down = 0;
    int32_t across = 0;
    double pageHeight = 0.0;
    double pageWidth = 0.0;
    // The page in sheet units (inches on paper): the count at scale 1.
    if (DrawSize_GetPageCount(&down, &across, &pageHeight, &pageWidth, setup->GetWidth(true),
                              setup->GetHeight(true), setup->margin, 1.0) == 0)
        return false;
    layout->columns = static_cast<int16_t>(across);
    layout->rows = static_cast<int16_t>(down);
    layout->pageWidth = pageWidth;
    layout->pageHeight = pageHeight;
    layout->sheetWidth = setup->GetWidth(true);
    layout->sheetHeight = setup->GetHeight(true);
    layout->scale = setup->GetScale() > 0.0 ? setup->GetScale() : 1.0;
    layout->originX = setup->origin.x;
    layout->originY = setup->origin.y;
    return true;
}

bool program_FitScale(double* scale) {
    PageSetup* setup = globals != nullptr ? globals->CurrentPageSetup : nullptr;
    if (setup == nullptr)
        return false;
    double fitted = 0.0;
    Pt3D origin = setup->origin;
    if (DrawSize_FitScaleToModel(&fitted, &origin) == 0)
        return false;
    setup->origin.x = origin.x;
    setup->origin.y = origin.y;
    *scale = fitted;
    return true;
}

bool program_SinglePage(double* width, double* height) {
    if (drawsize_Metrics().DpiX == 0)
        DrawSize_InitPrinterMetrics();
    return DrawSize_GetPrintableSize(height, width, 0.0, 1.0) != 0;
}

double program_DrawingScale() {
    const PageSetup* setup = globals != nullptr ? globals->CurrentPageSetup : nullptr;
    return setup != nullptr && setup->GetScale() > 0.0 ? setup->GetScale() : 1.0;
}
