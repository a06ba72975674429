// The PDF page set-up dialog (see PDFOptions.h).
#include "modeling/dialogs/pdfsetup/PDFOptions.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "modeling/base/filespecs.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/tree/tree.h"
#include "modeling/ui/treectl/treectl.h"
#include "platform/win/winpaint.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr int kLayerKind = 2;
constexpr uint32_t kPlacement = 0x10000000;
constexpr uint32_t kTitle = 5901;
constexpr uint32_t kTextWidth = 5669;
constexpr uint32_t kTextHeight = 10960;
constexpr uint32_t kTextMargins = 5685;
constexpr uint32_t kTextLastPage = 5707;
constexpr uint32_t kTitleLastPage = 5708;
constexpr uint32_t kTitleCheck = 5850;
constexpr int16_t kTreeIndent = 25;
// Both arrays are indexed by the unit code held in units_, and kUnitNames also fills the units
// drop-down in this order, so a row of the drop-down is itself a unit code. Code 1 gives "Inches"
// and the suffix " (in)". A new unit needs an entry at the same position in both, and the range
// checks against PDFOPT_MILLIMETRES have to cover it.
constexpr const char* kUnitNames[3] = {"Points", "Inches", "Millimeters"};
constexpr const char* kUnitSuffixes[3] = {" (pt)", " (in)", " (mm)"};

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Every item of the tree and of the lists below its items, in display order.
template <class Visitor>
void Visit(kelTree* tree, const Visitor& visit) {
    // This also ends the recursion: an item without a child tree passes null here.
    if (tree == nullptr)
        return;
    for (int32_t i = 0; i < tree->GetCount(); ++i) {
        kelTreeItem* item = tree->GetItem(i);
        if (item == nullptr)
            continue;
        // The item comes before its descendants, and its child tree is fetched only after the
        // visitor has returned.
        visit(item);
        Visit(item->GetChildTree(), visit);
    }
}

}  // namespace

// The recipe is copied to the heap, so the attachment does not depend on the caller's object.
// Copies of the attachment made when lists are copied into and out of the dialog share that one
// recipe through the shared pointer.
PdfAttachment pdfdlg_ExportAttachment(const std::string& name, const ExportRecipe& recipe) {
    return PdfAttachment{name, std::make_shared<ExportRecipe>(recipe)};
}

// The cast is unchecked: the object of an attachment has to be an ExportRecipe or null. Files
// attached from disk carry a null object, so a null result tells a plain file from an export.
const ExportRecipe* pdfdlg_AttachmentRecipe(const PdfAttachment& attachment) {
    return static_cast<const ExportRecipe*>(attachment.object.get());
}

// The order of the calls matters. The controls must exist before anything fills them, and the
// layer tree must be built before AddPage, because a new page starts with all layers and AllLayers
// reads the list that BuildLayerTree collects. The dialog therefore always begins with one page,
// which LoadPages later replaces if the caller has pages of its own.
kelPDFOptionsDlgC::kelPDFOptionsDlgC(kelUserObj* parent, const char* title, int32_t helpValue, uint32_t flags)
    : kelDialog(parent, kDialogId, title, kelRect(300, 131, 1001, 575), flags, helpValue,
                Text(kTitle).c_str()) {
    LoadPosition(kPlacement);
    BuildControls();
    BuildLayerTree();
    AddPage();
    pageList_->SetCurSel(0);
    paperSizes_ = PDFOPT_ReadPageSizes(PDFOPT_PageSizesPath());
    // The drop-down keeps the order of paperSizes_, so ApplyPaperSize can use the selected row
    // directly as an index into that vector.
    for (const PdfPaperSize& size : paperSizes_)
        sizeList_->AddString(size.name.c_str());
    sizeList_->SetCurSel(0);
    for (const char* name : kUnitNames)
        unitList_->AddString(name);
    unitList_->SetCurSel(units_);
    drawingSize_->SetCheck(true);
    keep_->SetCheck(1);
    sizeList_->Disable();
    width_->Disable();
    height_->Disable();
    _UpdateTree();
    // This sets the size radio buttons and the enabled state of the size fields from the first
    // page's own flags, so it has to come after the presets above.
    _UpdatePageSizes();
}

kelPDFOptionsDlgC::~kelPDFOptionsDlgC() {
    SavePosition();
}

