// The PDF export of the current drawing: one page per layer set of the
// filter's setup, each page sized by its setup (fixed sizes with the drawing
// scaled to fit and centred, or sizes that follow the drawing within the PDF
// page limits), with the source document and the listed files embedded.
//
// The layer visibility and the current layer follow the page being measured
// or drawn while the export runs and are restored on every way out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/files/filters/ffltrPDF.h"

class EntData;
class ModelView;

// The largest and smallest page side in points.
inline constexpr double PDFEXPORT_MAX_SIDE = 14400;
inline constexpr double PDFEXPORT_MIN_SIDE = 3;

// Points per unit: 0 points, 1 inches, 2 millimetres; another code counts as
// points (after an error report).
double PDFExport_UnitFactor(int32_t units);

// A page size fitted within the limits with the line allowance w: the scale
// the drawing takes and the offsets that centre a side grown to the minimum.
struct PdfFit {
    double width = 0;
    double height = 0;
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
};
PdfFit PDFExport_FitToLimits(double width, double height, double allowance);

// The visible layers (tree order) and the sets by page.
IdSet PDFExport_SaveLayerState();
// Makes the set's first layer current and shows exactly the set's layers.
void PDFExport_ApplyLayerSet(const IdSet& layers);
// The width and height (points) of an autofit page of the layer set.
void PDFExport_AutofitSize(const IdSet& layers, const PdfPageSetup& setup, double factor, double* width,
                           double* height);
// Whether an entity goes on a page (selection only: selected ones only).
bool PDFExport_IsExportable(const EntData& entity, bool selectionOnly);
std::vector<EntData*> PDFExport_CollectPageEntities(const IdSet& layers, bool selectionOnly);
// The line allowance of a page: the widest pen (points) of its entities other
// than texts, 0 for none.
double PDFExport_PenWidth(const EntData& entity);
double PDFExport_MaxPenWidth(const std::vector<EntData*>& entities);

// What an export reads from the filter.
struct PdfExportOptions {
    bool attachSource = false;
    bool openResult = false;
    bool selectionOnly = false;
    int32_t units = 0;
    std::vector<IdSet> pages;
    std::vector<PdfPageSetup> setups;
    std::vector<std::string> attachments;
    // Attachments that an export writes while the PDF is made, embedded
    // under their names.
    std::vector<PdfAttachment> exported;
};
PdfExportOptions PDFExport_Options(const kelPDFFilterC& filter);

// The busy indicator's text while page `page` (counted from 1) is drawn.
std::string PDFExport_PageProgressText(int32_t page);

// Writes the current drawing into target: 1 when the file was finished, 0
// when the export was cancelled or nothing could be written. A drawing that
// puts nothing on any page is refused with a message and writes no file. The view maps the
// model into page coordinates (null: the drawing window's view). Problems
// that leave something out (a picture, an attachment) are told in one message.
int16_t PDFExport_Run(const std::string& target, const PdfExportOptions& options,
                      const ModelView* view = nullptr);

// The filter's writer: PDFExport_Run over the filter's setup.
class PdfDocumentExport : public PdfExportPort {
  public:
    int16_t ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter) override;
};

// Text ids of the export's messages.
inline constexpr uint32_t PDF_STR_TOO_LARGE = 9474;
inline constexpr uint32_t PDF_STR_TOO_SMALL = 9475;
inline constexpr uint32_t PDF_STR_NOTHING_TO_EXPORT = 9476;
inline constexpr uint32_t PDF_STR_LEFT_OUT = 9477;
inline constexpr uint32_t PDF_STR_NOT_WRITTEN = 9478;
// The busy indicator's texts: the document, the attachments, the images and
// the page being drawn.
inline constexpr uint32_t PDF_STR_PROGRESS_CREATE = 5587;
inline constexpr uint32_t PDF_STR_PROGRESS_ATTACH = 5588;
inline constexpr uint32_t PDF_STR_PROGRESS_IMAGES = 5589;
inline constexpr uint32_t PDF_STR_PROGRESS_PAGE = 5590;
