// The PDF filter: its options, its page setup and the hand-off to the writer.
#include "modeling/files/filters/ffltrPDF.h"

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/window/window_record.h"
#include "modeling/display/window/window_records.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Keeps the PDF filter's options and page setup and passes the actual work to three replaceable
// ports: writer, setup dialog and attachment writer. Export gives the target and the filter itself
// to the export port and returns that port's result. The two check-box options pass from the
// settings file through LoadOptions into fields and boxes, from the boxes back into the fields on
// OK, and from the fields to the file in SaveOptions, so OK has to be handled before saving. The
// page setup takes a separate path through EditPageSetup, which edits a copy and stores it only
// when confirmed.
constexpr int16_t kTypePdf = 63;
constexpr int kLayerKindMask = 2;
constexpr const char* kKeyAttachItself = "AttachItself";
constexpr const char* kKeyOpenResult = "OpenResult";
constexpr uint32_t kTextNoWriter = 8450;

// The defaults live as long as the program, so the getters can return a reference even when no
// port was installed.
PdfExportPort gDefaultExport;
PdfOptionsDialogPort gDefaultDialog;
PdfAttachmentWriter gDefaultWriter;
PdfExportPort* gExport = nullptr;
PdfOptionsDialogPort* gDialog = nullptr;
PdfAttachmentWriter* gWriter = nullptr;

// The view-space box of the visible entities in points (view units are
// inches), 0 by 0 for an empty drawing.
void DrawingExtent(double* width, double* height) {
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    entlist_GetExtents(EXTENTS_VIEW, &minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
    // Comparing with "not greater" also catches a drawing that is flat in one direction: a single
    // horizontal line gives 0 by 0, not a width with no height. Otherwise an 8.5 by 11 inch extent
    // becomes 612 by 792 points.
    const bool empty = !(maxX > minX) || !(maxY > minY);
    *width = empty ? 0.0 : (maxX - minX) * 72.0;
    *height = empty ? 0.0 : (maxY - minY) * 72.0;
}

}  // namespace

int16_t PdfExportPort::ExportDrawing(const FileSpec& target, const kelPDFFilterC& /*filter*/) {
    // The page writer of this build draws no layers into PDF pages: refusing
    // keeps an empty or partial file from passing for the drawing.
    const std::string text =
        DOC_Text(kTextNoWriter, "PDF files cannot be written by this build:") + " " + target.FullPath();
    // Logged before the message box is tried, so the failure leaves a trace even where no message
    // box service is set.
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    if (DOC_Services().messageBox)
        DOC_Services().messageBox(text, "PDF");
    return 0;
}

IdSet PdfExportPort::VisibleLayers() {
    IdSet visible;
    if (CurrentLayerTable == nullptr)
        return visible;
    // An id of -1 ends the walk, so it must be tested before the cast to uint16_t, which would
    // turn it into 65535.
    for (int16_t id = CurrentLayerTable->GetFirst(kLayerKindMask, 1, -1); id != -1;
         id = CurrentLayerTable->GetNext(id, kLayerKindMask, 1, -1))
        if (CurrentLayerTable->IsVisible(id))
            visible.insert(static_cast<uint16_t>(id));
    return visible;
}

bool PdfOptionsDialogPort::Run(PdfPageSetupState* /*setup*/) {
    // Without the options dialog the setup is confirmed as it was given.
    return true;
}

// The pointer is looked up on each call, so a newly installed port serves the next request. Only
// the pointer is kept: the port must outlive its installation.
PdfExportPort& pdf_ExportPort() {
    return gExport != nullptr ? *gExport : gDefaultExport;
}
void pdf_SetExportPort(PdfExportPort* port) {
    gExport = port;
}
PdfOptionsDialogPort& pdf_OptionsDialogPort() {
    return gDialog != nullptr ? *gDialog : gDefaultDialog;
}
void pdf_SetOptionsDialogPort(PdfOptionsDialogPort* port) {
    gDialog = port;
}
bool PdfAttachmentWriter::Write(const PdfAttachment& /*attachment*/, const std::string& /*path*/) {
    return false;
}
PdfAttachmentWriter& pdf_AttachmentWriter() {
    return gWriter != nullptr ? *gWriter : gDefaultWriter;
}
void pdf_SetAttachmentWriter(PdfAttachmentWriter* writer) {
    gWriter = writer;
}