void kelPDFOptionsDlgC::BuildControls() {
    // Returns the control with its own type, so that one expression can both register it with the
    // dialog and store it in a typed member.
    const auto add = [this](auto* control) {
        AddControl(control);
        return control;
    };
    const auto field = [&](int32_t id, double value, const kelRect& rect) {
        return add(new kelFloatControl(this, id, KEL_OBJ_TABSTOP, value, rect));
    };
    add(new kelGroupControl(this, 102, 0, Text(5489).c_str(), kelRect(10, 5, 695, 306)));
    pageList_ = add(new kelListControl(this, PDFDLG_PAGES, KEL_OBJ_TABSTOP, kelRect(20, 26, 115, 267), 0));
    tree_ = add(new kelTreeControl(this, PDFDLG_LAYERS, 0, kelRect(120, 26, 381, 267), 0, 0));
    add(new kelPushBtnControl(this, PDFDLG_ADD_PAGE, 0, "+", kelRect(20, 272, 65, 292)));
    add(new kelPushBtnControl(this, PDFDLG_REMOVE_PAGE, 0, "-", kelRect(70, 272, 115, 292)));
    add(new kelPushBtnControl(this, PDFDLG_ALL_LAYERS, 0, Text(5690).c_str(), kelRect(130, 272, 205, 292)));
    add(new kelPushBtnControl(this, PDFDLG_NO_LAYERS, 0, Text(5691).c_str(), kelRect(210, 272, 290, 292)));
    add(new kelPushBtnControl(this, PDFDLG_INVERT_LAYERS, 0, Text(5692).c_str(),
                              kelRect(295, 272, 370, 292)));
    add(new kelGroupControl(this, PDFDLG_SIZE_GROUP, 0, Text(5664).c_str(), kelRect(400, 20, 676, 151)));
    standardSize_ = add(
        new kelRadioBtnControl(this, PDFDLG_STANDARD_SIZE, 0, Text(5665).c_str(), kelRect(410, 40, 481, 61)));
    customSize_ = add(
        new kelRadioBtnControl(this, PDFDLG_CUSTOM_SIZE, 0, Text(5666).c_str(), kelRect(410, 80, 541, 99)));
    sizeList_ =
        add(new kelDropDownControl(this, PDFDLG_PAGE_SIZES, KEL_OBJ_TABSTOP, kelRect(490, 40, 671, 340)));
    drawingSize_ = add(new kelRadioBtnControl(this, PDFDLG_DRAWING_SIZE, 0, Text(5667).c_str(),
                                              kelRect(410, 120, 611, 139)));
    add(new kelPushBtnControl(this, PDFDLG_APPLY_ALL, 0, Text(5668).c_str(), kelRect(430, 250, 581, 274)));
    unitList_ = add(new kelDropDownControl(this, PDFDLG_UNITS, KEL_OBJ_TABSTOP, kelRect(600, 250, 671, 350)));
    keep_ =
        add(new kelCheckBtnControl(this, PDFDLG_KEEP, 0, Text(5718).c_str(), kelRect(410, 280, 590, 304)));
    add(new kelTextControl(this, PDFDLG_WIDTH_LABEL, 0, Text(kTextWidth).c_str(), kelRect(535, 77, 596, 93)));
    add(new kelTextControl(this, PDFDLG_HEIGHT_LABEL, 0, Text(kTextHeight).c_str(),
                           kelRect(535, 103, 596, 119)));
    width_ = field(PDFDLG_WIDTH, 800.0, kelRect(605, 70, 666, 92));
    height_ = field(PDFDLG_HEIGHT, 600.0, kelRect(605, 100, 666, 122));
    // This group has the same id as the page size group above, so a lookup by id cannot tell them
    // apart. The pointer is kept for that reason, and _UpdateUnitLabels changes the caption
    // through it.
    marginsGroup_ = add(new kelGroupControl(this, PDFDLG_SIZE_GROUP, 0, Text(kTextMargins).c_str(),
                                            kelRect(400, 160, 676, 241)));
    constexpr uint32_t kRightAligned = 0x4;
    add(new kelTextControl(this, 125, kRightAligned, Text(5686).c_str(), kelRect(415, 180, 451, 200)));
    add(new kelTextControl(this, 127, kRightAligned, Text(5687).c_str(), kelRect(415, 210, 451, 226)));
    top_ = field(PDFDLG_TOP, 0.0, kelRect(460, 180, 531, 202));
    bottom_ = field(PDFDLG_BOTTOM, 0.0, kelRect(460, 210, 531, 232));
    add(new kelTextControl(this, 126, kRightAligned, Text(5688).c_str(), kelRect(540, 180, 581, 200)));
    add(new kelTextControl(this, 128, kRightAligned, Text(5689).c_str(), kelRect(540, 210, 581, 230)));
    left_ = field(PDFDLG_LEFT, 0.0, kelRect(590, 180, 661, 202));
    right_ = field(PDFDLG_RIGHT, 0.0, kelRect(590, 210, 661, 232));
    add(new kelGroupControl(this, 101, 0, Text(5492).c_str(), kelRect(10, 311, 695, 411)));
    attachmentList_ =
        add(new kelListControl(this, PDFDLG_ATTACHMENTS, KEL_OBJ_TABSTOP, kelRect(20, 331, 555, 401), 0));
    add(new kelPushBtnControl(this, PDFDLG_ATTACH_FILE, 0, Text(5490).c_str(), kelRect(562, 331, 687, 351)));
    add(new kelPushBtnControl(this, PDFDLG_REMOVE_ATTACHMENT, 0, Text(5493).c_str(),
                              kelRect(562, 356, 687, 376)));
    add(new kelPushBtnControl(this, PDFDLG_ATTACH_EXPORT, 0, Text(5710).c_str(),
                              kelRect(562, 381, 687, 401)));
    add(new kelPushBtnControl(this, KEL_ID_OK, 1, Text(128).c_str(), kelRect(210, 417, 300, 437)));
    add(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(129).c_str(), kelRect(315, 417, 405, 437)));
}

