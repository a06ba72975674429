// The printer's page metrics (see printer_metrics.h).
#include "modeling/printing/pagelayout/printer_metrics.h"

#include <QLocale>
#include <QPageSize>
#include <cmath>
#include <memory>
#include <utility>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/page_printable.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/printing/print_setup.h"
#include "modeling/printing/print_system.h"

namespace {

// Keeps one record of printer pixels and answers page sizes and margins from it in inches or model
// units. DrawSize_InitPrinterMetrics fills the record from the installed source, or from the print
// system when none is installed. The size and margin functions read it on first need through
// NeedMetrics and afterwards reuse it, so a printer change shows only after another call of
// DrawSize_InitPrinterMetrics. The page hook answers from the same record, turning the page when
// another orientation is asked for.
constexpr int32_t kVirtualDpi = 600;
constexpr double kVirtualBorder = 0.25;

PrinterMetrics gMetrics;
int16_t gUsePrinterResolution = 0;
// Not owned: an installed source must live until it is replaced or reset with null.
PrinterMetricsSource* gSource = nullptr;

// The program's printer through the print system, or the virtual page.
class PrintSystemMetrics : public PrinterMetricsSource {
  public:
    bool Read(PrinterMetrics* out) override {
        print_NeedDefaultPrinter();
        // On failure print_ReadMetrics leaves the output alone, and the virtual page then fills it
        // whole. This source therefore always answers.
        if (gPrinterKnown && print_ReadMetrics(gPrintSetup, out)) {
            // print_MetricsOfDevice does not set the orientation, so it is added here.
            out->landscape = print_IsLandscape() ? 1 : 0;
            return true;
        }
        *out = print_VirtualPageMetrics(page_PrinterLandscape());
        return true;
    }
};

PrinterMetricsSource& Source() {
    static PrintSystemMetrics system;
    return gSource != nullptr ? *gSource : system;
}

double CurrentOverlap() {
    const PageSetup* page = globals != nullptr ? globals->CurrentPageSetup : nullptr;
    return page != nullptr ? page->margin : 0.0;
}

double CurrentScale() {
    const PageSetup* page = globals != nullptr ? globals->CurrentPageSetup : nullptr;
    return page != nullptr ? page->GetScale() : 1.0;
}

bool HasResolution(const PrinterMetrics& m) {
    return m.DpiX != 0 && m.DpiY != 0;
}

double Span(int32_t low, int32_t high, int32_t dpi) {
    // Both edges belong to the span, hence the 1: pixels 0 to 4799 at 600 dpi are 8 inches. The
    // subtraction is done in double so that it cannot overflow.
    return (static_cast<double>(high) - low + 1.0) / dpi;
}

// The record, read from the printer when nothing has read it yet.
bool NeedMetrics() {
    // The result of the read is not needed, because the resolution tested next tells whether the
    // record is usable.
    if (!HasResolution(gMetrics))
        DrawSize_InitPrinterMetrics();
    return HasResolution(gMetrics);
}

bool PrintableFromMetrics(int16_t landscape, double* width, double* height) {
    NeedMetrics();
    double w = 0.0;
    double h = 0.0;
    if (DrawSize_GetPrintableSize(&h, &w, 0.0, 1.0) == 0)
        return false;
    // The sides are exchanged only when the wanted orientation differs from the one the metrics
    // were read in. A portrait record of 8 x 10.5 answers a landscape request with 10.5 x 8.
    const bool turned = (landscape != 0) != (gMetrics.landscape != 0);
    if (width != nullptr)
        *width = turned ? h : w;
    if (height != nullptr)
        *height = turned ? w : h;
    return true;
}

}  // namespace

PrinterMetrics& drawsize_Metrics() {
    return gMetrics;
}

void drawsize_SetMetricsSource(PrinterMetricsSource* source) {
    // Nothing is read here; the record keeps the previous source's values until the next
    // DrawSize_InitPrinterMetrics.
    gSource = source;
}

void print_MetricsOfDevice(const PrintDevice& device, PrinterMetrics* out) {
    const QSize printable = device.PrintableSize();
    const QRect paper = device.PaperRect();
    out->DpiX = device.DpiX();
    out->DpiY = device.DpiY();
    // The last pixel is size minus 1, matching QRect, whose bottom and right are also the last
    // pixels inside. Span relies on this for both rectangles.
    out->PrintableRect = PrinterRect{0, printable.height() - 1, 0, printable.width() - 1};
    out->PaperRect = PrinterRect{paper.top(), paper.bottom(), paper.left(), paper.right()};
}