void PDF_PruneToLayers(std::vector<IdSet>* sets) {
    if (sets == nullptr)
        return;
    IdSet existing;
    if (CurrentLayerTable != nullptr)
        for (int16_t id = CurrentLayerTable->GetFirst(kLayerKindMask, 1, -1); id != -1;
             id = CurrentLayerTable->GetNext(id, kLayerKindMask, 1, -1))
            existing.insert(static_cast<uint16_t>(id));
    // With layers 3 and 9 in the table, a page set of 3, 7 and 9 becomes 3 and 9. Without a layer
    // table nothing counts as existing and every set ends up empty.
    for (IdSet& set : *sets)
        std::erase_if(set, [&](uint16_t id) { return existing.count(id) == 0; });
}

int32_t PDF_DocumentUnits() {
    if (DOC_CurrentDocument() == nullptr)
        return 0;
    switch (UNIT_GetDocumentUnit()) {
        case 1:
        case 2:
        case 8:
            return 1;
        case 4:
        case 5:
        case 6:
        case 9:
            return 2;
        default:
            return 0;
    }
}

kelPDFFilterC::kelPDFFilterC(kelDialog* owner, int32_t layoutFlag, const char* nameText,
                             kelCtlPage* optionsPage)
    : kelFileFilterC(owner, kTypePdf, nameText, "pdf", 0, 1, 0),
      optionsPage_(optionsPage),
      layoutFlag_(layoutFlag) {}

int16_t kelPDFFilterC::Import(const FileSpec* /*spec*/) {
    return 0;
}

int16_t kelPDFFilterC::Export(const FileSpec& spec) {
    return pdf_ExportPort().ExportDrawing(spec, *this);
}

int16_t kelPDFFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (ownerDialog == nullptr)
        return 0;
    // The controls are made once; later calls find them set and go straight to loading and
    // showing.
    if (attachBox_ == nullptr && openBox_ == nullptr && optionsButton_ == nullptr) {
        attachBox_ = filter_MakeCheckBox(
            ownerDialog, optionsPage_,
            {PDF_ID_ATTACH_ITSELF, PDF_STR_ATTACH_ITSELF, "Attach the drawing file", 155, 30, 280, 60});
        openBox_ = filter_MakeCheckBox(
            ownerDialog, optionsPage_,
            {PDF_ID_OPEN_RESULT, PDF_STR_OPEN_RESULT, "Open the PDF file when written", 155, 60, 280, 90});
        optionsButton_ =
            filter_Place(ownerDialog, optionsPage_,
                         new kelPushBtnControl(ownerDialog, PDF_ID_OPTIONS, 0,
                                               DOC_Text(PDF_STR_OPTIONS, "Page setup...").c_str(),
                                               filter_UnitRect(155, 90, 280, 120)));
    }
    // Loading comes before showing, so the boxes appear with the stored states already in them.
    LoadOptions();
    filter_ShowControls({attachBox_, openBox_, optionsButton_}, 1);
    return attachBox_ != nullptr && openBox_ != nullptr && optionsButton_ != nullptr ? 1 : 0;
}

int16_t kelPDFFilterC::HideOptions() {
    if (ownerDialog != nullptr)
        filter_ShowControls({attachBox_, openBox_, optionsButton_}, 0);
    return 1;
}

void kelPDFFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // The boxes are read only on OK. Until then a click changes the control alone, and the fields
    // keep their loaded values.
    if (kel_ButtonPushed(event, controlId, PDF_ID_OPTIONS)) {
        EditPageSetup();
    } else if (kel_ButtonPushed(event, controlId, FILTER_ID_OK)) {
        if (attachBox_ != nullptr)
            attachItself_ = attachBox_->IsChecked();
        if (openBox_ != nullptr)
            openResult_ = openBox_->IsChecked();
    }
}