// Layer ids are signed in the layer table but unsigned in the page sets. Each place that touches a
// set applies the same cast to 16 bits, so an id of -2 would be 65534 everywhere; a lookup without
// the cast could miss its entry.
IdSet kelPDFOptionsDlgC::AllLayers() const {
    IdSet all;
    for (int16_t id : layers_)
        all.insert(static_cast<uint16_t>(id));
    return all;
}

// Rebuilds layers_, children_ and the tree together. Without a layer table all three stay empty. A
// layer whose chain of parents does not lead to 0 gets no tree item, but it is still in layers_
// and so still counts for AllLayers and for inverting.
void kelPDFOptionsDlgC::BuildLayerTree() {
    layers_.clear();
    children_.clear();
    tree_->DeleteAllItems();
    if (CurrentLayerTable == nullptr)
        return;
    // One walk of the table indexes every layer under its parent; the tree is
    // then built from the index, each layer visited once.
    for (int16_t id = CurrentLayerTable->GetFirst(kLayerKind, 1, -1); id != -1;
         id = CurrentLayerTable->GetNext(id, kLayerKind, 1, -1)) {
        layers_.push_back(id);
        children_[CurrentLayerTable->GetParent(id)].push_back(id);
    }
    // A std::function rather than a plain lambda, because it has to call itself by name to
    // descend. It captures by reference and is used only within this call.
    const std::function<void(kelTreeItem*, int16_t)> addChildren = [&](kelTreeItem* parent, int16_t id) {
        const auto found = children_.find(id);
        if (found == children_.end())
            return;
        for (int16_t child : found->second) {
            auto* item = new kelTreeItemChecked(CurrentLayerTable->GetName(child).c_str(),
                                                static_cast<uintptr_t>(child));
            // Items start checked to match a new page, which has all layers. _UpdateTree later
            // sets them from the selected page's set.
            item->SetChecked(true, false);
            if (parent->AddChild(item, true) != nullptr)
                addChildren(item, child);
        }
    };
    // Key 0 holds the layers without a parent layer. They are shown with GetPath, while the layers
    // below them show only GetName.
    const auto top = children_.find(0);
    if (top == children_.end())
        return;
    for (int16_t id : top->second) {
        auto* item =
            new kelTreeItemChecked(CurrentLayerTable->GetPath(id).c_str(), static_cast<uintptr_t>(id));
        item->SetChecked(true, false);
        if (tree_->AddItem(item, true) != nullptr)
            addChildren(item, id);
    }
}

// Four lists describe the pages in parallel: _layersList (visible layers), pages_ (size and
// margins), labels_ (page numbers) and the rows of pageList_. Entry i of each is the same page, so
// an insertion has to reach all four. The selection is left to the caller.
void kelPDFOptionsDlgC::AddPage() {
    _layersList.push_back(AllLayers());
    pages_.push_back(PDFOPT_NewPage());
    labels_.push_back(nextPage_);
    pageList_->AddString(("Page " + std::to_string(nextPage_)).c_str());
    // The counter does not go back when a page is removed, so a number is not reused: after
    // removing "Page 2" of three, the next page is "Page 4".
    ++nextPage_;
}

// Removes one entry from the parallel lists. With withRecord false the size and margin record
// stays in pages_; LoadPages uses this to exchange the pages while keeping their records. The
// caller chooses the new selection and refreshes the controls.
void kelPDFOptionsDlgC::RemovePageAt(int32_t index, bool withRecord) {
    // The visible list goes first: if it refuses the index, the other lists are left alone and
    // still match it.
    if (!pageList_->DeleteString(index))
        return;
    labels_.erase(labels_.begin() + index);
    if (_layersList.empty())
        LOGGER_Debug("empty _layersList(_DelPage() PDFoptions)", nullptr, 0);
    else if (index < static_cast<int32_t>(_layersList.size()))
        _layersList.erase(_layersList.begin() + index);
    if (withRecord && index < static_cast<int32_t>(pages_.size()))
        pages_.erase(pages_.begin() + index);
}

