// The program's printer and the print dialogs (see print_setup.h).
//
// The print dialog offers the pages of the current drawing's page grid; the
// printer-setup dialog changes the printer and the paper. After either is
// confirmed, the drawing's page setup follows the paper's orientation and
// every drawing window's page layout is recomputed.
#include "modeling/printing/print_setup.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/printing/print_services.h"
#include "modeling/printing/print_system.h"
#include "modeling/windows/wintable.h"

PrintSetup gPrintSetup;
bool gPrinterKnown = false;

namespace {

bool gPrinterDeferred = false;

}  // namespace

void print_DeferDefaultPrinter() {
    gPrinterDeferred = true;
}

void print_NeedDefaultPrinter() {
    if (gPrinterDeferred)
        print_InitDefaultPrinter(true);
}

void print_InitDefaultPrinter(bool on) {
    gPrinterDeferred = false;
    if (!on) {
        gPrintSetup.devMode.reset();
        gPrintSetup.devNames.reset();
        return;
    }
    gPrintSetup = PrintSetup();
    gPrintSetup.flags = PD_RETURNDEFAULT;
    gPrinterKnown = print_System().DefaultPrinter(&gPrintSetup);
    if (gPrinterKnown) {
        gPrintSetup.flags = PRINT_DEFAULT_FLAGS;
        gPrintSetup.fromPage = 1;
        gPrintSetup.toPage = 5;
        gPrintSetup.minPage = 1;
        gPrintSetup.maxPage = 999;
    } else {
        gPrintSetup = PrintSetup();
    }
}

void print_SetLandscape(bool on) {
    print_NeedDefaultPrinter();
    if (gPrinterKnown && gPrintSetup.devMode)
        gPrintSetup.devMode->orientation = on ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

void print_SetPaperOrientation(bool landscape) {
    print_NeedDefaultPrinter();
    if (!gPrintSetup.devMode)
        gPrintSetup.devMode = PrintDevMode();
    gPrintSetup.devMode->orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

bool print_IsLandscape() {
    print_NeedDefaultPrinter();
    return gPrinterKnown && gPrintSetup.devMode && gPrintSetup.devMode->orientation == DMORIENT_LANDSCAPE;
}

bool print_RunDialog(bool setup, HWND owner) {
    print_NeedDefaultPrinter();
    if (globals == nullptr || globals->CurrentPageSetup == nullptr)
        return false;
    gPrintSetup.owner = owner != nullptr ? owner : win_FrameWindow();
    if (setup) {
        gPrintSetup.flags |= PD_PRINTSETUP;
    } else {
        gPrintSetup.flags &= ~PD_PRINTSETUP;
        int16_t across = 0;
        int16_t down = 0;
        if (print_Services().PageGrid(&across, &down) && across > 0 && down > 0) {
            const int pages = across * down;
            gPrintSetup.toPage = static_cast<uint16_t>(pages);
            gPrintSetup.maxPage = static_cast<uint16_t>(pages);
        }
    }
    if (!print_System().RunDialog(&gPrintSetup, setup, gPrintSetup.owner))
        return false;
    if (!gPrintSetup.devMode)
        return false;
    // A dialog may have chosen a printer where none was known before.
    gPrinterKnown = true;
    PageSetup* page = globals->CurrentPageSetup;
    const int16_t landscape = gPrintSetup.devMode->orientation == DMORIENT_LANDSCAPE ? 1 : 0;
    if (landscape != page->IsLandscape()) {
        page->SetLandscape(landscape);
        print_SetLandscape(landscape != 0);
    }
    print_Services().RefreshLayouts();
    return true;
}

bool print_PrintDialog(HWND owner) {
    return print_RunDialog(false, owner);
}

bool print_SetupDialog(HWND owner) {
    return print_RunDialog(true, owner);
}
