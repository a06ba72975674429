// Print jobs, pages and window pictures (see print_job.h).
#include "modeling/printing/print_job.h"

#include <QPainter>
#include <cstdio>

#include "modeling/appstate/appsettings.h"
#include "modeling/files/doc_model.h"
#include "modeling/printing/dib.h"
#include "modeling/printing/print_setup.h"
#include "modeling/printing/print_system.h"
#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winpaint.h"

namespace {

bool HasDevice(const PrintJob* job) {
    return job != nullptr && job->device != nullptr;
}

// The window of a table index: the given one when it exists, else the current
// drawing window's.
HWND WindowOf(int16_t index) {
    if (HWND window = index >= 0 ? win_TableWindow(index) : nullptr)
        return window;
    return globals != nullptr && globals->CurDrawWindow >= 0 ? win_TableWindow(globals->CurDrawWindow)
                                                             : nullptr;
}

void PrintWindowMessage(const char* text) {
    MessageBox(win_FrameWindow(), text, "Print Window", MB_OK);
}

}  // namespace

PrintJob::PrintJob() = default;
PrintJob::~PrintJob() = default;

std::string print_ProductName() {
    return APP_PRODUCT_NAME;
}

std::unique_ptr<PrintDevice> print_CreatePrinterDC() {
    print_NeedDefaultPrinter();
    if (!gPrinterKnown)
        print_InitDefaultPrinter(true);
    if (!gPrintSetup.devNames || !gPrintSetup.devMode)
        return nullptr;
    return print_System().OpenDevice(gPrintSetup);
}

PrintJob* print_CreateContext(const char* documentName) {
    auto* job = new (std::nothrow) PrintJob();
    if (job == nullptr)
        return nullptr;
    std::string name = documentName != nullptr ? documentName : "";
    if (name.empty()) {
        const DocModel* document = DOC_CurrentDocument();
        name = print_ProductName() + " (" + (document != nullptr ? document->spec.name : std::string()) + ")";
    }
    job->device = print_CreatePrinterDC();
    if (!job->device)
        return job;
    if (name[0] == '@') {
        job->documentId = -1;
    } else {
        job->documentId = job->device->StartDocument(name);
        if (job->documentId < 0) {
            const std::string reason = job->device->LastError();
            MessageBox(nullptr, reason.c_str(), "Printing Error", MB_OK);
            print_EndDocument(job, false);
            return nullptr;
        }
    }
    if (globals != nullptr)
        print_ComputeScale(job, &globals->PrintScale, -1);
    const bool numbered = (gPrintSetup.flags & PD_PAGENUMS) != 0;
    job->firstPage = numbered ? static_cast<int16_t>(gPrintSetup.fromPage) : 1;
    job->lastPage = numbered ? static_cast<int16_t>(gPrintSetup.toPage) : PRINT_ALL_PAGES_LAST;
    return job;
}

bool print_ComputeScale(const PrintJob* job, float* scale, int16_t windowIndex) {
    if (!HasDevice(job) || scale == nullptr)
        return false;
    if (WindowOf(windowIndex) == nullptr)
        return false;
    // Drawing windows show 96 pixels to the inch.
    *scale = static_cast<float>(job->device->DpiX()) / static_cast<float>(qwin_LogPixelsY());
    return true;
}

bool print_GetResolution(const PrintJob* job, int16_t* x, int16_t* y) {
    if (!HasDevice(job))
        return false;
    if (x != nullptr)
        *x = static_cast<int16_t>(job->device->DpiX());
    if (y != nullptr)
        *y = static_cast<int16_t>(job->device->DpiY());
    return true;
}

bool print_GetPaperRect(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left, int32_t* right) {
    if (!HasDevice(job))
        return false;
    const QRect paper = job->device->PaperRect();
    *top = paper.top();
    *bottom = paper.top() + paper.height() - 1;
    *left = paper.left();
    *right = paper.left() + paper.width() - 1;
    return true;
}

bool print_GetPrintableRect(const PrintJob* job, int32_t* top, int32_t* bottom, int32_t* left,
                            int32_t* right) {
    if (!HasDevice(job))
        return false;
    const QSize size = job->device->PrintableSize();
    *top = 0;
    *bottom = size.height() - 1;
    *left = 0;
    *right = size.width() - 1;
    return true;
}