void kelPDFOptionsDlgC::RemovePage() {
    int32_t count = 0;
    pageList_->GetCount(&count);
    // At least one page has to remain, because the layer tree and the size fields edit the
    // selected page.
    if (count == 1) {
        msgbox_Show(1, Text(kTextLastPage).c_str(), Text(kTitleLastPage).c_str());
        return;
    }
    int32_t index = -1;
    if (!pageList_->GetCurSel(&index, nullptr, 0) || index < 0 || index >= count)
        return;
    RemovePageAt(index, true);
    // Selects the page before the removed one, or the new first page: removing index 3 selects 2,
    // removing index 0 selects 0. The tree and fields are then refreshed for that page.
    pageList_->SetCurSel(index > 0 ? index - 1 : 0);
    _UpdateTree();
    _UpdatePageSizes();
}

void kelPDFOptionsDlgC::SetAttachments(const std::vector<PdfAttachment>& attachments) {
    attachments_ = attachments;
    _UpdateAttachments();
}

// Replaces all pages by one per layer set. Labels here count from 0, so three sets give "Page 0"
// to "Page 2" and the next added page is "Page 3". Existing size records are kept by position, and
// SetPages, called afterwards, can replace them.
void kelPDFOptionsDlgC::LoadPages(const std::vector<IdSet>& sets) {
    int32_t count = 0;
    pageList_->GetCount(&count);
    // Runs from the last row down, so that a deletion does not shift the rows still to be removed.
    for (int32_t i = count - 1; i >= 0; --i)
        RemovePageAt(i, false);
    // Both lists are emptied outright as well, so they hold exactly the new pages whatever the
    // loop above managed to delete.
    _layersList.clear();
    labels_.clear();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        pageList_->AddString(("Page " + std::to_string(i)).c_str());
        labels_.push_back(static_cast<int32_t>(i));
        _layersList.push_back(sets[i]);
    }
    nextPage_ = static_cast<int32_t>(sets.size());
    // The records follow the pages: a missing one is a new page's default.
    pages_.resize(sets.size(), PDFOPT_NewPage());
    pageList_->SetCurSel(0);
    _UpdateTree();
    _UpdatePageSizes();
}

// Has to follow LoadPages: the number of records is fitted to the layer sets present at that
// moment. With three sets and one record, pages 1 and 2 get default records; with one set and
// three records, the last two are dropped.
void kelPDFOptionsDlgC::SetPages(const std::vector<PdfPageSetup>& pages) {
    pages_ = pages;
    // Entry i of every list is the same page: records missing for a loaded
    // page are a new page's, surplus ones have no page to describe.
    pages_.resize(_layersList.size(), PDFOPT_NewPage());
    _UpdatePageSizes();
}

// Only names the unit in which the stored values already are; nothing is converted, which is the
// work of ChangeUnits. A code out of range is still stored, but the drop-down then keeps its
// selection.
void kelPDFOptionsDlgC::SetUnits(int32_t units) {
    units_ = units;
    if (units >= 0 && units <= PDFOPT_MILLIMETRES)
        unitList_->SetCurSel(units);
}

bool kelPDFOptionsDlgC::IsOptionChecked() const {
    return keep_ != nullptr && keep_->IsChecked();
}

std::vector<std::string> kelPDFOptionsDlgC::PageLabels() const {
    std::vector<std::string> labels;
    for (int32_t number : labels_)
        labels.push_back("Page " + std::to_string(number));
    return labels;
}

// Gives an index into pages_, falling back to 0 when nothing is selected or the row has no record.
// That fallback is a valid index only if pages_ is not empty, so callers check this first.
int32_t kelPDFOptionsDlgC::_GetCurSel() {
    int32_t index = -1;
    if (!pageList_->GetCurSel(&index, nullptr, 0) || index < 0) {
        LOGGER_Error("Cannot get the current item(_GetCurSel() PDFOptions)", nullptr, 0);
        return 0;
    }
    if (index >= static_cast<int32_t>(pages_.size())) {
        LOGGER_Error("The selected index is invalid(_GetCurSel() PDFOptions)", nullptr, 0);
        return 0;
    }
    return index;
}

// Finds the selected page for work on its layer set and gives true only if the index is valid in
// _layersList. On false the index may still have been written and must not be used. The flag picks
// the log level: error for the layer buttons, debug for refreshes and tree clicks.
bool kelPDFOptionsDlgC::SelectedPage(int32_t* index, const char* noSelection, const char* noSets,
                                     bool error) {
    const auto report = error ? LOGGER_Error : LOGGER_Debug;
    if (!pageList_->GetCurSel(index, nullptr, 0) || *index < 0) {
        report(noSelection, nullptr, 0);
        return false;
    }
    if (_layersList.empty() || *index >= static_cast<int32_t>(_layersList.size())) {
        report(noSets, nullptr, 0);
        return false;
    }
    return true;
}

