// The values of a PDF page set-up and its checks (see pdf_pages.h).
#include "modeling/dialogs/pdfsetup/pdf_pages.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

constexpr short kFilePageSizes = 31;
// Comes to 25.4, so every millimetre conversion in this file rests on this one value.
constexpr double kMillimetresPerInch = 0.0254 * 1000;
constexpr double kPointsPerInch = 72.0;
constexpr double kSmallestSide = 3.0;     // points, excluded
constexpr double kLargestSide = 14400.0;  // points, excluded
constexpr double kNewPageSide = 195.0;
constexpr double kDefaultPaperWidth = 210.0;
constexpr double kDefaultPaperHeight = 297.0;
// A section name longer than this, or one holding control bytes, is not a
// paper size someone wrote: the file is taken as damaged.
constexpr std::size_t kLongestName = 255;

constexpr uint32_t kTextMarginsIntro = 5849;
constexpr uint32_t kTextMarginsPage = 5846;
constexpr uint32_t kTextNoWidth = 5847;
constexpr uint32_t kTextNoHeight = 5848;

double ToPoints(int32_t units) {
    switch (units) {
        case PDFOPT_POINTS:
            return 1.0;
        case PDFOPT_INCHES:
            return kPointsPerInch;
        case PDFOPT_MILLIMETRES:
            return kPointsPerInch / kMillimetresPerInch;
        default:
            LOGGER_Error("Incorrect param, no such Unit", "pdf_pages", __LINE__);
            return 1.0;
    }
}

// The index printed is the page's position in the list, counted from 0. The buffer holds the
// space, the longest 32-bit number with its sign and the terminator.
std::string PageLine(const char* start, int32_t index, const char* end) {
    char number[16];
    std::snprintf(number, sizeof number, " %i", static_cast<int>(index));
    return std::string(start) + number + end;
}

bool LooksWritten(const std::string& name) {
    if (name.size() > kLongestName)
        return false;
    // Read as unsigned, because with a signed char the bytes above 0x7f, as in accented letters,
    // would be negative and refused as control bytes.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// A side read from a section: the default when missing, not a number or not
// above 0.
double ReadSide(IniFile& ini, const std::string& section, const char* key, double fallback) {
    const double value = ini.GetDFLOAT(section.c_str(), key, fallback);
    return std::isfinite(value) && value > 0.0 ? value : fallback;
}

}  // namespace

PdfPageSetup PDFOPT_NewPage() {
    PdfPageSetup page;
    page.values[PDFOPT_WIDTH] = kNewPageSide;
    page.values[PDFOPT_HEIGHT] = kNewPageSide;
    page.flag1 = false;
    // With flag2 set the page follows the drawing, so the size check skips it and the 195 by 195
    // set above is not tested.
    page.flag2 = true;
    page.number = 0;
    return page;
}

// Unknown or equal units give 1.0, which leaves lengths as they are.
double PDFOPT_UnitFactor(int32_t from, int32_t to) {
    const auto known = [](int32_t u) { return u >= PDFOPT_POINTS && u <= PDFOPT_MILLIMETRES; };
    if (!known(from) || !known(to) || from == to)
        return 1.0;
    // Through inches: every factor of the table is one of these quotients.
    const double perInch[3] = {kPointsPerInch, 1.0, kMillimetresPerInch};
    // The unit constants index the table, so they must run 0, 1, 2 in the order points, inches,
    // millimetres. From points to millimetres the factor is 25.4 / 72, which turns 72 points into
    // 25.4.
    return perInch[to] / perInch[from];
}

// Scales sides and margins together, in place. The caller must change its own record of the unit
// along with it, since a second call with the same units would scale the lengths again.
void PDFOPT_ConvertPages(std::vector<PdfPageSetup>* pages, int32_t from, int32_t to) {
    if (pages == nullptr || from == to)
        return;
    const double factor = PDFOPT_UnitFactor(from, to);
    for (PdfPageSetup& page : *pages)
        for (double& length : page.values)
            length *= factor;
}

// Returns true when no page is faulty. The outputs are filled even then: the message holds just
// its heading and the index is -1. Each output pointer may be null.
bool PDFOPT_CheckPageSizes(const std::vector<PdfPageSetup>& pages, int32_t units, std::string* message,
                           int32_t* firstFaulty, bool* widthFaulty) {
    std::string text =
        "Some pages exceed allowed PDF page size (from 0.04167x0.04167 inches, 1.05833x1.05833 millimeters "
        "or 3x3 points to 200x200 inches, 5080x5080 millimeters or 14400x14400 points):\n";
    int32_t first = -1;
    bool width = true;
    const double factor = ToPoints(units);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PdfPageSetup& page = pages[i];
        if (page.flag2)
            continue;
        const double w = page.values[PDFOPT_WIDTH] * factor;
        const double h = page.values[PDFOPT_HEIGHT] * factor;
        bool wide = false;
        // NaN is tested by name because it fails every comparison and would otherwise pass as a
        // good size. Too small is tested first, so a page of 2 by 20000 points gets only the line
        // asking for an increase.
        if (w <= kSmallestSide || h <= kSmallestSide || std::isnan(w) || std::isnan(h)) {
            text += PageLine("Page", static_cast<int32_t>(i), " - increase custom page size\n");
            // Written as a negation so that a NaN width also counts as the faulty side.
            wide = !(w > kSmallestSide);
        } else if (w >= kLargestSide || h >= kLargestSide) {
            text += PageLine("Page", static_cast<int32_t>(i), " - reduce custom page size\n");
            wide = w >= kLargestSide;
        } else {
            continue;
        }
        // Later faulty pages add their lines to the message, but the index and side reported stay
        // those of the first.
        if (first < 0) {
            first = static_cast<int32_t>(i);
            width = wide;
        }
    }
    if (message != nullptr)
        *message = text;
    if (firstFaulty != nullptr)
        *firstFaulty = first;
    if (widthFaulty != nullptr)
        *widthFaulty = width;
    return first < 0;
}