bool print_IsPageInRange(const PrintJob* job, int16_t page) {
    return HasDevice(job) && job->firstPage <= page && page <= job->lastPage;
}

bool print_StartPage(PrintJob* job) {
    if (!HasDevice(job) || job->documentId < 0)
        return false;
    if (job->pageOpen != 0 && !print_EndPage(job, 0))
        return false;
    if (!job->device->StartPage())
        return false;
    const QSize size = job->device->PrintableSize();
    job->page = QImage(size, QImage::Format_ARGB32);
    if (job->page.isNull())
        return false;
    job->page.fill(0xFFFFFFFFu);
    if (!job->pageDC)
        job->pageDC = std::make_unique<Win2dImageDC>(&job->page);
    job->pageOpen = 1;
    job->savedContext = win2d_SetCurrentDC(job->pageDC.get());
    return true;
}

bool print_EndPage(PrintJob* job, int16_t /*ignored*/) {
    if (!HasDevice(job) || job->pageOpen == 0)
        return false;
    if (!job->device->EndPage(job->page))
        return false;
    job->pageOpen = 0;
    win2d_SetCurrentDC(job->savedContext);
    job->savedContext = nullptr;
    // The page's picture is large; it is made anew for the next page.
    job->page = QImage();
    return true;
}

bool print_EndDocument(PrintJob*& job, bool ok) {
    if (job == nullptr)
        return false;
    if (job->device != nullptr && job->documentId >= 0) {
        print_EndPage(job, 0);
        if (ok)
            job->device->EndDocument();
        else
            job->device->AbortDocument();
    }
    // A page that could not be ended still gives the port back.
    if (job->pageOpen != 0)
        win2d_SetCurrentDC(job->savedContext);
    delete job;
    job = nullptr;
    return true;
}

bool print_CanStretch(PrintJob* const& job) {
    return HasDevice(job) && job->device->CanStretch();
}

bool print_BandFits(int32_t width, int32_t height) {
    return int64_t{width} * height * 32 <= PRINT_BAND_BYTES_MAX;
}

bool print_WindowImage(PrintJob* const& job, int32_t px, int32_t py, int32_t pw, int32_t ph, int16_t window,
                       int32_t wx, int32_t wy, int32_t ww, int32_t wh) {
    if (!HasDevice(job))
        return false;
    const QImage picture = dib_FromWindowRect(win_TableWindow(window), RECT{wx, wy, wx + ww, wy + wh});
    if (picture.isNull())
        return false;
    dib_Print(job->pageDC.get(), &picture, RECT{px, py, px + pw, py + ph});
    return true;
}

bool print_WindowBand(PrintJob* const& job, int32_t px, int32_t py, int32_t pw, int32_t ph, int16_t window,
                      int32_t wx, int32_t wy, int32_t ww, int32_t wh) {
    if (!HasDevice(job))
        return false;
    bool status = true;
    if (!print_BandFits(pw, ph)) {
        status = false;
        char text[96];
        std::snprintf(text, sizeof text, "Memory bitmap cannot exceed 16MB (%d MB",
                      static_cast<int>(int64_t{pw} * ph * 32 / 1048576));
        PrintWindowMessage(text);
    }
    // The window's rows are stretched to the band's size on the screen side
    // and copied to the page unscaled.
    const QImage* image = qwin_WindowImage(win_TableWindow(window));
    if (image == nullptr || image->isNull() || pw <= 0 || ph <= 0) {
        MessageBox(win_FrameWindow(), "The window's picture cannot be read.", "Print Window", MB_OK);
        return false;
    }
    const QImage band =
        image->copy(wx, wy, ww, wh).scaled(pw, ph, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (band.isNull() || job->pageDC == nullptr || job->pageOpen == 0 || !job->pageDC->CanDraw()) {
        MessageBox(win_FrameWindow(), "The page cannot take the window's picture.", "PrintWindow:", MB_OK);
        return false;
    }
    {
        QPainter painter(win2d_DCImage(*job->pageDC));
        painter.drawImage(QPoint(px, py), band);
    }
    job->pageDC->Changed(RECT{px, py, px + pw, py + ph});
    return status;
}