void kelPDFOptionsDlgC::_UpdateTree() {
    int32_t index = -1;
    if (!SelectedPage(&index, "Cannot get the current item(_UpdateTree() PDFOptions)",
                      "_layersList is empty (_UpdateTree() PDFOptions)", false))
        return;
    const IdSet& set = _layersList[static_cast<std::size_t>(index)];
    // Every item of the tree is a checked item this dialog made.
    bool expanded = false;
    // Every collapsed item is opened, so each refresh shows the whole tree. The check mark then
    // comes from the page's set; a layer missing from the set is unchecked.
    Visit(tree_->GetTreeData(), [&](kelTreeItem* item) {
        if (item->IsExpanded() == 0) {
            item->SetExpanded(1, false, nullptr);
            expanded = true;
        }
        static_cast<kelTreeItemChecked*>(item)->SetChecked(
            set.count(static_cast<uint16_t>(item->GetData())) != 0, true);
    });
    // The rows move only when a branch opened: the bars are measured again then.
    tree_->UpdateScrollBars(expanded);
    // Painted with the next paint, once however many refreshes come before it.
    InvalidateRect(tree_->GetHwnd(), nullptr, false);
}

// The reverse of _UpdateTree: it copies check marks from the tree into the selected page's set. A
// null item, as from a click beside the rows, changes nothing.
void kelPDFOptionsDlgC::TakeItemStates(kelTreeItem* item) {
    int32_t index = -1;
    if (item == nullptr || !SelectedPage(&index, "Cannot get current item (evtTREE_Layers() PDFoptions)",
                                         "empty _layersList(evtTREE_Layers() PDFoptions)", false))
        return;
    IdSet& set = _layersList[static_cast<std::size_t>(index)];
    const auto take = [&](kelTreeItem* one) {
        const auto id = static_cast<uint16_t>(one->GetData());
        auto* checked = dynamic_cast<kelTreeItemChecked*>(one);
        if (checked != nullptr && checked->IsChecked())
            set.insert(id);
        else
            set.erase(id);
    };
    take(item);
    // The descendants are read too, so check marks that the click changed below the item also
    // reach the set.
    Visit(item->GetChildTree(), take);
}

// Shows the selected page's record in the controls. It runs after anything that changes the
// selection or the record, and it also sets which of the size controls can be used.
void kelPDFOptionsDlgC::_UpdatePageSizes() {
    int32_t index = -1;
    if (!pageList_->GetCurSel(&index, nullptr, 0) || index < 0) {
        LOGGER_Debug("Cannot get the current item(_UpdatePageSizes() PDFOptions)", nullptr, 0);
        return;
    }
    if (pages_.empty()) {
        LOGGER_Debug("_layersList is empty (_UpdatePageSizes() PDFOptions)", nullptr, 0);
        return;
    }
    const PdfPageSetup& page = pages_[static_cast<std::size_t>(_GetCurSel())];
    // The record's number is taken as a row of the paper size drop-down.
    sizeList_->SetCurSel(page.number);
    width_->SetValue(page.values[PDFOPT_WIDTH]);
    height_->SetValue(page.values[PDFOPT_HEIGHT]);
    top_->SetValue(page.values[PDFOPT_TOP]);
    bottom_->SetValue(page.values[PDFOPT_BOTTOM]);
    left_->SetValue(page.values[PDFOPT_LEFT]);
    right_->SetValue(page.values[PDFOPT_RIGHT]);
    // flag2 outranks flag1: a page with both set is shown as drawing size. Only with both clear is
    // the size custom, which is also the only mode where width and height can be typed.
    const int32_t mode = page.flag2   ? PDFDLG_DRAWING_SIZE
                         : page.flag1 ? PDFDLG_STANDARD_SIZE
                                      : PDFDLG_CUSTOM_SIZE;
    drawingSize_->SetCheck(mode == PDFDLG_DRAWING_SIZE);
    standardSize_->SetCheck(mode == PDFDLG_STANDARD_SIZE);
    customSize_->SetCheck(mode == PDFDLG_CUSTOM_SIZE);
    sizeList_->Enable(mode == PDFDLG_STANDARD_SIZE ? 1 : 0);
    width_->Enable(mode == PDFDLG_CUSTOM_SIZE ? 1 : 0);
    height_->Enable(mode == PDFDLG_CUSTOM_SIZE ? 1 : 0);
}

// Rewrites the three captions from their base texts each time, so suffixes do not pile up when the
// unit changes. An unknown unit is logged and leaves the captions without a suffix.
void kelPDFOptionsDlgC::_UpdateUnitLabels() {
    std::string suffix;
    if (units_ >= 0 && units_ <= PDFOPT_MILLIMETRES)
        suffix = kUnitSuffixes[units_];
    else
        LOGGER_Error("Unknown unit type", "PDFOptions", __LINE__);
    SetItemText(PDFDLG_WIDTH_LABEL, (Text(kTextWidth) + suffix).c_str());
    SetItemText(PDFDLG_HEIGHT_LABEL, (Text(kTextHeight) + suffix).c_str());
    marginsGroup_->SetText((Text(kTextMargins) + suffix).c_str());
}

