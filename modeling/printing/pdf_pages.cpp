// PDF files written page by page through Qt's printer device.
#include "modeling/printing/pdf_pages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/printing/pdf_attach.h"
#include "modeling/printing/print_job.h"
#include "modeling/printing/print_system.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winpaint.h"

namespace {

// Message numbers handed to DOC_Text, each with an English wording beside it at the call.
constexpr uint32_t kTextNotWritten = 8456;
constexpr uint32_t kTextCannotAttach = 8810;
constexpr uint32_t kTextBadPageSize = 8811;
constexpr int kLayerKindMask = 2;
// The pictures of the pages are made at most this many pixels on a side, and
// at 150 pixels to the inch for pages that are small enough.
constexpr double kPagePixelsMax = 6000;
constexpr double kPageDpi = 150;

// A PDF file whose pages each take the paper of their layout.
class PdfFileDevice final : public PrintDevice {
  public:
    // One resolution serves the whole file, chosen from the longest side of any page. Up to 2880
    // points it is 150, since 6000 * 72 / 2880 = 150; a side of 7200 points lowers it to 60, which
    // still makes 6000 pixels.
    PdfFileDevice(const std::string& path, std::vector<PdfPageLayout> pages)
        : path_(path), pages_(std::move(pages)) {
        // Starting at 1 keeps the division below from meeting zero.
        double side = 1;
        for (const PdfPageLayout& page : pages_)
            side = std::max({side, page.width, page.height});
        dpi_ = std::max(1, static_cast<int>(std::min(kPageDpi, kPagePixelsMax * 72 / side)));
    }
    // A device dropped in the middle of a document still ends its painter while the writer it
    // paints on exists.
    ~PdfFileDevice() override {
        if (painter_.isActive())
            painter_.end();
    }
    int DpiX() const override { return dpi_; }
    int DpiY() const override { return dpi_; }
    // Follows current_, so the size changes with each StartPage; before the first one it is the
    // size of page 0.
    QSize PrintableSize() const override {
        const PdfPageLayout& page = pages_[std::min(current_, pages_.size() - 1)];
        return QSize(Pixels(page.width), Pixels(page.height));
    }
    QRect PaperRect() const override { return QRect(QPoint(0, 0), PrintableSize()); }
    int StartDocument(const std::string& /*name*/) override {
        writer_ = std::make_unique<QPdfWriter>(QString::fromLocal8Bit(path_.c_str()));
        writer_->setResolution(dpi_);
        // The paper of page 0 must be set before the painter begins, because beginning opens the
        // first page of the PDF.
        writer_->setPageLayout(Layout(0));
        if (!painter_.begin(writer_.get())) {
            // print_WritePdfPages fetches this through LastError after the -1.
            error_ = "The file cannot be written.";
            return -1;
        }
        return 1;
    }
    std::string LastError() const override { return error_; }
    bool StartPage() override {
        if (!painter_.isActive() || started_ >= pages_.size())
            return false;
        // current_ moves before the paper is set, so that PrintableSize and EndPage measure the
        // new page. If the layout is refused, newPage is not called and the page fails.
        current_ = started_++;
        // The first page comes with the document; the next take their paper first.
        return current_ == 0 || (writer_->setPageLayout(Layout(current_)) && writer_->newPage());
    }
    bool EndPage(const QImage& page) override {
        if (!painter_.isActive())
            return false;
        // The picture is stretched over the whole page whatever its own size, in a format without
        // transparency.
        painter_.drawImage(QRect(QPoint(0, 0), PrintableSize()), page.convertToFormat(QImage::Format_RGB32));
        return true;
    }
    // Ending the painter is what completes the PDF. With no active painter, as after a failed
    // start or a second call, the answer is false.
    bool EndDocument() override { return painter_.isActive() && painter_.end(); }
    // Ends the painter but leaves what was written on disk; print_WritePdfPages removes the file.
    bool AbortDocument() override {
        if (painter_.isActive())
            painter_.end();
        return true;
    }

