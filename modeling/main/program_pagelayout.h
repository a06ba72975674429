// The print page layout's part of the program's wiring: the page setups'
// printable page answers from the printer's metrics (installed here), and
// the providers of the redraw, print, key, drawing and shell services answer
// their page questions from the functions below.
#pragma once

#include "modeling/display/redraw/redraw_services.h"
#include "modeling/printing/print_services.h"

class PageSetup;

void program_InstallPageLayout();
void program_RemovePageLayout();

// Start-up: the printer's metrics read, then every window's sheet.
void program_PrinterMetricsInit();
// File > Drawing Size...: the Print Layout dialog on the current drawing
// window's sheet.
void program_PrintLayoutDialog();
// The pages that tile a sheet, in drawing units; false without metrics or for
// a sheet past the page cap.
bool program_PageTiling(const PageSetup& setup, RedrawPageTiling* tiling);
// The paper's margins around the printable page (top, left, bottom, right) at
// the setup's scale.
bool program_PrinterMargins(const PageSetup& setup, double margins[4]);
// The current drawing window's print page layout.
bool program_PrintPageLayout(PrintPageLayout* layout);
// The current drawing's scale and origin fitted to its sheet; the origin goes
// into the current page setup.
bool program_FitScale(double* scale);
// One printable page at scale 1 without overlap.
bool program_SinglePage(double* width, double* height);
// The current drawing's scale (1 without a drawing window).
double program_DrawingScale();