// Refills the list from attachments_ and selects the last entry, which is the new one after an
// addition. Rows and vector share their order, on which RemoveAttachment relies.
void kelPDFOptionsDlgC::_UpdateAttachments() {
    attachmentList_->ResetContent();
    for (const PdfAttachment& attachment : attachments_)
        attachmentList_->AddString(attachment.path.c_str());
    if (!attachments_.empty())
        attachmentList_->SetCurSel(static_cast<int32_t>(attachments_.size()) - 1);
}

// The pointer leads into pages_, so it must not be kept across a call that adds, removes or
// replaces pages. It is null when there are no records.
PdfPageSetup* kelPDFOptionsDlgC::CurrentPage() {
    return pages_.empty() ? nullptr : &pages_[static_cast<std::size_t>(_GetCurSel())];
}

// Writes the chosen mode into the page's flags. Standard gives flag1 set and flag2 clear, custom
// gives both clear, and drawing size sets flag2 but leaves flag1 as it was, since _UpdatePageSizes
// looks at flag2 first.
void kelPDFOptionsDlgC::SetSizeMode(int32_t radio) {
    PdfPageSetup* current = CurrentPage();
    if (current == nullptr)
        return;
    PdfPageSetup& page = *current;
    sizeList_->Enable(radio == PDFDLG_STANDARD_SIZE ? 1 : 0);
    width_->Enable(radio == PDFDLG_CUSTOM_SIZE ? 1 : 0);
    height_->Enable(radio == PDFDLG_CUSTOM_SIZE ? 1 : 0);
    page.flag2 = radio == PDFDLG_DRAWING_SIZE;
    if (radio == PDFDLG_STANDARD_SIZE) {
        page.flag1 = true;
        // The size selected in the drop-down is applied at once, so the record does not keep the
        // former dimensions under the standard mode.
        ApplyPaperSize();
    } else if (radio == PDFDLG_CUSTOM_SIZE) {
        page.flag1 = false;
    } else {
        _UpdatePageSizes();
    }
}

void kelPDFOptionsDlgC::ApplyPaperSize() {
    int32_t index = -1;
    if (!sizeList_->GetCurSel(&index, nullptr, 0) || index < 0 ||
        index >= static_cast<int32_t>(paperSizes_.size()))
        return;
    PDFOPT_ApplyPaperSize(CurrentPage(), paperSizes_[static_cast<std::size_t>(index)], index, units_);
    _UpdatePageSizes();
}

void kelPDFOptionsDlgC::ChangeUnits() {
    int32_t units = 0;
    if (!unitList_->GetCurSel(&units, nullptr, 0) || units < 0)
        units = 0;
    // The conversion needs both the old and the new unit, so units_ may change only after it. All
    // pages are converted, not just the selected one, because they share the single unit.
    PDFOPT_ConvertPages(&pages_, units_, units);
    units_ = units;
    _UpdatePageSizes();
    _UpdateUnitLabels();
}

// Takes a typed change of one of the six number fields into the current page. The OK button is
// judged anew on each change, whichever field it came from, and is enabled only while width and
// height both read as numbers above 0.
void kelPDFOptionsDlgC::TakeField(int32_t id) {
    double width = 0.0;
    double height = 0.0;
    const bool sizesValid =
        width_->GetDouble(&width) != 0 && height_->GetDouble(&height) != 0 && width > 0.0 && height > 0.0;
    if (kelControl* ok = FindControl(KEL_ID_OK))
        ok->Enable(sizesValid ? 1 : 0);
    // The three arrays run in parallel: position k names a control, its slot in the record and its
    // id. Reordering one means reordering all; position 3 is the left margin in each.
    kelFloatControl* const fields[] = {width_, height_, top_, left_, bottom_, right_};
    const int slots[] = {PDFOPT_WIDTH, PDFOPT_HEIGHT, PDFOPT_TOP, PDFOPT_LEFT, PDFOPT_BOTTOM, PDFOPT_RIGHT};
    const int32_t ids[] = {PDFDLG_WIDTH, PDFDLG_HEIGHT, PDFDLG_TOP, PDFDLG_LEFT, PDFDLG_BOTTOM, PDFDLG_RIGHT};
    for (int k = 0; k < 6; ++k) {
        if (ids[k] != id)
            continue;
        double value = 0.0;
        // Only a number the field holds is stored: typing that is not one
        // leaves the page as it was.
        PdfPageSetup* page = CurrentPage();
        // Margins may be 0, so zero is accepted here, while a negative number leaves the record as
        // it was.
        if (page != nullptr && fields[k]->GetDouble(&value) != 0 && value >= 0.0)
            page->values[slots[k]] = value;
    }
}

