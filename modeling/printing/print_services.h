// What the print commands ask of subsystems above the printing layer: the
// page layout of the Print Layout dialog, the redraw of a view into a page,
// the popup palettes and dialogs hidden while the window's image is taken,
// and the preferences' background colour.
//
// The defaults stand in while those subsystems are absent: there is no page
// layout (the print page layout answers it), the redraw goes to the view host, hiding and showing
// does nothing, and the background is white. The program installs its
// answers at start-up; tests install fakes.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

class ViewClass;

// The pages a drawing's sheet is printed on.
struct PrintPageLayout {
    int16_t columns = 1;
    int16_t rows = 1;
    // One page, and the whole sheet, in sheet units (inches on paper).
    double pageWidth = 8.0;
    double pageHeight = 10.5;
    double sheetWidth = 8.0;
    double sheetHeight = 10.5;
    // Sheet units per drawing unit, and the sheet's lower-left corner on the
    // view plane (drawing units).
    double scale = 1.0;
    double originX = 0.0;
    double originY = 0.0;
};

class PrintServices {
  public:
    virtual ~PrintServices() = default;
    // page_GetPageGrid: the current drawing's pages across and down; false
    // when it has no page setup.
    virtual bool PageGrid(int16_t* across, int16_t* down);
    // The page layout of the current drawing window; false without one.
    virtual bool PageLayout(PrintPageLayout* /*layout*/) { return false; }
    // page_RefreshLayouts: recomputes the page layout of every drawing window.
    virtual void RefreshLayouts() {}
    // Redraws a view in a render mode on the current port (a printer page
    // while printing).
    virtual void RedrawView(ViewClass& view, int mode);
    // The render-mode settings' current drawing mode (1 wireframe).
    virtual int CurrentRenderMode();
    // The current drawing's drawing sheet: the box of what it shows (view-plane minimum
    // x, y and maximum x, y of the current view); false when the drawing holds none.
    virtual bool SheetBox(double /*box*/[4]) { return false; }
    // popup_ManageWindows(7) and dlg_ShowAll(show); ShowPopups shows again what
    // HidePopups hid.
    virtual void HidePopups() {}
    virtual void ShowPopups() {}
    virtual void ShowDialogs(bool /*show*/) {}
};

// The installed services (the defaults when none is installed). The caller
// keeps ownership; null restores the defaults.
PrintServices& print_Services();
void print_SetServices(PrintServices* services);
