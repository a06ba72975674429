// kelPDFOptionsDlgC: the PDF page set-up dialog. The user lays a PDF export
// out on pages: the pages list, for the selected page its paper size (from
// the page-size list, typed, or following the drawing), its four margins and
// the layers it shows; the unit of every length; whether the set-up stays
// with the drawing window; and the files attached to the PDF, taken from disk
// or exported through the Import and Export dialog in attach mode.
//
// Pages, layer sets and page records are parallel lists: entry i of each is
// the same page. Each page keeps the label "Page n" it was created with.
// Attachments hold their recipe by shared ownership, so the caller's copy of
// the list and the dialog's never free or lose each other's entries.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "modeling/dialogs/iofiles/importexport.h"
#include "modeling/dialogs/pdfsetup/pdf_pages.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/ui/dialog/dialog.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelFloatControl;
class kelListControl;
class kelRadioBtnControl;
class kelTreeControl;
class kelTreeItem;
class kelControl;

// Control ids.
inline constexpr int32_t PDFDLG_ATTACHMENTS = 103;
inline constexpr int32_t PDFDLG_PAGES = 104;
inline constexpr int32_t PDFDLG_ATTACH_FILE = 105;
inline constexpr int32_t PDFDLG_ADD_PAGE = 106;
inline constexpr int32_t PDFDLG_REMOVE_ATTACHMENT = 107;
inline constexpr int32_t PDFDLG_ATTACH_EXPORT = 108;
inline constexpr int32_t PDFDLG_REMOVE_PAGE = 109;
inline constexpr int32_t PDFDLG_ALL_LAYERS = 110;
inline constexpr int32_t PDFDLG_NO_LAYERS = 111;
inline constexpr int32_t PDFDLG_INVERT_LAYERS = 112;
inline constexpr int32_t PDFDLG_LAYERS = 113;
inline constexpr int32_t PDFDLG_SIZE_GROUP = 114;
inline constexpr int32_t PDFDLG_STANDARD_SIZE = 115;
inline constexpr int32_t PDFDLG_CUSTOM_SIZE = 116;
inline constexpr int32_t PDFDLG_PAGE_SIZES = 117;
inline constexpr int32_t PDFDLG_UNITS = 118;
inline constexpr int32_t PDFDLG_WIDTH_LABEL = 119;
inline constexpr int32_t PDFDLG_HEIGHT_LABEL = 120;
inline constexpr int32_t PDFDLG_WIDTH = 121;
inline constexpr int32_t PDFDLG_HEIGHT = 122;
inline constexpr int32_t PDFDLG_DRAWING_SIZE = 123;
inline constexpr int32_t PDFDLG_TOP = 129;
inline constexpr int32_t PDFDLG_LEFT = 130;
inline constexpr int32_t PDFDLG_BOTTOM = 131;
inline constexpr int32_t PDFDLG_RIGHT = 132;
inline constexpr int32_t PDFDLG_APPLY_ALL = 133;
inline constexpr int32_t PDFDLG_KEEP = 134;

class kelPDFOptionsDlgC : public kelDialog {
  public:
    kelPDFOptionsDlgC(kelUserObj* parent, const char* title, int32_t helpValue, uint32_t flags);
    ~kelPDFOptionsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    void SetAttachments(const std::vector<PdfAttachment>& attachments);
    const std::vector<PdfAttachment>& Attachments() const { return attachments_; }
    // One page per set labelled "Page 0", "Page 1", ...; the page records stay.
    void LoadPages(const std::vector<IdSet>& sets);
    const std::vector<IdSet>& PageLayerMaps() const { return _layersList; }
    void SetPages(const std::vector<PdfPageSetup>& pages);
    const std::vector<PdfPageSetup>& Pages() const { return pages_; }
    void SetUnits(int32_t units);
    int32_t GetUnits() const { return units_; }
    // The drawing's width and height in points, against which OK checks the
    // margins of pages that follow the drawing (0: no drawing, only negative
    // margins refused there).
    void SetDrawingExtent(double width, double height);
    bool IsOptionChecked() const;

    // The labels of the pages list, in order.
    std::vector<std::string> PageLabels() const;
    kelTreeControl* LayerTree() const { return tree_; }
    // After the tree applied a click to an item: the item and everything below
    // it bring their check states into the selected page's set.
    void TakeItemStates(kelTreeItem* item);

    void _UpdateTree();
    void _UpdatePageSizes();
    void _UpdateUnitLabels();
    void _UpdateAttachments();
    int32_t _GetCurSel();

  private:
    void BuildControls();
    void BuildLayerTree();
    void AddPage();
    void RemovePage();
    void RemovePageAt(int32_t index, bool withRecord);
    bool SelectedPage(int32_t* index, const char* noSelection, const char* noSets, bool error);
    // The selected page's record; null without pages.
    PdfPageSetup* CurrentPage();
    void SetSizeMode(int32_t radio);
    void ApplyPaperSize();
    void ChangeUnits();
    void TakeField(int32_t id);
    void AttachFromDisk();
    void AttachExport();
    void RemoveAttachment();
    void OnOk();
    void ShowFailure(const std::string& message, int32_t page, int32_t field);
    IdSet AllLayers() const;

    std::vector<PdfAttachment> attachments_;
    std::vector<IdSet> _layersList;
    std::vector<PdfPageSetup> pages_;
    int32_t units_ = 0;
    double drawingWidth_ = 0.0;
    double drawingHeight_ = 0.0;
    std::vector<PdfPaperSize> paperSizes_;
    // Every layer in tree order, and each layer's children.
    std::vector<int16_t> layers_;
    std::map<int16_t, std::vector<int16_t>> children_;

    kelListControl* pageList_ = nullptr;
    kelTreeControl* tree_ = nullptr;
    kelFloatControl* width_ = nullptr;
    kelFloatControl* height_ = nullptr;
    kelRadioBtnControl* drawingSize_ = nullptr;
    kelRadioBtnControl* customSize_ = nullptr;
    kelRadioBtnControl* standardSize_ = nullptr;
    kelDropDownControl* sizeList_ = nullptr;
    kelFloatControl* top_ = nullptr;
    kelFloatControl* bottom_ = nullptr;
    kelFloatControl* left_ = nullptr;
    kelFloatControl* right_ = nullptr;
    kelCheckBtnControl* keep_ = nullptr;
    kelDropDownControl* unitList_ = nullptr;
    kelControl* marginsGroup_ = nullptr;
    kelListControl* attachmentList_ = nullptr;
    // The labels' numbers, parallel to the pages.
    std::vector<int32_t> labels_;
    int32_t nextPage_ = 0;
};

// The options dialog the PDF filter runs: the set-up dialog over the filter's
// state, confirmed only by OK.
class PdfSetupDialogPort : public PdfOptionsDialogPort {
  public:
    bool Run(PdfPageSetupState* setup) override;
};

// The attachment name and recipe an attach-mode export gave; the recipe is
// shared by every copy of the list.
PdfAttachment pdfdlg_ExportAttachment(const std::string& name, const ExportRecipe& recipe);
// The recipe of an attachment made by an export; null for a file from disk.
const ExportRecipe* pdfdlg_AttachmentRecipe(const PdfAttachment& attachment);