void kelPDFOptionsDlgC::AttachFromDisk() {
    FileSpec spec;
    if (win_OpenFileRequest(&spec, 0) != 1)
        return;
    // The null object marks a plain file, for which pdfdlg_AttachmentRecipe gives null.
    attachments_.push_back(PdfAttachment{spec.FullPath(), nullptr});
    _UpdateAttachments();
}

void kelPDFOptionsDlgC::AttachExport() {
    kelImportExportDlgC options(this, 0, 1, 1);
    // This dialog is hidden while the export options run and shown again on both outcomes, so an
    // early return added in between would leave it hidden.
    Show(0);
    if (options.DoModal() == 1) {
        attachments_.push_back(pdfdlg_ExportAttachment(options.GetAttachName(), options.Recipe()));
        _UpdateAttachments();
    }
    Show(1);
}

void kelPDFOptionsDlgC::RemoveAttachment() {
    int32_t index = -1;
    // By position: two attachments may share a name.
    if (!attachmentList_->GetCurSel(&index, nullptr, 0) || index < 0 ||
        index >= static_cast<int32_t>(attachments_.size()))
        return;
    attachments_.erase(attachments_.begin() + index);
    _UpdateAttachments();
}

// Selects the page at fault and refreshes fields and tree itself before moving the focus, so the
// user sees the values the message is about.
void kelPDFOptionsDlgC::ShowFailure(const std::string& message, int32_t page, int32_t field) {
    msgbox_Run(message.c_str(), Text(kTitleCheck).c_str(), 1);
    pageList_->SetCurSel(page);
    _UpdatePageSizes();
    _UpdateTree();
    if (kelControl* control = FindControl(field))
        control->SetFocus(1);
}

void kelPDFOptionsDlgC::SetDrawingExtent(double width, double height) {
    drawingWidth_ = width;
    drawingHeight_ = height;
}

// Closes the dialog with 1 only if both checks pass. Sizes are checked before margins, and the
// first failure ends the attempt with the dialog still open on the page and field concerned.
void kelPDFOptionsDlgC::OnOk() {
    int32_t units = 0;
    if (unitList_->GetCurSel(&units, nullptr, 0) && units >= 0)
        SetUnits(units);
    else
        LOGGER_Error("Cannot get current item(Units combo)", "PDFOptions", __LINE__);
    std::string message;
    int32_t first = -1;
    bool flag = false;
    if (!PDFOPT_CheckPageSizes(pages_, units_, &message, &first, &flag)) {
        // The check's flag tells which of the two fields gets the focus: width if set, otherwise
        // height. The margin check below uses it the same way for top and left.
        ShowFailure(message, first, flag ? PDFDLG_WIDTH : PDFDLG_HEIGHT);
        return;
    }
    // The drawing extent is held in unit 0, points, while the page records are in units_. It is
    // converted here so that the margin check compares like with like.
    const double toUnits = PDFOPT_UnitFactor(0, units_);
    if (!PDFOPT_CheckMargins(pages_, &message, &first, &flag, drawingWidth_ * toUnits,
                             drawingHeight_ * toUnits)) {
        ShowFailure(message, first, flag ? PDFDLG_TOP : PDFDLG_LEFT);
        return;
    }
    EndDialog(1);
}

