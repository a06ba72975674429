// A drawing window's sheet in whole printer pages: page counts, automatic
// sheet sizes, fitting and centring the model, and the catalogue of named
// sheets and scales in "DrawSize.ini".
//
// The current record is the current drawing window's PageSetup
// (globals->CurrentPageSetup). Its fields as used here: layoutNumber the
// layout mode (0 one printer page, 1 sheet size given, 2 sheet given in
// pages, 3 both), layoutFactor the sheet code, layoutFlags {show pages,
// multi-page, preview draws the drawing, selected only}, margin the overlap
// of adjacent pages (inches; negative unset). Lengths are in inches; results
// of 1 are success, 0 failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/printing/pagelayout/printer_metrics.h"

class PageSetup;

// The indexes into PageSetup::layoutFlags.
inline constexpr std::size_t DRAWSIZE_SHOW_PAGES = 0;
inline constexpr std::size_t DRAWSIZE_MULTI_PAGE = 1;
inline constexpr std::size_t DRAWSIZE_PREVIEW_DRAWING = 2;
inline constexpr std::size_t DRAWSIZE_SELECTED_ONLY = 3;
// The most pages (across times down) a sheet may take; a larger sheet is
// refused rather than drawn and printed page by page.
inline constexpr int32_t DRAWSIZE_PAGE_CAP = 10000;

// Pages across and down that cover the sheet less one overlap, each at least
// 1 and the result 0 when one was below 1 or the sheet needs more than the
// cap (the counts are written, at most the cap each). A width or height <= 0
// is the current record's, an overlap < 0 its overlap, a scale <= 0 its
// scale; fails at once, writing nothing, without a current record. The
// usable page in model units of the sheet goes to pageHeight / pageWidth
// (either may be null).
int16_t DrawSize_GetPageCount(int32_t* pagesDown, int32_t* pagesAcross, double* pageHeight, double* pageWidth,
                              double width, double height, double overlap, double scale);
// The automatic sizes of one record after a printer change: mode 0 takes one
// printable page whatever the sizes were; the other modes turn an automatic
// side into whole pages and leave explicit sides. Any failure changes nothing.
void DrawSize_UpdateAutoSize(PageSetup& record);
// Every drawing window's automatic sizes from one reading of the metrics,
// then one redraw of all windows when any shows its pages.
void DrawSize_RefreshAllWindows();
// Whether any drawing window is open.
bool drawsize_AnyDrawingWindow();
// The scale and origin (x and y) that fit the box min..max, enlarged by 2 % a
// side, onto a sheet (width / height <= 0: the current record's, or 8 x 10.5).
// Fails, writing nothing, for a box without width or height, an empty box
// (min above max) or a scale that is not > 0.
int16_t DrawSize_FitScale(double* scale, Pt3D* origin, double width, double height, const Pt3D& min,
                          const Pt3D& max);
// DrawSize_FitScale of the current record's sheet and the model's extents (the
// selected entities' when its selected-only flag is set).
int16_t DrawSize_FitScaleToModel(double* scale, Pt3D* origin);
// The origin (x and y) that centres the enlarged box on the sheet at a scale;
// the same failures as DrawSize_FitScale.
int16_t DrawSize_CenterOnSheet(Pt3D* origin, double scale, double width, double height, const Pt3D& min,
                               const Pt3D& max);

// ---- the catalogue ----

struct DrawSizeSheet {
    std::string name;
    int16_t code = 1;
    // In inches (metric sheets are converted from millimetres).
    double width = 0.0;
    double height = 0.0;
};

struct DrawSizeScale {
    std::string name;
    double value = 1.0;
};

// The file read (FILE_GetFilePath of the settings folder); tests set another,
// an empty path restores it.
std::string drawsize_IniPath();
void drawsize_SetIniPath(const std::string& path);
// Whether the display unit lists the metric sheets.
bool drawsize_MetricUnit();
// The named sheets of the inch or the metric list in file order. Entries
// whose section is missing or gives no positive size are left out, and the
// first such damage is logged once.
std::vector<DrawSizeSheet> DrawSize_ReadSheets(bool metric);
// The named scales in file order (1 where a value is unreadable).
std::vector<DrawSizeScale> DrawSize_ReadScales();
// The first sheet of the current unit's list whose size equals width x
// height within 0.001 inch, copied into name (capacity with its terminator);
// 0 when none matches.
int16_t DrawSize_FindSheetName(double width, double height, char* name, std::size_t capacity);
// The 1-based position of the first named scale within 0.0001 of the scale;
// 0 when none is.
int32_t DrawSize_FindScaleIndex(double scale);
