// The File menu's print commands (items 19 and 20): the drawing sheet at its
// drawing scale, and the window's picture enlarged to fill a page.
#pragma once

#include <cstdint>

// The sheet of the current drawing window tiled over as many pages as its
// page layout has, each page the view redrawn into it; pages outside the
// print dialog's range are skipped, and pages past the sheet's far edges are
// cut there. A drawing that holds a drawing sheet prints that sheet whole on one
// page of its orientation (landscape for a sheet wider than tall).
void file_PrintWindow();
// The current drawing window's picture, enlarged by a whole factor and
// centred on one page; a drawing sheet is fitted to the page as File > Print
// prints it. Both ask the print dialog first (where a file printer names its
// file), and the palettes hidden for the picture show again after it. Mode 0 prints on a white background, -1
// asks, any other mode keeps the background; -2 also redraws through the render driver.
void file_PrintToFit(int16_t mode);

// The number of bands the window's picture is printed in when the printer
// cannot stretch pictures: at least 30, more while one band would pass the
// 16 MB limit of print_WindowBand.
int print_BandCount(int32_t printedWidth, int32_t printedHeight);

// One page of the sheet: the part of the sheet it shows (view-plane units,
// lower-left and upper-right corners) and the device rectangle it is printed
// into (printable-area pixels, right and bottom inclusive).
struct PrintSheetPage {
    int16_t number = 0;  // from 1, row by row
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    double pixelsPerUnit = 1.0;  // device pixels per view-plane unit, both ways
};
// The whole drawing sheet (view-plane box: minimum x, y, maximum x, y) on one printable
// area of (width, height) pixels, at one scale both ways and centred; false for an empty
// box or area.
bool print_FitSheetPage(const double box[4], int32_t width, int32_t height, PrintSheetPage* out);
struct PrintPageLayout;
// The page number's part of the sheet on a printable area of (width, height)
// pixels, at one scale both ways; false for a page number outside the layout.
bool print_SheetPage(const PrintPageLayout& layout, int16_t page, int32_t width, int32_t height,
                     PrintSheetPage* out);