// Lengths are subtracted without conversion, so the drawing's extent must be in the same unit as
// the page values.
bool PDFOPT_CheckMargins(const std::vector<PdfPageSetup>& pages, std::string* message, int32_t* firstFaulty,
                         bool* heightFaulty, double drawingWidth, double drawingHeight) {
    // The heading on a line of its own, so that the first page's line does
    // not run into it.
    std::string text =
        IString_Text(kTextMarginsIntro, "Some pages leave no room inside their margins:") + "\n";
    const std::string pageWord = IString_Text(kTextMarginsPage, "Page");
    const std::string noWidth = IString_Text(kTextNoWidth, "- the printable width is too small");
    const std::string noHeight = IString_Text(kTextNoHeight, "- the printable height is too small");
    const bool haveExtent = drawingWidth > 0.0 && drawingHeight > 0.0;
    int32_t first = -1;
    bool height = false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PdfPageSetup& page = pages[i];
        const double* v = page.values;
        // Needs its own test: a left margin of -10 on a width of 100 leaves 110 and would pass the
        // test for room below.
        const bool negativeSides = v[PDFOPT_LEFT] < 0.0 || v[PDFOPT_RIGHT] < 0.0;
        const bool negativeTopBottom = v[PDFOPT_TOP] < 0.0 || v[PDFOPT_BOTTOM] < 0.0;
        bool widthShort = negativeSides;
        bool heightShort = negativeTopBottom;
        // A page following the drawing has no stored paper: its margins are
        // measured against the drawing when its extent is known.
        if (!page.flag2 || haveExtent) {
            const double w = page.flag2 ? drawingWidth : v[PDFOPT_WIDTH];
            const double h = page.flag2 ? drawingHeight : v[PDFOPT_HEIGHT];
            // No room at all is refused too, as with 210 - 105 - 105 = 0, and the negated
            // comparison also catches NaN.
            widthShort = widthShort || !(w - v[PDFOPT_LEFT] - v[PDFOPT_RIGHT] > 0.0);
            heightShort = heightShort || !(h - v[PDFOPT_TOP] - v[PDFOPT_BOTTOM] > 0.0);
        }
        if (!widthShort && !heightShort)
            continue;
        text += PageLine(pageWord.c_str(), static_cast<int32_t>(i), " ");
        text += (widthShort ? noWidth : noHeight) + "\n";
        if (first < 0) {
            first = static_cast<int32_t>(i);
            // Width wins when both directions fail, matching the text chosen for the page's line.
            height = !widthShort;
        }
    }
    if (message != nullptr)
        *message = text;
    if (firstFaulty != nullptr)
        *firstFaulty = first;
    if (heightFaulty != nullptr)
        *heightFaulty = height;
    return first < 0;
}

std::vector<PdfPaperSize> PDFOPT_ReadPageSizes(const std::string& path) {
    const std::vector<PdfPaperSize> fallback{PdfPaperSize{"A4", kDefaultPaperWidth, kDefaultPaperHeight}};
    std::error_code error;
    // With the error code passed in, a failed file lookup gives the fallback instead of an
    // exception. Nothing is logged here, unlike for a damaged file.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return fallback;
    IniFile ini(path, false);
    std::list<std::string> names;
    if (ini.IsIntact())
        ini.GetSectionNames(names);
    // Asked again after the names are read, so a failure noted during that step counts as well. A
    // single unfit name rejects the whole file.
    bool damaged = !ini.IsIntact();
    for (const std::string& name : names)
        damaged = damaged || !LooksWritten(name);
    if (damaged) {
        LOGGER_Error(("The page sizes file cannot be read: " + FILE_ShownPath(path)).c_str(), "pdf_pages",
                     __LINE__);
        return fallback;
    }
    std::vector<PdfPaperSize> sizes;
    // Each side falls back on its own: a section with width 100 and no height becomes 100 by 297.
    for (const std::string& name : names)
        sizes.push_back({name, ReadSide(ini, name, "width", kDefaultPaperWidth),
                         ReadSide(ini, name, "height", kDefaultPaperHeight)});
    return sizes.empty() ? fallback : sizes;
}

std::string PDFOPT_PageSizesPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, kFilePageSizes);
}

// Paper sizes are in millimetres and are converted to the page's unit: 210 becomes about 8.27 in
// inches. A size without two positive sides changes nothing. The flags and margins are left alone,
// so a page with flag2 set still follows the drawing until the caller clears it.
void PDFOPT_ApplyPaperSize(PdfPageSetup* page, const PdfPaperSize& size, int32_t index, int32_t units) {
    if (page == nullptr || !(size.width > 0.0) || !(size.height > 0.0))
        return;
    const double factor = PDFOPT_UnitFactor(PDFOPT_MILLIMETRES, units);
    page->values[PDFOPT_WIDTH] = size.width * factor;
    page->values[PDFOPT_HEIGHT] = size.height * factor;
    page->number = index;
}
