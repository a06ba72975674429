// Pages written straight into a PDF file, without the program's printer
// choice: each page has its own paper size, and is drawn by the caller on the
// page's picture (the 2D drawing layer's current port while the page is open).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modeling/base/fio.h"

struct PrintJob;

// One page's paper and margins, in points (1/72 inch).
struct PdfPageLayout {
    double width = 612;
    double height = 792;
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// The sides a PDF page may have, in points, both ends excluded.
inline constexpr double PDF_PAGE_SIDE_MIN = 3;
inline constexpr double PDF_PAGE_SIDE_MAX = 14400;

// Writes one page per layout into the file at path; drawPage(job, index)
// draws page index on the open page and answers false to abandon the
// document. True when every page was written and the file completed;
// otherwise false with the reason in *error (when given) and no document left
// behind.
bool print_WritePdfPages(const std::string& path, const std::vector<PdfPageLayout>& pages,
                         const std::function<bool(PrintJob* job, int index)>& drawPage, std::string* error);

// The paper of each of pageCount pages from the page records in the setup's
// units (0 points, 1 inches, 2 millimetres): a record's size and margins, or,
// for a page without a record or whose record follows the drawing, the
// drawing's own size (drawingWidth x drawingHeight points) without margins.
// False with the reason when a page's side lies outside the PDF range or its
// margins leave nothing to draw on.
bool print_PdfPageLayouts(const std::vector<PdfPageSetup>& records, int32_t units, int pageCount,
                          double drawingWidth, double drawingHeight, std::vector<PdfPageLayout>* layouts,
                          std::string* error);

#include "modeling/files/filters/ffltrPDF.h"

// The PDF writer of the PDF filter: one page per page of the filter's setup
// (one page when it has none) in the paper of its page record, each showing
// the current drawing window with only that page's layers visible, fitted
// within the margins. The layers' own visibility is restored afterwards. The
// drawing's own file (AttachItself) and the listed attachments are embedded,
// and with OpenResult the written file is handed to the desktop's opener.
class PrintedPdfExport : public PdfExportPort {
  public:
    int16_t ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter) override;
};
