// A drawing window's sheet in whole printer pages (see drawsize.h).
#include "modeling/printing/pagelayout/drawsize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/log.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/display/window/window_table.h"
#include "modeling/math/num.h"

namespace {

// Turns lengths in inches into page counts, scales and origins for drawing windows, and looks up
// named sheets and scales in an ini file. Page counting takes the usable page from
// DrawSize_GetPrintableSize; automatic sizes are built from those counts and stored back in the
// page setup as negative numbers. The functions that refresh sizes first call
// DrawSize_InitPrinterMetrics and stop if it fails. Fitting and centring share one enlarged box
// and one rule for missing sheet sides. The catalogue is read again on each call; only its path
// and the warning flag are kept.
constexpr short kDrawSizeFile = 6;
constexpr const char* kEnglishSheets = "_EnglishDrawingSizes";
constexpr const char* kMetricSheets = "_MetricDrawingSizes";
constexpr const char* kScales = "_DrawingScales";
constexpr double kMmPerInch = 25.4;
// Fitting enlarges the box by 2 % of its size on each side.
constexpr double kFitEnlarge = 1.02;

const Log::Source kLog("drawsize");
std::string gIniPath;
bool gDamageLogged = false;

PageSetup* Current() {
    return globals != nullptr ? globals->CurrentPageSetup : nullptr;
}

// Pages of usable size that cover a length less one overlap; the 0.001 inch
// keeps an exact multiple from taking one more page. Kept within the cap
// before it becomes an integer.
int32_t PagesFor(double length, double overlap, double page) {
    // The page passed in is already less the overlap. A 15.5 inch sheet with 0.5 overlap and 7.5
    // usable gives 22.499 / 7.5, cut to 2 pages; 15.6 inches gives 3.
    const double pages = std::trunc((length - overlap + page - 0.001) / page);
    // The negated test also catches NaN, which would compare false with a plain less-than and
    // reach the cast.
    if (!(pages >= 1.0))
        return 0;
    // One above the cap is let through so that CountPages still sees the sheet as too large.
    return static_cast<int32_t>(std::min(pages, static_cast<double>(DRAWSIZE_PAGE_CAP) + 1.0));
}

// The page count with a record's values standing in for the unset arguments.
int16_t CountPages(const PageSetup& record, int32_t* down, int32_t* across, double* pageHeight,
                   double* pageWidth, double width, double height, double overlap, double scale) {
    if (width <= 0.0)
        width = record.GetWidth(true);
    if (height <= 0.0)
        height = record.GetHeight(true);
    if (overlap < 0.0)
        overlap = record.margin;
    if (scale <= 0.0)
        scale = record.GetScale();
    double ph = 0.0;
    double pw = 0.0;
    // An overlap still negative here means the record has none set. Passing it on would make
    // DrawSize_GetPrintableSize take the current record's, and this record may belong to another
    // window.
    if (overlap < 0.0 || DrawSize_GetPrintableSize(&ph, &pw, overlap, 1.0) == 0)
        return 0;
    const int32_t a = PagesFor(width, overlap, pw);
    const int32_t d = PagesFor(height, overlap, ph);
    // The test uses the counts before clamping. After it, 0 pages would look like 1 and 10001 like
    // the cap, and both would pass.
    const bool fits = a >= 1 && d >= 1 && static_cast<int64_t>(a) * d <= DRAWSIZE_PAGE_CAP;
    *across = std::clamp(a, 1, DRAWSIZE_PAGE_CAP);
    *down = std::clamp(d, 1, DRAWSIZE_PAGE_CAP);
    // The counts are in paper inches, so the scale affects only the reported page: 7.5 usable
    // inches at scale 0.25 are 30 model units.
    if (scale > 0.0) {
        if (pageHeight != nullptr)
            *pageHeight = ph / scale;
        if (pageWidth != nullptr)
            *pageWidth = pw / scale;
    }
    return fits ? 1 : 0;
}

void UpdateAutoSize(PageSetup& record) {
    if (record.layoutNumber == 0) {
        double h = 0.0;
        double w = 0.0;
        // Overlap 0 and scale 1 are given outright, so nothing is taken from the current window's
        // record.
        if (DrawSize_GetPrintableSize(&h, &w, 0.0, 1.0) != 0) {
            record.SetWidth(-w);
            record.SetHeight(-h);
        }
        return;
    }
    int32_t down = 0;
    int32_t across = 0;
    // A sheet over the page cap or an unset overlap ends here, before either side is changed.
    if (CountPages(record, &down, &across, nullptr, nullptr, record.GetWidth(true), record.GetHeight(true),
                   record.margin, 1.0) == 0)
        return;
    double h = 0.0;
    double w = 0.0;
    if (DrawSize_GetPrintableSize(&h, &w, record.margin, 1.0) == 0)
        return;
    // The negative sign keeps the side automatic for the next refresh. Two pages of 7.5 inches are
    // stored as -15, which counts as two pages again on the same printer as long as the overlap is
    // smaller than the usable page.
    if (record.IsHeightAutomatic())
        record.SetHeight(-(down * h));
    if (record.IsWidthAutomatic())
        record.SetWidth(-(across * w));
}

// The sheet with the current record's sides where none is given.
void SheetOrCurrent(double* width, double* height) {
    const PageSetup* page = Current();
    // The sides are replaced one by one, so a given width can be paired with the record's height.
    if (*width <= 0.0)
        *width = page != nullptr ? page->GetWidth(true) : PAGE_DEFAULT_WIDTH;
    if (*height <= 0.0)
        *height = page != nullptr ? page->GetHeight(true) : PAGE_DEFAULT_HEIGHT;
}

// The box enlarged by 2 % a side; false for an empty box or one without width
// or height.
bool EnlargedBox(const Pt3D& min, const Pt3D& max, Pt3D* lo, double* dx, double* dy) {
    // An empty extents box has its minimum above its maximum; the negated form refuses NaN as
    // well.
    if (!(min.x <= max.x) || !(min.y <= max.y))
        return false;
    // Going 1.02 of the way from each corner towards the other passes it by 2 %: 0 to 100 becomes
    // -2 to 102, so dx is 104.
    Pt3D hi;
    Pt3D_Lerp(kFitEnlarge, min, max, &hi);
    Pt3D_Lerp(kFitEnlarge, max, min, lo);
    *dx = hi.x - lo->x;
    *dy = hi.y - lo->y;
    // The callers divide the sheet by dx and dy, so a model that is a single horizontal or
    // vertical line is refused.
    return NUM_Differ(*dx, 0.0, 1e-6) && NUM_Differ(*dy, 0.0, 1e-6);
}

// The catalogue is read again for each sheet lookup, so without the flag one bad entry would fill
// the log. The flag is shared by all kinds of damage.
void LogDamage(const std::string& path, const std::string& what) {
    if (gDamageLogged)
        return;
    gDamageLogged = true;
    kLog.Warning("\"" + path + "\": " + what + "; the rest of the lists is used.");
}

}  // namespace

