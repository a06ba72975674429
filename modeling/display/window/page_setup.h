// The printed sheet and the PDF export options of a drawing window's
// document: PageSetup with its PageFlags, and PdfOpts.
//
// A sheet width or height that is not above 0 follows the printer: its
// magnitude is the printable size last taken from the printer. A new window's
// page setup starts that way, from the default printer's printable page at
// scale 1 and margin 0; without a printer the metrics are missing and the page
// is 8 x 10.5 inches. Asking the printer loads the print system and queries
// the print server, so a new window's page setup asks only when its sheet is
// first read (FollowPrinter), for the printer's orientation at the time it was
// made: the same sheet as asking at once.
//
// Both records travel in the native document; their file records are here,
// the section handlers that read and write them for the current window are in
// window_records.h.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/math/pt3d.h"

// The answers of the records' readers and writers.
inline constexpr int16_t PAGE_RECORD_READ = 101;
inline constexpr int16_t PAGE_RECORD_SKIPPED = 100;
// The page when no printer gives its printable size, in inches.
inline constexpr double PAGE_DEFAULT_WIDTH = 8.0;
inline constexpr double PAGE_DEFAULT_HEIGHT = 10.5;

// Five switches saved with the page setup; nothing else reads them.
struct PageFlags {
    std::array<int16_t, 5> flags{1, 1, 1, 1, 1};
    bool operator==(const PageFlags&) const = default;
};

class PageSetup {
  public:
    PageSetup() = default;

    // Both sides follow the printer: the default printer's printable page (in the
    // printer's present orientation), asked when the sheet is first read.
    void FollowPrinter();

    // The stored value, or its magnitude when asked.
    double GetWidth(bool magnitude) const {
        TakePrinterSize();
        return magnitude && width_ < 0 ? -width_ : width_;
    }
    double GetHeight(bool magnitude) const {
        TakePrinterSize();
        return magnitude && height_ < 0 ? -height_ : height_;
    }
    // Stored unchanged (a value not above 0 follows the printer).
    void SetWidth(double value) {
        TakePrinterSize();
        width_ = value;
    }
    void SetHeight(double value) {
        TakePrinterSize();
        height_ = value;
    }
    bool IsWidthAutomatic() const { return pendingPrinter_ || width_ <= 0.0; }
    bool IsHeightAutomatic() const { return pendingPrinter_ || height_ <= 0.0; }
    double GetScale() const { return scale_; }
    void SetScale(double value) { scale_ = value; }
    // The sheet in drawing units at a scale (the stored one when scale <= 0):
    // |height| / scale and |width| / scale; answers the scale used.
    double GetSheetSize(double* height, double* width, double scale) const;
    // Stores the flag and sets the printer's orientation to match.
    void SetLandscape(int16_t value);
    int16_t IsLandscape() const { return landscape_; }

    // The document record: 101 written / read; nothing is written for save
    // versions 0 and 1; a record of another version (or PageFlags of another
    // version) reads as 100 and leaves the page setup unchanged.
    int16_t Write(FILE* stream, signed char mode, int16_t saveVersion) const;
    int16_t Read(FILE* stream, signed char mode);

    bool operator==(const PageSetup& other) const;

    Pt3D origin;
    int32_t layoutNumber = 0;
    double layoutFactor = 1.0;
    std::array<int16_t, 4> layoutFlags{0, 1, 0, 0};
    double margin = 0.0;
    PageFlags printFlags;

  private:
    // Takes the printer's printable page into both sides when FollowPrinter left
    // it to be asked.
    void TakePrinterSize() const {
        if (pendingPrinter_)
            AskPrinter();
    }
    void AskPrinter() const;

    int16_t landscape_ = 0;
    // The sides as last taken from the printer, or as set; while the printer is
    // still to be asked, both are the defaults.
    mutable double width_ = -PAGE_DEFAULT_WIDTH;
    mutable double height_ = -PAGE_DEFAULT_HEIGHT;
    double scale_ = 1.0;
    // FollowPrinter's question, not asked yet, and the printer orientation then.
    mutable bool pendingPrinter_ = false;
    int16_t pendingLandscape_ = 0;
};

// The PDF export options kept with a document.
struct PdfOpts {
    // For each PDF page, the layer ids drawn on it.
    std::vector<IdSet> pageLayerMaps;
    std::vector<PdfPageSetup> pages;
    // 0 points, 1 inches, 2 millimetres; -1 not chosen yet.
    int32_t units = -1;
};

// The printable page of the default printer in inches at scale 1 and margin 0,
// portrait or landscape as the printer's orientation is; false (and 8 x 10.5)
// when there is no printer to ask.
bool page_PrintableSize(double* width, double* height);
// The same for the orientation given (1 landscape).
bool page_PrintableSizeFor(int16_t landscape, double* width, double* height);
// The printer's orientation as the page setups set it (1 landscape).
int16_t page_PrinterLandscape();
void page_SetPrinterLandscape(int16_t landscape);