// Routes the controls' events to the methods above. A branch that has dealt with its event leaves
// handled true, which sets the result to 1 and keeps the event from the base class. The initial
// event and tree clicks are acted on here but still passed on, as is everything unrecognised.
void kelPDFOptionsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const int16_t code = event->code;
    const auto pushed = [&](int32_t id) { return kel_ButtonPushed(event, controlId, id); };
    // Shared frame of the three layer buttons: find the selected page's set, let the callback
    // change it, then show the result in the tree. Without a valid page the callback does not run.
    const auto layersOfPage = [&](const std::function<void(IdSet&)>& change) {
        int32_t index = -1;
        if (SelectedPage(&index, "Cannot get the current item(_UpdateTree() PDFOptions)",
                         "_layersList is empty (_UpdateTree() PDFOptions)", true)) {
            change(_layersList[static_cast<std::size_t>(index)]);
            _UpdateTree();
        }
    };
    bool handled = true;
    if (controlId == kDialogId && event->group == KEL_GROUP_DIALOG && code == KEL_DLG_INIT) {
        // Brings the drop-down in line with units_; the stored values are not converted.
        SetUnits(units_);
        _UpdateUnitLabels();
        tree_->UpdateScrollBars(true);
        tree_->Redraw(false);
        handled = false;
    } else if (pushed(KEL_ID_OK)) {
        OnOk();
    } else if (pushed(KEL_ID_CANCEL)) {
        EndDialog(0);
    } else if (controlId == PDFDLG_PAGES && event->group == KEL_GROUP_LIST && code == KEL_LIST_SELCHANGE) {
        _UpdateTree();
        _UpdatePageSizes();
    } else if (controlId == PDFDLG_LAYERS && event->group == KEL_GROUP_RAW && code == KEL_RAW_MOUSEBTN) {
        // The tree applied the click already: its states are the user's.
        if ((event->flags & KEL_FLAG_PRIMARY_DOWN) != 0)
            TakeItemStates(tree_->ItemAt(event->x, event->y, nullptr, true));
        handled = false;
    } else if (pushed(PDFDLG_ADD_PAGE)) {
        AddPage();
        int32_t count = 0;
        pageList_->GetCount(&count);
        // A new page is appended, so its row is count - 1; it is selected before the refreshes,
        // which read the selection.
        pageList_->SetCurSel(count - 1);
        _UpdateTree();
        _UpdatePageSizes();
    } else if (pushed(PDFDLG_REMOVE_PAGE)) {
        RemovePage();
    } else if (pushed(PDFDLG_ALL_LAYERS)) {
        layersOfPage([&](IdSet& set) { set = AllLayers(); });
    } else if (pushed(PDFDLG_NO_LAYERS)) {
        layersOfPage([&](IdSet& set) { set.clear(); });
    } else if (pushed(PDFDLG_INVERT_LAYERS)) {
        layersOfPage([&](IdSet& set) {
            IdSet inverted;
            // Inverts against the layers of the table: with layers 1, 2 and 3 and the set {2} the
            // result is {1, 3}. Ids in the set that the table does not have are dropped.
            for (int16_t id : layers_)
                if (set.count(static_cast<uint16_t>(id)) == 0)
                    inverted.insert(static_cast<uint16_t>(id));
            set = std::move(inverted);
        });
    } else if (event->group == KEL_GROUP_RADIOBTN && code == KEL_RADIO_CLICKED &&
               (controlId == PDFDLG_STANDARD_SIZE || controlId == PDFDLG_CUSTOM_SIZE ||
                controlId == PDFDLG_DRAWING_SIZE)) {
        SetSizeMode(controlId);
    } else if (controlId == PDFDLG_PAGE_SIZES && event->group == KEL_GROUP_LIST &&
               code == KEL_LIST_SELCHANGE) {
        ApplyPaperSize();
    } else if (controlId == PDFDLG_UNITS && event->group == KEL_GROUP_LIST && code == KEL_LIST_SELCHANGE) {
        ChangeUnits();
    } else if (event->group == KEL_GROUP_EDIT && code == KEL_EDIT_TEXTCHANGE &&
               (controlId == PDFDLG_WIDTH || controlId == PDFDLG_HEIGHT || controlId == PDFDLG_TOP ||
                controlId == PDFDLG_LEFT || controlId == PDFDLG_BOTTOM || controlId == PDFDLG_RIGHT)) {
        TakeField(controlId);
    } else if (pushed(PDFDLG_APPLY_ALL)) {
        if (const PdfPageSetup* page = CurrentPage()) {
            // Copied first, because page points into the vector that is about to be overwritten.
            // Only size and margin records are spread; each page keeps its own layer set.
            const PdfPageSetup current = *page;
            std::fill(pages_.begin(), pages_.end(), current);
        }
    } else if (pushed(PDFDLG_ATTACH_FILE)) {
        AttachFromDisk();
    } else if (pushed(PDFDLG_REMOVE_ATTACHMENT)) {
        RemoveAttachment();
    } else if (pushed(PDFDLG_ATTACH_EXPORT)) {
        AttachExport();
    } else {
        handled = false;
    }
    if (handled) {
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// Fills the dialog from the setup, runs it and writes the result back only on OK; otherwise the
// setup is untouched and the result is false. Empty lists are not passed on, so the dialog keeps
// its single default page.
bool PdfSetupDialogPort::Run(PdfPageSetupState* setup) {
    if (setup == nullptr)
        return false;
    kelPDFOptionsDlgC dialog(nullptr, IString_Text(kTitle).c_str(), 0, 1);
    if (!setup->attachments.empty())
        dialog.SetAttachments(setup->attachments);
    // The layer sets go in before the page records, because SetPages fits the records to the pages
    // that exist by then.
    if (!setup->pageLayerSets.empty())
        dialog.LoadPages(setup->pageLayerSets);
    if (!setup->pages.empty())
        dialog.SetPages(setup->pages);
    // The records are taken to be in the setup's units already, so the unit is set without
    // converting them.
    dialog.SetUnits(setup->units);
    dialog.SetDrawingExtent(setup->drawingWidth, setup->drawingHeight);
    if (dialog.DoModal() != 1)
        return false;
    setup->attachments = dialog.Attachments();
    setup->pageLayerSets = dialog.PageLayerMaps();
    setup->pages = dialog.Pages();
    setup->units = dialog.GetUnits();
    setup->keepWithWindow = dialog.IsOptionChecked();
    return true;
}
