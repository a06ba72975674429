// The printer's page metrics: one program-wide record of the current
// printer's resolution, paper and printable area, read from the print system,
// and the page sizes and margins derived from it.
//
// The metrics come from a source: the installed one asks the print system to
// open a device for the program's printer (no print job is started) and reads
// its resolution and rectangles. Without a printer a virtual page stands in:
// the locale's paper (Letter where the locale measures in inches, A4
// elsewhere) at 600 dpi with a quarter-inch unprintable border, so sheets,
// page counts and the print layout work on machines without print queues.
// Tests install sources of their own.
//
// Lengths are in inches; a scale is paper length per model length.
#pragma once

#include <cstdint>

struct PrintSetup;
class PrintDevice;

struct PrinterRect {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
};

// Device pixels; both rectangles relative to the printable area's top-left
// corner. A dpi of 0 means no printer has been read.
struct PrinterMetrics {
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    PrinterRect PaperRect;
    PrinterRect PrintableRect;
    // The orientation the metrics were read in (1 landscape).
    int16_t landscape = 0;
};

class PrinterMetricsSource {
  public:
    virtual ~PrinterMetricsSource() = default;
    // The current printer's metrics; false (out untouched) when none can be read.
    virtual bool Read(PrinterMetrics* out) = 0;
};

// The program-wide record (zero until first read).
PrinterMetrics& drawsize_Metrics();
// The installed source; null restores the print system's.
void drawsize_SetMetricsSource(PrinterMetricsSource* source);
// Metrics read from an opened device.
void print_MetricsOfDevice(const PrintDevice& device, PrinterMetrics* out);
// A device opened for the setup's printer through the print system, read and
// closed; false when no device opens or it has no resolution.
bool print_ReadMetrics(const PrintSetup& setup, PrinterMetrics* out);
// The virtual page of the locale's paper in an orientation.
PrinterMetrics print_VirtualPageMetrics(int16_t landscape);

// Whether drawing views take the printer's resolution (its DpiX) instead of
// the 150 pixels per inch they print at otherwise; off at start.
int16_t drawsize_UsePrinterResolution();
void drawsize_SetUsePrinterResolution(int16_t on);

// Reads the source into the record: 1 when it answered, else 0 and the record
// keeps its values.
int16_t DrawSize_InitPrinterMetrics();
// One printable page less the overlap, divided by the scale (overlap < 0: the
// current record's, or 0; scale <= 0: the current record's, or 1). 1 when
// both results are > 0; the outputs are written when the scale and dpi allow.
int16_t DrawSize_GetPrintableSize(double* height, double* width, double overlap, double scale);
// The paper divided by the scale (scale <= 0 as above); the same success rule.
int16_t DrawSize_GetPaperSize(double* height, double* width, double scale);
// The unprintable margins divided by the scale; 0, nothing written, when the
// scale is not > 0 or there is no resolution.
int16_t DrawSize_GetPaperMargins(double* top, double* left, double* bottom, double* right, double scale);

// Makes the page setups' printable page answer from these metrics (read once
// when still empty), so the sheet of a new window, the page tiling and the
// print layout agree on one page.
void drawsize_InstallPageHook();