int16_t DrawSize_GetPageCount(int32_t* pagesDown, int32_t* pagesAcross, double* pageHeight, double* pageWidth,
                              double width, double height, double overlap, double scale) {
    const PageSetup* page = Current();
    if (page == nullptr)
        return 0;
    return CountPages(*page, pagesDown, pagesAcross, pageHeight, pageWidth, width, height, overlap, scale);
}

void DrawSize_UpdateAutoSize(PageSetup& record) {
    if (DrawSize_InitPrinterMetrics() != 0)
        UpdateAutoSize(record);
}

bool drawsize_AnyDrawingWindow() {
    // Slots can be null, and the index must stay below both the count and the table's fixed size.
    for (int16_t i = 0; i < gWindows.count && i < WIN_MAX_WINDOWS; ++i) {
        const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (record != nullptr && record->IsDrawingWindow())
            return true;
    }
    return false;
}

void DrawSize_RefreshAllWindows() {
    if (DrawSize_InitPrinterMetrics() == 0)
        return;
    bool showsPages = false;
    for (int16_t i = 0; i < gWindows.count && i < WIN_MAX_WINDOWS; ++i) {
        TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (record == nullptr || !record->IsDrawingWindow())
            continue;
        // Calls the local helper, not DrawSize_UpdateAutoSize, which would query the printer again
        // for each window.
        UpdateAutoSize(record->pageSetup);
        showsPages = showsPages || record->pageSetup.layoutFlags[DRAWSIZE_SHOW_PAGES] != 0;
    }
    // The redraw waits until the loop is done, so no window is painted while others still hold old
    // sizes.
    if (showsPages)
        win_RedrawAllWindows(1);
}

int16_t DrawSize_FitScale(double* scale, Pt3D* origin, double width, double height, const Pt3D& min,
                          const Pt3D& max) {
    SheetOrCurrent(&width, &height);
    Pt3D lo;
    double dx = 0.0;
    double dy = 0.0;
    if (!EnlargedBox(min, max, &lo, &dx, &dy))
        return 0;
    const double sx = width / dx;
    const double sy = height / dy;
    // The smaller ratio lets both sides fit. A 10 x 8 sheet and an enlarged box of 104 x 52 give
    // 0.0962 and 0.1538, so 0.0962 is used.
    const double fit = sx >= sy ? sy : sx;
    if (!(fit > 0.0) || !std::isfinite(fit))
        return 0;
    *scale = fit;
    if (sx >= sy) {
        // The side that set the scale starts at the box's edge, and the other shares its spare
        // length equally. In the example above the sheet is 83.2 units high, so the origin lies
        // 15.6 below the box. The origin's z is left alone.
        origin->x = lo.x - (width / fit - dx) / 2.0;
        origin->y = lo.y;
    } else {
        origin->x = lo.x;
        origin->y = lo.y - (height / fit - dy) / 2.0;
    }
    return 1;
}

