// kelPDFFilterC: the export-only PDF filter and the page setup it owns.
//
// The filter writes no PDF itself: its export hands the target and the filter
// to the PDF writer (PdfExportPort), which reads the settings through the
// accessors below. The page setup (attachments, the layers of every page, the
// page records and the units) is edited in the PDF options dialog
// (PdfOptionsDialogPort) and, when the user asks for it there, kept with the
// current drawing window so that the next export from that window starts from
// it. The two check-box options "AttachItself" and "OpenResult" live in the
// owner dialog's settings file under the filter's section.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/files/filters/filefilter.h"

class kelCheckBtnControl;
class kelCtlPage;
class kelPDFFilterC;
class kelPushBtnControl;

// One extra file the writer embeds. The entry owns what it references (shared
// ownership, so copies of the list never free an object twice). A file from
// disk has its path and no object; an attachment that an export makes when
// the PDF is written has its shown name as the path and its recipe as the
// object.
struct PdfAttachment {
    std::string path;
    std::shared_ptr<void> object;
};

// The page setup as the options dialog shows and edits it.
struct PdfPageSetupState {
    std::vector<PdfAttachment> attachments;
    std::vector<IdSet> pageLayerSets;
    std::vector<PdfPageSetup> pages;
    int32_t units = 0;  // 0 points, 1 inches, 2 millimetres
    bool keepWithWindow = false;
    // The visible drawing's width and height in points (0: no drawing), the
    // paper a page that follows the drawing lays its margins on.
    double drawingWidth = 0.0;
    double drawingHeight = 0.0;
};

// The PDF writer and the visible-layer query it offers.
class PdfExportPort {
  public:
    virtual ~PdfExportPort() = default;
    // Writes the current drawing into the target as the filter's setup says;
    // 1 written, 0 failed (the writer reports why).
    virtual int16_t ExportDrawing(const FileSpec& target, const kelPDFFilterC& filter);
    // The ids of every visible layer of the current document, in tree order.
    virtual IdSet VisibleLayers();
};

// The PDF options dialog: shows the setup and lets the user change it. True
// when the user confirmed (the setup then holds the user's choices).
class PdfOptionsDialogPort {
  public:
    virtual ~PdfOptionsDialogPort() = default;
    virtual bool Run(PdfPageSetupState* setup);
};

// Writes the file of an attachment that holds an export recipe. The default
// writes nothing and answers false.
class PdfAttachmentWriter {
  public:
    virtual ~PdfAttachmentWriter() = default;
    virtual bool Write(const PdfAttachment& attachment, const std::string& path);
};

// The installed ports (defaults when none is installed); the caller keeps
// ownership and null restores the default.
PdfExportPort& pdf_ExportPort();
void pdf_SetExportPort(PdfExportPort* port);
PdfOptionsDialogPort& pdf_OptionsDialogPort();
void pdf_SetOptionsDialogPort(PdfOptionsDialogPort* port);
PdfAttachmentWriter& pdf_AttachmentWriter();
void pdf_SetAttachmentWriter(PdfAttachmentWriter* writer);

// Drops from every page's set the ids that no longer name a layer of the
// current layer table (kind mask 2); pages are emptied, never removed.
void PDF_PruneToLayers(std::vector<IdSet>* sets);
// The units the document's length unit suggests: inches for codes 1, 2 and 8,
// millimetres for 4, 5, 6 and 9, points otherwise or without a document.
int32_t PDF_DocumentUnits();

inline constexpr int32_t PDF_ID_OPTIONS = 102;
inline constexpr int32_t PDF_ID_ATTACH_ITSELF = 103;
inline constexpr int32_t PDF_ID_OPEN_RESULT = 104;
inline constexpr uint32_t PDF_STR_ATTACH_ITSELF = 8800;
inline constexpr uint32_t PDF_STR_OPEN_RESULT = 8801;
inline constexpr uint32_t PDF_STR_OPTIONS = 8802;

class kelPDFFilterC : public kelFileFilterC {
  public:
    kelPDFFilterC(kelDialog* owner, int32_t layoutFlag, const char* nameText,
                  kelCtlPage* optionsPage = nullptr);

    int16_t Import(const FileSpec* spec) override;
    int16_t Export(const FileSpec& spec) override;
    // Makes the two check boxes and the page-setup button on the first call,
    // shows them and loads the options into them; 1 when they are shown, 0
    // without an owner dialog.
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    // The page-setup button runs EditPageSetup; the owner's OK takes the
    // check boxes' states.
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    // In the owner dialog both options default to on, as the boxes show.
    void LoadOptions() override;
    // Without a dialog (File > Export): the stored options, where the result
    // is opened only when the user stored that choice.
    void LoadAllOptions() override;

    // Fills the options dialog from the filter, else the window, else the
    // defaults, runs it, and takes its answer when confirmed.
    void EditPageSetup();

    bool IsAttachItself() const { return attachItself_; }
    bool IsOpenResult() const { return openResult_; }
    void SetAttachItself(bool on) { attachItself_ = on; }
    void SetOpenResult(bool on) { openResult_ = on; }
    const std::vector<PdfAttachment>& Attachments() const { return attachments_; }
    const std::vector<IdSet>& PageLayerSets() const { return pageLayerSets_; }
    const std::vector<PdfPageSetup>& Pages() const { return pages_; }
    int32_t GetUnits() const { return units_; }

  private:
    bool HasOptions() const;

    kelCtlPage* optionsPage_;
    int32_t layoutFlag_;
    kelCheckBtnControl* attachBox_ = nullptr;
    kelCheckBtnControl* openBox_ = nullptr;
    kelPushBtnControl* optionsButton_ = nullptr;
    bool attachItself_ = true;
    // Off until the user's choice is read: the desktop's viewer is started
    // only when asked for.
    bool openResult_ = false;
    std::vector<PdfAttachment> attachments_;
    std::vector<IdSet> pageLayerSets_;
    std::vector<PdfPageSetup> pages_;
    int32_t units_ = 0;
};