  private:
    // Points to pixels, never less than one: 612 points at 150 to the inch give 1275.
    int Pixels(double points) const { return std::max(1, static_cast<int>(std::lround(points * dpi_ / 72))); }
    QPageLayout Layout(std::size_t index) const {
        const PdfPageLayout& page = pages_[index];
        // ExactMatch stops Qt from replacing a size by a standard paper close to it. The
        // orientation stays Portrait even for a wide page, since width and height are already
        // given as they should appear; Landscape would exchange them.
        return QPageLayout(
            QPageSize(QSizeF(page.width, page.height), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }

    std::string path_;
    std::vector<PdfPageLayout> pages_;
    int dpi_ = 72;
    // Pages begun so far, so the index of the next one; once a page is open, current_ is one less.
    std::size_t started_ = 0;
    std::size_t current_ = 0;
    std::unique_ptr<QPdfWriter> writer_;
    // Declared after writer_ so that it is destroyed before the device it paints on.
    QPainter painter_;
    std::string error_;
};

// Points in one unit of a setup: points, inches or millimetres.
double PointsPerUnit(int32_t units) {
    switch (units) {
        case 1:
            return 72;
        case 2:
            return 72 / 25.4;
        default:
            return 1;
    }
}

// An empty file is a success with no bytes; when the file cannot be opened, *bytes is left alone.
bool ReadWhole(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every layer of the current table with its own visibility.
std::vector<std::pair<int16_t, bool>> LayerVisibility() {
    std::vector<std::pair<int16_t, bool>> layers;
    if (CurrentLayerTable == nullptr)
        return layers;
    for (int16_t id = CurrentLayerTable->GetFirst(kLayerKindMask, 1, -1); id != -1;
         id = CurrentLayerTable->GetNext(id, kLayerKindMask, 1, -1)) {
        int16_t own = 0;
        CurrentLayerTable->IsVisible(id, &own);
        layers.emplace_back(id, own != 0);
    }
    return layers;
}

// Redraws the window now so that its picture shows the layers as they are set.
void RedrawNow(int16_t window) {
    const RECT all{0, 0, 4096, 4096};
    InvalidateRect(win_TableWindow(window), &all, false);
    win_FlushEvents();
}

// The window's picture fitted within the page's margins, centred there, its
// proportions kept.
bool PutWindowOnPage(PrintJob* job, int16_t window, const PdfPageLayout& layout) {
    int16_t x = 0, y = 0, width = 0, height = 0;
    view_GetWindowSize(window, &x, &y, &width, &height);
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    int16_t dpiX = 0, dpiY = 0;
    if (width <= 0 || height <= 0 || !print_GetPrintableRect(job, &top, &bottom, &left, &right) ||
        !print_GetResolution(job, &dpiX, &dpiY))
        return false;
    // Margins come in points and the printable area in device pixels: 36 points at 150 to the inch
    // are 75 pixels.
    auto pixels = [](double points, int16_t dpi) {
        return static_cast<int32_t>(std::lround(points * dpi / 72));
    };
    left += pixels(layout.left, dpiX);
    right -= pixels(layout.right, dpiX);
    top += pixels(layout.top, dpiY);
    bottom -= pixels(layout.bottom, dpiY);
    // print_PdfPageLayouts compared the margins in points; after rounding to pixels a very small
    // area can still vanish.
    if (right <= left || bottom <= top)
        return false;
    // The tighter direction decides. A window of 800 x 400 in an area of 1200 x 1500 gives
    // min(1.5, 3.75) = 1.5, so it prints as 1200 x 600 with 450 pixels free above and below.
    const double scale =
        std::min(static_cast<double>(right - left) / width, static_cast<double>(bottom - top) / height);
    const auto printedWidth = static_cast<int32_t>(width * scale);
    const auto printedHeight = static_cast<int32_t>(height * scale);
    return print_WindowImage(job, left + (right - left - printedWidth) / 2,
                             top + (bottom - top - printedHeight) / 2, printedWidth, printedHeight, window, 0,
                             0, width, height);
}

}  // namespace

// Drives the device through a print job: the document is started here directly, the pages and the
// end go through the print_ calls. After the job is made, each way out passes print_EndDocument
// once, and the job is not used after that.
bool print_WritePdfPages(const std::string& path, const std::vector<PdfPageLayout>& pages,
                         const std::function<bool(PrintJob* job, int index)>& drawPage, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    if (pages.empty())
        return fail("There are no pages to write.");
    const int pageCount = static_cast<int>(pages.size());
    auto* job = new PrintJob();
    job->device = std::make_unique<PdfFileDevice>(path, pages);
    job->documentId = job->device->StartDocument(path);
    if (job->documentId < 0) {
        // Copied before the job is ended, because the device belongs to the job.
        const std::string reason = job->device->LastError();
        print_EndDocument(job, false);
        std::remove(path.c_str());
        return fail(reason.empty() ? "The file cannot be written." : reason);
    }
    for (int i = 0; i < pageCount; ++i) {
        // The order matters: drawing needs an open page, and a page whose drawing failed is not
        // ended. An empty drawPage is allowed and leaves the page undrawn.
        if (!print_StartPage(job) || (drawPage && !drawPage(job, i)) || !print_EndPage(job, 0)) {
            print_EndDocument(job, false);
            // An abandoned document is no drawing: the partial file goes.
            std::remove(path.c_str());
            return fail("The page " + std::to_string(i + 1) + " cannot be written.");
        }
    }
    if (!print_EndDocument(job, true)) {
        std::remove(path.c_str());
        return fail("The file cannot be completed.");
    }
    return true;
}

// Stops at the first bad page, with the layouts of the pages before it already in *layouts.
// Records beyond pageCount are ignored.
bool print_PdfPageLayouts(const std::vector<PdfPageSetup>& records, int32_t units, int pageCount,
                          double drawingWidth, double drawingHeight, std::vector<PdfPageLayout>* layouts,
                          std::string* error) {
    const double factor = PointsPerUnit(units);
    layouts->clear();
    for (int i = 0; i < pageCount; ++i) {
        PdfPageLayout page;
        page.width = drawingWidth;
        page.height = drawingHeight;
        const bool recorded = static_cast<std::size_t>(i) < records.size();
        if (recorded) {
            const PdfPageSetup& record = records[static_cast<std::size_t>(i)];
            // flag2 keeps the drawing's size, but the margins of the record still apply to it.
            if (!record.flag2) {
                page.width = record.values[0] * factor;
                page.height = record.values[1] * factor;
            }
            page.top = record.values[2] * factor;
            page.bottom = record.values[3] * factor;
            page.left = record.values[4] * factor;
            page.right = record.values[5] * factor;
        }
        const std::string number = std::to_string(i + 1);
        // Both ends are excluded and a side that is not a number fails too, so nothing invalid
        // reaches the page layout.
        auto within = [](double side) { return side > PDF_PAGE_SIDE_MIN && side < PDF_PAGE_SIDE_MAX; };
        if (!within(page.width) || !within(page.height)) {
            if (error != nullptr)
                *error = "page " + number + " is " + std::to_string(std::lround(page.width)) + " x " +
                         std::to_string(std::lround(page.height)) + " points";
            return false;
        }
        // Margins that exactly meet are refused as well: 306 left and 306 right on a page 612 wide
        // leave no width.
        if (page.top < 0 || page.bottom < 0 || page.left < 0 || page.right < 0 ||
            page.left + page.right >= page.width || page.top + page.bottom >= page.height) {
            if (error != nullptr)
                *error = "the margins of page " + number + " leave nothing to draw on";
            return false;
        }
        layouts->push_back(page);
    }
    return true;
}

namespace {

// The log gets the text in any case; the message box is optional and shown only where one is set.
void Report(const std::string& text) {
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    if (DOC_Services().messageBox)
        DOC_Services().messageBox(text, "PDF");
}

// The files the PDF carries: the drawing's own file when asked for (a
// drawing without a readable file is logged and left out), then every listed
// attachment, which must be readable.
bool GatherAttachments(const kelPDFFilterC& filter, std::vector<PdfEmbeddedFile>* files) {
    if (filter.IsAttachItself()) {
        const DocModel* document = DOC_CurrentDocument();
        PdfEmbeddedFile own;
        // The bytes come from the file on disk, so changes not yet saved are not in the attached
        // copy.
        if (document != nullptr && !document->spec.untitled &&
            ReadWhole(document->spec.FullPath(), &own.bytes)) {
            own.name = BaseName(document->spec.FullPath());
            files->push_back(std::move(own));
        } else {
            LOGGER_Error("Cannot attach source file", "pdf_pages", __LINE__);
        }
    }
    for (const PdfAttachment& attachment : filter.Attachments()) {
        PdfEmbeddedFile file;
        if (!ReadWhole(attachment.path, &file.bytes)) {
            Report(DOC_Text(kTextCannotAttach, "The file cannot be attached to the PDF file:") + " " +
                   attachment.path);
            return false;
        }
        file.name = BaseName(attachment.path);
        files->push_back(std::move(file));
    }
    return true;
}

}  // namespace

// Answers 1 when the file is complete and 0 otherwise. Everything that can be checked or read
// beforehand comes first, so a bad page or an unreadable attachment ends the export before the
// target is touched.
int16_t PrintedPdfExport::ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter) {
    const std::string path = target.FullPath();
    auto notWritten = [&](const std::string& reason) -> int16_t {
        Report(DOC_Text(kTextNotWritten, "The PDF file could not be written:") + " " + path + " (" + reason +
               ")");
        return 0;
    };
    if (globals == nullptr || win_TableWindow(globals->CurDrawWindow) == nullptr)
        return notWritten("There is no drawing window to write.");
    const int16_t window = globals->CurDrawWindow;
    const std::vector<IdSet>& sets = filter.PageLayerSets();
    // A page with an empty set is an error, while no sets at all mean one page with the layers as
    // they stand.
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (sets[i].empty())
            return notWritten("page " + std::to_string(i + 1) + " shows no layer");
    std::vector<PdfEmbeddedFile> files;
    if (!GatherAttachments(filter, &files))
        return 0;

    int16_t x = 0, y = 0, width = 0, height = 0;
    view_GetWindowSize(window, &x, &y, &width, &height);
    // At 96 pixels to the inch a pixel is 0.75 points, so a window 1000 pixels wide makes a page
    // of 750 points.
    const double pointsPerPixel = 72.0 / std::max(1, qwin_LogPixelsY());
    std::vector<PdfPageLayout> layouts;
    std::string reason;
    // The number of pages comes from the layer sets, not from the page records.
    if (!print_PdfPageLayouts(filter.Pages(), filter.GetUnits(),
                              std::max<int>(1, static_cast<int>(sets.size())), width * pointsPerPixel,
                              height * pointsPerPixel, &layouts, &reason)) {
        Report(DOC_Text(kTextBadPageSize, "The page size is outside the sizes a PDF page can have:") + " " +
               reason);
        return 0;
    }

    const auto saved = LayerVisibility();
    const bool written = print_WritePdfPages(
        path, layouts,
        [&](PrintJob* job, int index) {
            if (!sets.empty() && CurrentLayerTable != nullptr) {
                // Each saved layer is set on each page, shown or hidden, so nothing carries over
                // from the page before. A layer the user had hidden appears if the page lists it.
                for (const auto& [id, visible] : saved)
                    CurrentLayerTable->SetVisible(id, sets[index].count(static_cast<uint16_t>(id)) ? 1 : 0);
                // The page takes the window's picture, so the window must show the new layers
                // before PutWindowOnPage runs.
                RedrawNow(window);
            }
            return PutWindowOnPage(job, window, layouts[static_cast<std::size_t>(index)]);
        },
        &reason);
    // Comes before the result is looked at, so the user's layers return after a failed export too.
    if (!sets.empty() && CurrentLayerTable != nullptr) {
        for (const auto& [id, visible] : saved)
            CurrentLayerTable->SetVisible(id, visible ? 1 : 0);
        RedrawNow(window);
    }
    if (!written)
        return notWritten(reason);
    if (!print_EmbedFilesInPdf(path, files, &reason)) {
        // A PDF without the files the user listed is not the one asked for.
        std::remove(path.c_str());
        return notWritten(reason);
    }
    // Opened only after embedding, which replaces the file at this path.
    if (filter.IsOpenResult())
        win_OpenDocument(path);
    return 1;
}
