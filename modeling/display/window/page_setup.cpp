// The page setup, its file record and the printer's printable page (see page_setup.h).
#include "modeling/display/window/page_setup.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinterInfo>

#include "modeling/display/window/page_printable.h"

namespace {

// Program-wide, shared by the page setups of all windows, and held as 0 or 1 by
// page_SetPrinterLandscape.
int16_t g_printerLandscape = 0;
PagePrintableSizeHook g_printableHook = nullptr;

void WriteFlag(FILE* stream, signed char mode, int16_t value) {
    FIO_WriteBool(stream, mode, value != 0);
}

int16_t ReadFlag(FILE* stream, signed char mode) {
    return FIO_ReadBool(stream, mode) ? 1 : 0;
}

}  // namespace

// Only notes the question. The negative sides are placeholders until TakePrinterSize runs, and the
// orientation is captured now, so a later page_SetPrinterLandscape does not change the sheet this
// page setup gets.
void PageSetup::FollowPrinter() {
    width_ = -PAGE_DEFAULT_WIDTH;
    height_ = -PAGE_DEFAULT_HEIGHT;
    pendingPrinter_ = true;
    pendingLandscape_ = page_PrinterLandscape();
}

// Const because getters reach it; it changes only mutable fields. The sides are stored negated to
// keep them marked as following the printer: a printable page of 7.5 x 10 becomes -7.5 and -10,
// and GetWidth(true) gives 7.5 back. With no printer the locals keep 8 x 10.5.
void PageSetup::AskPrinter() const {
    pendingPrinter_ = false;
    double width = PAGE_DEFAULT_WIDTH;
    double height = PAGE_DEFAULT_HEIGHT;
    page_PrintableSizeFor(pendingLandscape_, &width, &height);
    width_ = -width;
    height_ = -height;
}

// Both sides settle their pending printer size first; otherwise placeholder sides would be
// compared with real ones.
bool PageSetup::operator==(const PageSetup& other) const {
    TakePrinterSize();
    other.TakePrinterSize();
    return origin == other.origin && layoutNumber == other.layoutNumber &&
           layoutFactor == other.layoutFactor && layoutFlags == other.layoutFlags && margin == other.margin &&
           printFlags == other.printFlags && landscape_ == other.landscape_ && width_ == other.width_ &&
           height_ == other.height_ && scale_ == other.scale_;
}

// A scale that is not above 0 selects the stored one. Either output may be null. A stored width of
// -8 at scale 0.5 gives a sheet 16 units wide. If the scale used is 0, the answer is 0 and the
// outputs are left alone, which avoids the division.
double PageSetup::GetSheetSize(double* height, double* width, double scale) const {
    const double used = scale <= 0.0 ? scale_ : scale;
    if (used == 0.0)
        return used;
    if (height != nullptr)
        *height = GetHeight(true) / used;
    if (width != nullptr)
        *width = GetWidth(true) / used;
    return used;
}

void PageSetup::SetLandscape(int16_t value) {
    landscape_ = value;
    page_SetPrinterLandscape(value);
}

int16_t PageSetup::Write(FILE* stream, signed char mode, int16_t saveVersion) const {
    if (saveVersion == 0 || saveVersion == 1)
        return PAGE_RECORD_READ;
    // The record stores the raw sides, so a pending question must be answered before they are
    // written or the placeholders would go into the file.
    TakePrinterSize();
    // The record carries two version numbers: this one for the page setup and a second one just
    // before the print flags. Read takes the fields in exactly this order, so the two methods must
    // change together.
    FIO_WriteShort(stream, mode, 1);
    origin.WriteRecord(stream, mode, "Origin");
    FIO_WriteLong(stream, mode, layoutNumber);
    FIO_WriteDouble(stream, mode, layoutFactor);
    for (int16_t flag : layoutFlags)
        WriteFlag(stream, mode, flag);
    FIO_WriteDouble(stream, mode, margin);
    WriteFlag(stream, mode, landscape_);
    FIO_WriteDouble(stream, mode, width_);
    FIO_WriteDouble(stream, mode, height_);
    FIO_WriteDouble(stream, mode, scale_);
    FIO_WriteShort(stream, mode, 1);
    for (int16_t flag : printFlags.flags)
        WriteFlag(stream, mode, flag);
    return PAGE_RECORD_READ;
}

int16_t PageSetup::Read(FILE* stream, signed char mode) {
    if (FIO_ReadShort(stream, mode) != 1 || FIO_Failed(stream))
        return PAGE_RECORD_SKIPPED;
    // Read into a copy: a record that ends early or has flags of another
    // version leaves this page setup as it was.
    PageSetup read = *this;
    read.origin.ReadRecord(stream, mode);
    read.layoutNumber = FIO_ReadLong(stream, mode);
    read.layoutFactor = FIO_ReadDouble(stream, mode);
    for (int16_t& flag : read.layoutFlags)
        flag = ReadFlag(stream, mode);
    read.margin = FIO_ReadDouble(stream, mode);
    read.landscape_ = ReadFlag(stream, mode);
    read.width_ = FIO_ReadDouble(stream, mode);
    read.height_ = FIO_ReadDouble(stream, mode);
    // The copy may have inherited a pending question; left set, the next GetWidth would replace
    // the sides just read with the printer's.
    read.pendingPrinter_ = false;
    read.scale_ = FIO_ReadDouble(stream, mode);
    if (FIO_ReadShort(stream, mode) != 1 || FIO_Failed(stream))
        return PAGE_RECORD_SKIPPED;
    for (int16_t& flag : read.printFlags.flags)
        flag = ReadFlag(stream, mode);
    if (FIO_Failed(stream))
        return PAGE_RECORD_SKIPPED;
    *this = read;
    return PAGE_RECORD_READ;
}

bool page_PrintableSize(double* width, double* height) {
    return page_PrintableSizeFor(g_printerLandscape, width, height);
}

// The outputs may be null, and they are filled on a false answer too.
bool page_PrintableSizeFor(int16_t landscape, double* width, double* height) {
    double w = PAGE_DEFAULT_WIDTH;
    double h = PAGE_DEFAULT_HEIGHT;
    if (g_printableHook != nullptr && g_printableHook(landscape, &w, &h)) {
        if (width != nullptr)
            *width = w;
        if (height != nullptr)
            *height = h;
        return true;
    }
    bool found = false;
    // Without an application object Qt is not asked for a printer, and the default page stays.
    if (QGuiApplication::instance() != nullptr) {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (!printer.isNull()) {
            // With zero margins the paint rectangle is the full page in the given orientation: a
            // Letter default page gives 8.5 x 11 in portrait and 11 x 8.5 in landscape.
            const QPageLayout layout(printer.defaultPageSize(),
                                     landscape != 0 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
            const QRectF page = layout.paintRect(QPageLayout::Inch);
            if (page.width() > 0 && page.height() > 0) {
                w = page.width();
                h = page.height();
                found = true;
            }
        }
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return found;
}

void page_SetPrintableSizeHook(PagePrintableSizeHook hook) {
    g_printableHook = hook;
}

int16_t page_PrinterLandscape() {
    return g_printerLandscape;
}

void page_SetPrinterLandscape(int16_t landscape) {
    g_printerLandscape = landscape != 0 ? 1 : 0;
}