bool print_ReadMetrics(const PrintSetup& setup, PrinterMetrics* out) {
    std::unique_ptr<PrintDevice> device = print_System().OpenDevice(setup);
    // The resolution is checked before anything is written, since later sizes are divided by it.
    if (device == nullptr || device->DpiX() <= 0 || device->DpiY() <= 0)
        return false;
    print_MetricsOfDevice(*device, out);
    return true;
}

PrinterMetrics print_VirtualPageMetrics(int16_t landscape) {
    // Only the US system selects Letter; the UK imperial system gets A4.
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    const QSizeF size = QPageSize(inches ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Inch);
    double width = size.width();
    double height = size.height();
    if (landscape != 0)
        std::swap(width, height);
    const auto pixels = [](double length) { return static_cast<int32_t>(std::lround(length * kVirtualDpi)); };
    const int32_t border = pixels(kVirtualBorder);
    PrinterMetrics m;
    m.DpiX = kVirtualDpi;
    m.DpiY = kVirtualDpi;
    m.landscape = landscape != 0 ? 1 : 0;
    // Letter upright is 5100 x 6600 pixels with a border of 150. The printable area is then 0 to
    // 4799 by 0 to 6299, or 8 x 10.5 inches, and the paper runs from -150 to 4949 by -150 to 6449.
    m.PrintableRect = PrinterRect{0, pixels(height) - 2 * border - 1, 0, pixels(width) - 2 * border - 1};
    m.PaperRect = PrinterRect{-border, pixels(height) - border - 1, -border, pixels(width) - border - 1};
    return m;
}

int16_t drawsize_UsePrinterResolution() {
    return gUsePrinterResolution;
}

void drawsize_SetUsePrinterResolution(int16_t on) {
    gUsePrinterResolution = on != 0 ? 1 : 0;
}

int16_t DrawSize_InitPrinterMetrics() {
    // The source works on a copy, so a failed read cannot leave the record half changed.
    PrinterMetrics read = gMetrics;
    if (!Source().Read(&read))
        return 0;
    gMetrics = read;
    return 1;
}

int16_t DrawSize_GetPrintableSize(double* height, double* width, double overlap, double scale) {
    if (overlap < 0.0)
        overlap = CurrentOverlap();
    if (scale <= 0.0)
        scale = CurrentScale();
    if (!(scale > 0.0) || !NeedMetrics())
        return 0;
    const PrinterRect& r = gMetrics.PrintableRect;
    // The overlap is paper length and comes off before the scale is applied: (8 - 0.5) / 0.25
    // gives 30 model units.
    const double h = (Span(r.top, r.bottom, gMetrics.DpiY) - overlap) / scale;
    const double w = (Span(r.left, r.right, gMetrics.DpiX) - overlap) / scale;
    if (height != nullptr)
        *height = h;
    if (width != nullptr)
        *width = w;
    // The outputs are already written at this point, so an overlap larger than the page returns 0
    // with sizes that are not positive.
    return h > 0.0 && w > 0.0 ? 1 : 0;
}

int16_t DrawSize_GetPaperSize(double* height, double* width, double scale) {
    if (scale <= 0.0)
        scale = CurrentScale();
    if (!(scale > 0.0) || !NeedMetrics())
        return 0;
    const PrinterRect& r = gMetrics.PaperRect;
    const double h = Span(r.top, r.bottom, gMetrics.DpiY) / scale;
    const double w = Span(r.left, r.right, gMetrics.DpiX) / scale;
    if (height != nullptr)
        *height = h;
    if (width != nullptr)
        *width = w;
    return h > 0.0 && w > 0.0 ? 1 : 0;
}

int16_t DrawSize_GetPaperMargins(double* top, double* left, double* bottom, double* right, double scale) {
    if (scale <= 0.0)
        scale = CurrentScale();
    if (!(scale > 0.0) || !NeedMetrics())
        return 0;
    const PrinterRect& p = gMetrics.PrintableRect;
    const PrinterRect& paper = gMetrics.PaperRect;
    const auto gap = [scale](int32_t a, int32_t b, int32_t dpi) {
        // Paper edges lie outside the printable ones, so the sign differs from side to side and
        // abs removes it. A gap of 150 pixels at 600 dpi is 0.25 inch, or 0.5 at scale 0.5.
        return std::abs(static_cast<double>(a) - b) / dpi / scale;
    };
    if (top != nullptr)
        *top = gap(p.top, paper.top, gMetrics.DpiY);
    if (bottom != nullptr)
        *bottom = gap(p.bottom, paper.bottom, gMetrics.DpiY);
    if (left != nullptr)
        *left = gap(p.left, paper.left, gMetrics.DpiX);
    if (right != nullptr)
        *right = gap(p.right, paper.right, gMetrics.DpiX);
    return 1;
}

void drawsize_InstallPageHook() {
    page_SetPrintableSizeHook(&PrintableFromMetrics);
}
