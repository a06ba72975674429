// Pages written straight into a PDF file through Qt's printer device, without
// the program's printer choice: each page is drawn by the caller on the page's
// picture (the 2D drawing layer's current port while the page is open).
#pragma once

#include <functional>
#include <string>

struct PrintJob;

// Writes pageCount pages into the file at path; drawPage(job, index) draws
// page index on the open page and answers false to abandon the document.
// True when every page was written and the file completed; otherwise false
// with the reason in *error (when given) and no document left behind.
bool print_WritePdfPages(const std::string& path, int pageCount,
                         const std::function<bool(PrintJob* job, int index)>& drawPage, std::string* error);

#include "modeling/files/filters/ffltrPDF.h"

// The PDF writer of the PDF filter: one page per page of the filter's setup
// (one page when it has none), each showing the current drawing window with
// only that page's layers visible, fitted to the page. The layers' own
// visibility is restored afterwards.
class PrintedPdfExport : public PdfExportPort {
  public:
    int16_t ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter) override;
};