// The stored options apply only with an owner dialog, in the export direction and with a settings
// file to use. Otherwise SaveOptions writes nothing and LoadOptions leaves fields and boxes as
// they are.
bool kelPDFFilterC::HasOptions() const {
    return ownerDialog != nullptr && importDirection == 0 && !OptionsFile().empty();
}

void kelPDFFilterC::SaveOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    ini.WriteBool(SectionName().c_str(), kKeyAttachItself, attachItself_);
    ini.WriteBool(SectionName().c_str(), kKeyOpenResult, openResult_);
}

void kelPDFFilterC::LoadOptions() {
    if (!HasOptions())
        return;
    IniFile ini(OptionsFile(), true);
    attachItself_ = ini.GetBool(SectionName().c_str(), kKeyAttachItself, true);
    openResult_ = ini.GetBool(SectionName().c_str(), kKeyOpenResult, true);
    if (attachBox_ != nullptr)
        attachBox_->SetCheck(attachItself_ ? 1 : 0);
    if (openBox_ != nullptr)
        openBox_->SetCheck(openResult_ ? 1 : 0);
}

void kelPDFFilterC::LoadAllOptions() {
    // Opens the dialog settings file by its folder and file ids, because HasOptions would refuse
    // without an owner dialog.
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
    attachItself_ = ini.GetBool(SectionName().c_str(), kKeyAttachItself, true);
    openResult_ = ini.GetBool(SectionName().c_str(), kKeyOpenResult, false);
}

void kelPDFFilterC::EditPageSetup() {
    TableWindowRecord* window = nullptr;
    // The current window supplies the stored setup and may receive the new one, so without it
    // nothing is changed and no dialog opens.
    if (!win_GetCurrentWindow(&window) || window == nullptr) {
        LOGGER_Error("Cannot get current window", "ffltrPDF", 299);
        return;
    }
    // A reference into the window record: assigning kept.units further down changes the window
    // itself, while the lists copied into setup stay independent of it.
    PdfOpts& kept = window->pdf;
    PdfPageSetupState setup;
    setup.attachments = attachments_;
    // Layer sets confirmed earlier in this filter win over the window's. The window's sets may
    // name layers deleted since they were stored, hence the pruning. With neither, the setup
    // starts as one page holding the visible layers.
    if (!pageLayerSets_.empty()) {
        setup.pageLayerSets = pageLayerSets_;
    } else if (!kept.pageLayerMaps.empty()) {
        setup.pageLayerSets = kept.pageLayerMaps;
        PDF_PruneToLayers(&setup.pageLayerSets);
    } else {
        setup.pageLayerSets.push_back(pdf_ExportPort().VisibleLayers());
    }
    setup.pages = !pages_.empty() ? pages_ : kept.pages;
    // Zero is a valid stored unit (points), so only a negative value means that none was kept and
    // the document's unit decides.
    setup.units = kept.units >= 0 ? kept.units : PDF_DocumentUnits();
    DrawingExtent(&setup.drawingWidth, &setup.drawingHeight);

    // The options dialog takes the owner's place while it runs.
    if (ownerDialog != nullptr)
        ownerDialog->Show(0);
    const bool confirmed = pdf_OptionsDialogPort().Run(&setup);
    if (ownerDialog != nullptr)
        ownerDialog->Show(1);
    // Tested after the owner dialog is shown again, so cancelling brings it back too. Only the
    // copy was edited, so filter and window keep their previous setup.
    if (!confirmed)
        return;
    // The moves leave the lists in setup unspecified, so the code below must read the members
    // instead.
    attachments_ = std::move(setup.attachments);
    pageLayerSets_ = std::move(setup.pageLayerSets);
    pages_ = std::move(setup.pages);
    units_ = setup.units;
    if (setup.keepWithWindow) {
        win_SetPdfPageMaps(window, pageLayerSets_);
        win_SetPdfPages(window, pages_);
        kept.units = units_;
    } else {
        // Declining to keep the setup also removes what the window held before. The confirmed
        // values remain in this filter for its own export.
        win_ClearPdfPageMaps(window);
        win_ClearPdfPages(window);
        win_ResetPdfUnits(window);
    }
}
