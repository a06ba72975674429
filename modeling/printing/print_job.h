// Print jobs: opening and closing a document on the printer, its pages, the
// printer's resolution and rectangles, the print scale, and the screen image
// of a window put on a page.
//
// A job owns the printer's device. While a page is open, the page's picture
// (the printable area at the printer's resolution, white at the start) is the
// 2D drawing layer's current port, so the ordinary drawing code draws on
// paper; ending the page hands the picture to the device and gives the port
// back. A job opened with a name beginning with "@" only measures the
// printer: it answers the resolution and rectangles but starts no pages.
//
// Calling order: print_CreateContext, the queries, then per page
// print_StartPage, drawing, print_EndPage, and finally print_EndDocument
// (job, true); a failed page closes with print_EndDocument (job, false),
// which abandons the document. Every operation answers false and does
// nothing for a null job or a job without a device; print_EndDocument frees
// every job and sets the caller's pointer to null.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/wintypes.h"

class PrintDevice;
class Win2dDC;

// The first and last page of a job printed without page numbers.
inline constexpr int16_t PRINT_ALL_PAGES_LAST = 32000;
// The largest picture print_WindowBand puts on a page: width x height x 32.
inline constexpr int64_t PRINT_BAND_BYTES_MAX = 16777216;

struct PrintJob {
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The printer ("device context"); null when none could be opened.
    std::unique_ptr<PrintDevice> device;
    // The open page's picture and the drawing context on it.
    QImage page;
    std::unique_ptr<Win2dDC> pageDC;
    // The port before the open page started; restored when it ends.
    Win2dDC* savedContext = nullptr;
    // The document's id; -1 for a measuring job; negative: no document open.
    int32_t documentId = -1;
    int16_t pageOpen = 0;
    int16_t firstPage = 1;
    int16_t lastPage = PRINT_ALL_PAGES_LAST;
};

// Opens a job on the printer of the program's PrintSetup (null or empty
// name: "<product> (<document>)"). A job whose document cannot be started
// shows "Printing Error" with the printer's reason and answers null; without a
// printer the answer is a job without a device.
PrintJob* print_CreateContext(const char* documentName);
// The printer of the program's PrintSetup (the default printer is read first
// when none is known); null when none.
std::unique_ptr<PrintDevice> print_CreatePrinterDC();
// Printer pixels per inch over the screen pixels per inch of the window
// (index, else the current drawing window); false without a window.
bool print_ComputeScale(const PrintJob* job, float* scale, int16_t windowIndex);
bool print_GetResolution(const PrintJob* job, int16_t* x, int16_t* y);
// The whole sheet and the printable area, in the printable area's pixels
// (outputs in the order top, bottom, left, right).
bool print_GetPaperRect(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left, int32_t* right);
bool print_GetPrintableRect(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left,
                            int32_t* right);
// The job has a device and first page <= page <= last page.
bool print_IsPageInRange(const PrintJob* job, int16_t page);
bool print_StartPage(PrintJob* job);
bool print_EndPage(PrintJob* job, int16_t ignored);
// Ends the open page and completes (ok) or abandons the document, frees the
// job and sets job to null; false for a null job.
bool print_EndDocument(PrintJob*& job, bool ok);
bool print_CanStretch(PrintJob* const& job);
// The window's image, client rectangle (wx, wy, ww, wh), onto the open page's
// rectangle (px, py, pw, ph): captured from the window's backing picture and
// stretched onto the page (print_WindowImage), or stretched first on the
// screen side and copied unscaled (print_WindowBand, which refuses pictures
// over PRINT_BAND_BYTES_MAX with a message but still tries the copy).
bool print_WindowImage(PrintJob* const& job, int32_t px, int32_t py, int32_t pw, int32_t ph, int16_t window,
                       int32_t wx, int32_t wy, int32_t ww, int32_t wh);
bool print_WindowBand(PrintJob* const& job, int32_t px, int32_t py, int32_t pw, int32_t ph, int16_t window,
                      int32_t wx, int32_t wy, int32_t ww, int32_t wh);
// The band check of print_WindowBand: width x height x 32 within the limit.
bool print_BandFits(int32_t width, int32_t height);

// The product name that heads a job's default document name.
std::string print_ProductName();