int16_t DrawSize_FitScaleToModel(double* scale, Pt3D* origin) {
    const PageSetup* page = Current();
    if (page == nullptr)
        return 0;
    Pt3D min;
    Pt3D max;
    const int16_t mode = page->layoutFlags[DRAWSIZE_SELECTED_ONLY] != 0 ? EXTENTS_MARKED_VIEW : EXTENTS_VIEW;
    entlist_GetExtents(mode, &min.x, &min.y, &min.z, &max.x, &max.y, &max.z, 0);
    return DrawSize_FitScale(scale, origin, page->GetWidth(true), page->GetHeight(true), min, max);
}

int16_t DrawSize_CenterOnSheet(Pt3D* origin, double scale, double width, double height, const Pt3D& min,
                               const Pt3D& max) {
    SheetOrCurrent(&width, &height);
    Pt3D lo;
    double dx = 0.0;
    double dy = 0.0;
    if (!(scale > 0.0) || !EnlargedBox(min, max, &lo, &dx, &dy))
        return 0;
    // Unlike fitting, both sides are centred, and the spare length may be negative when the box is
    // larger than the sheet. A 10 inch sheet at 0.05 spans 200 units; for a box from -2 to 102 the
    // origin is -50, and both middles fall on 50.
    origin->x = lo.x - (width / scale - dx) / 2.0;
    origin->y = lo.y - (height / scale - dy) / 2.0;
    return 1;
}

std::string drawsize_IniPath() {
    return gIniPath.empty() ? FILE_GetFilePath(FOLDERID_ENVIRON, kDrawSizeFile) : gIniPath;
}

void drawsize_SetIniPath(const std::string& path) {
    gIniPath = path;
    // A different file may log its own first damage.
    gDamageLogged = false;
}

bool drawsize_MetricUnit() {
    return UNIT_IsMetric(UNIT_GetDocumentUnit());
}

std::vector<DrawSizeSheet> DrawSize_ReadSheets(bool metric) {
    const std::string path = drawsize_IniPath();
    IniFile ini(path, false);
    // Damage does not stop the reading; the entries that can still be found are returned.
    if (!ini.IsIntact())
        LogDamage(path, "the file could not be read whole");
    const char* list = metric ? kMetricSheets : kEnglishSheets;
    std::list<std::string> names;
    ini.GetEntryNames(list, names);
    std::vector<DrawSizeSheet> sheets;
    const double toInches = metric ? 1.0 / kMmPerInch : 1.0;
    for (const std::string& name : names) {
        DrawSizeSheet sheet;
        sheet.name = name;
        // A name serves twice: as an entry of the list, whose value is the code, and as a section
        // of its own holding the size.
        sheet.code = ini.GetShort(list, name.c_str(), 1);
        sheet.width = ini.GetDFLOAT(name.c_str(), "Width", 0.0) * toInches;
        sheet.height = ini.GetDFLOAT(name.c_str(), "Height", 0.0) * toInches;
        // A missing section reads as 0 and is dropped here, so callers may divide by the sides.
        if (!(sheet.width > 0.0) || !(sheet.height > 0.0)) {
            LogDamage(path, "the sheet \"" + name + "\" has no size");
            continue;
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

std::vector<DrawSizeScale> DrawSize_ReadScales() {
    IniFile ini(drawsize_IniPath(), false);
    std::list<std::string> names;
    ini.GetEntryNames(kScales, names);
    std::vector<DrawSizeScale> scales;
    for (const std::string& name : names)
        scales.push_back({name, ini.GetDFLOAT(kScales, name.c_str(), 1.0)});
    return scales;
}

int16_t DrawSize_FindSheetName(double width, double height, char* name, std::size_t capacity) {
    for (const DrawSizeSheet& sheet : DrawSize_ReadSheets(drawsize_MetricUnit())) {
        // Metric sides come from a division by 25.4 and rarely equal a typed value exactly. Width
        // and height are not exchanged, so a turned sheet does not match.
        if (std::abs(sheet.width - width) >= 0.001 || std::abs(sheet.height - height) >= 0.001)
            continue;
        if (name != nullptr && capacity > 0) {
            // Longer names are cut to leave room for the terminator: with a capacity of 5,
            // "Letter" becomes "Lett".
            const std::size_t n = std::min(sheet.name.size(), capacity - 1);
            std::memcpy(name, sheet.name.data(), n);
            name[n] = '\0';
        }
        return 1;
    }
    return 0;
}

int32_t DrawSize_FindScaleIndex(double scale) {
    const std::vector<DrawSizeScale> scales = DrawSize_ReadScales();
    // The position counts from 1 because 0 means no match; it follows the order
    // DrawSize_ReadScales returns.
    for (std::size_t i = 0; i < scales.size(); ++i)
        if (std::abs(scales[i].value - scale) < 0.0001)
            return static_cast<int32_t>(i) + 1;
    return 0;
}
