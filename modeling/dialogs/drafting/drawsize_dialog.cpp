// The Print Layout dialog (see drawsize_dialog.h).
#include "modeling/dialogs/drafting/drawsize_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/drawsize_sheetlist.h"
#include "modeling/display/redraw/decorations.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/ports/message_port.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/printing/print_setup.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// Lays the drawing out on sheets and printer pages, editing the caller's PageSetup while the
// dialog is open. Handlers turn input into working sizes, page counts, an overlap and a scale,
// each with a flag for unreadable text; UpdateSide derives a side from its pages or the pages from
// the side, and Commit writes the record once IsValid passes. HandleEvent wraps every event: the
// handler runs first, then one pending view redraw, then the OK button and message. Initialise has
// to succeed before the others may use target_. Leaving without OK puts saved_ back.
constexpr uint32_t kRightAligned = 0x4;
constexpr int16_t kFill = 2;
constexpr int16_t kFrame = 5;
// ComputeExtents starts its box from this value and ExtentsKnown compares against it, so both must
// keep using the same constant.
constexpr double kNoExtent = 1e12;
// The preview shows 4 % more than the sheet and the drawing on each side.
constexpr double kPreviewMargin = 1.04;

// Texts.
constexpr uint32_t kTitle = 4238;
constexpr uint32_t kCaption = 8920;
constexpr uint32_t kLayoutGroup = 8921;
constexpr uint32_t kModeTexts[4] = {8922, 8923, 8924, 8925};
constexpr uint32_t kSheetGroup = 8926;
constexpr uint32_t kCustomSheet = 8927;
constexpr uint32_t kWidthText = 8928;
constexpr uint32_t kHeightText = 8929;
constexpr uint32_t kPagesHeading = 8930;
constexpr uint32_t kDownText = 8931;
constexpr uint32_t kAcrossText = 8932;
constexpr uint32_t kOverlapText = 8933;
constexpr uint32_t kScaleGroup = 8934;
constexpr uint32_t kPreviewText = 2211;
constexpr uint32_t kPreviewDrawsText = 8935;
constexpr uint32_t kShowPagesText = 8936;
constexpr uint32_t kFitSheetText = 8937;
constexpr uint32_t kFitScaleText = 8938;
constexpr uint32_t kCenterText = 8939;
constexpr uint32_t kSelectedText = 8940;
constexpr uint32_t kPrintSetupText = 1712;
constexpr uint32_t kPrinterResText = 8941;
constexpr uint32_t kResolutionText = 8942;
constexpr uint32_t kNoPrinterText = 8943;
constexpr uint32_t kBadWidthText = 8944;
constexpr uint32_t kBadHeightText = 8945;
constexpr uint32_t kBadDownText = 8946;
constexpr uint32_t kBadAcrossText = 8947;
constexpr uint32_t kBadOverlapText = 8948;
constexpr uint32_t kBadScaleText = 8949;
constexpr uint32_t kPageCapText = 8950;
constexpr uint32_t kNoPageText = 8951;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;

// The rows each layout mode shows.
constexpr int32_t kSheetRows[] = {DRAWSIZE_SHEET_GROUP_ID, DRAWSIZE_SHEET,      DRAWSIZE_WIDTH_LABEL,
                                  DRAWSIZE_WIDTH,          DRAWSIZE_WIDTH_UNIT, DRAWSIZE_HEIGHT_LABEL,
                                  DRAWSIZE_HEIGHT,         DRAWSIZE_HEIGHT_UNIT};
constexpr int32_t kPageRows[] = {DRAWSIZE_PAGES_HEADING, DRAWSIZE_DOWN_LABEL,  DRAWSIZE_DOWN,
                                 DRAWSIZE_ACROSS_LABEL,  DRAWSIZE_ACROSS,      DRAWSIZE_OVERLAP_LABEL,
                                 DRAWSIZE_OVERLAP,       DRAWSIZE_OVERLAP_UNIT};
// Disabled when the printer gives no resolution.
constexpr int32_t kEditing[] = {
    DRAWSIZE_MODE,           DRAWSIZE_SHEET, DRAWSIZE_SCALE_LIST, DRAWSIZE_PREVIEW_DRAWS, DRAWSIZE_SELECTED,
    DRAWSIZE_SHOW_PAGES_BOX, DRAWSIZE_WIDTH, DRAWSIZE_HEIGHT,     DRAWSIZE_DOWN,          DRAWSIZE_ACROSS,
    DRAWSIZE_OVERLAP,        DRAWSIZE_SCALE, DRAWSIZE_FIT_SHEET,  DRAWSIZE_FIT_SCALE,     DRAWSIZE_CENTER};

std::string Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

// The finite test is needed because infinity is also greater than 0; NaN fails as well.
bool Positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

int32_t SelectedCount() {
    return gSelect != nullptr ? gSelect->Count() : 0;
}

// The selected item of a list; -1 when none is.
int32_t Selected(kelDialog& dialog, int32_t id, std::string* text = nullptr) {
    // The cast gives null both for a missing control and for one of another type, and either
    // counts as nothing selected. The text argument is written only on success.
    auto* list = dynamic_cast<kelDropDownControl*>(dialog.FindControl(id));
    int32_t index = -1;
    char buffer[129] = "";
    if (list == nullptr || !list->GetCurSel(&index, buffer, sizeof buffer))
        return -1;
    if (text != nullptr)
        *text = buffer;
    return index;
}

// Returns the first sheet with exactly this name, or null, as for the "Custom" item when no sheet
// is called that. The pointer refers into the vector, so it must not be kept across FillSheetList,
// which replaces sheets_.
const DrawSizeSheet* FindSheet(const std::vector<DrawSizeSheet>& sheets, const std::string& name) {
    for (const DrawSizeSheet& sheet : sheets)
        if (sheet.name == name)
            return &sheet;
    return nullptr;
}

}  // namespace

// saved_ is copied from the record before anything can edit it, and is what Restore writes back. A
// null target gets a default copy here, and Initialise then closes the dialog.
kelDrawSizeDlgC::kelDrawSizeDlgC(PageSetup* target, int32_t helpValue, uint32_t flags)
    : kelDialog(DRAWSIZE_DIALOG, Text(kTitle, "Drawing Size").c_str(), dlg_UnitBox(330, 252), flags,
                helpValue, "Print Layout"),
      target_(target),
      saved_(target != nullptr ? *target : PageSetup()),
      preview_(dlg_UnitRect(164, 16, 318, 112)) {
    // The overlap and scale are read here because InitSizes already needs both to count the pages.
    // A negative margin is raised to 0, since EntriesValid refuses an overlap below that.
    if (target_ != nullptr) {
        overlap_ = std::max(0.0, target_->margin);
        scale_ = target_->GetScale();
    }
    // Read once for the life of the dialog: the unit labels, the sheet list and the conversions in
    // ToInches and ShowLength must agree on it. The working lengths themselves are in inches in
    // either case.
    metric_ = drawsize_MetricUnit();
    SetTitle(Text(kCaption, "Print Layout").c_str());
    // The scale field first: it takes the keyboard when the dialog opens, and
    // the show-pages box is the next stop of the Tab key. A frame made before
    // its controls lies under them, so they take the clicks.
    AddControl(
        new kelGroupControl(this, -1, 0, Text(kScaleGroup, "Scale").c_str(), dlg_UnitRect(6, 160, 150, 188)));
    AddControl(new kelEditControl(this, DRAWSIZE_SCALE, 0, "", dlg_UnitRect(86, 170, 144, 183)));
    AddControl(new kelCheckBtnControl(this, DRAWSIZE_SHOW_PAGES_BOX, KEL_OBJ_TABSTOP,
                                      Text(kShowPagesText, "Show pages in the drawing window").c_str(),
                                      dlg_UnitRect(164, 130, 324, 142)));
    AddControl(
        new kelGroupControl(this, -1, 0, Text(kLayoutGroup, "Layout").c_str(), dlg_UnitRect(6, 4, 150, 32)));
    AddControl(new kelDropDownControl(this, DRAWSIZE_MODE, 0, dlg_UnitRect(12, 14, 144, 80)));
    AddControl(new kelGroupControl(this, DRAWSIZE_SHEET_GROUP_ID, 0, Text(kSheetGroup, "Sheet").c_str(),
                                   dlg_UnitRect(6, 36, 150, 94)));
    AddControl(new kelDropDownControl(this, DRAWSIZE_SHEET, 0, dlg_UnitRect(12, 46, 144, 140)));
    AddControl(new kelTextControl(this, DRAWSIZE_WIDTH_LABEL, kRightAligned,
                                  Text(kWidthText, "Width:").c_str(), dlg_UnitRect(12, 64, 50, 74)));
    AddControl(new kelEditControl(this, DRAWSIZE_WIDTH, 0, "", dlg_UnitRect(54, 62, 110, 75)));
    AddControl(new kelTextControl(this, DRAWSIZE_WIDTH_UNIT, 0, "", dlg_UnitRect(114, 64, 148, 74)));
    AddControl(new kelTextControl(this, DRAWSIZE_HEIGHT_LABEL, kRightAligned,
                                  Text(kHeightText, "Height:").c_str(), dlg_UnitRect(12, 80, 50, 90)));
    AddControl(new kelEditControl(this, DRAWSIZE_HEIGHT, 0, "", dlg_UnitRect(54, 78, 110, 91)));
    AddControl(new kelTextControl(this, DRAWSIZE_HEIGHT_UNIT, 0, "", dlg_UnitRect(114, 80, 148, 90)));
    AddControl(new kelTextControl(this, DRAWSIZE_PAGES_HEADING, 0,
                                  Text(kPagesHeading, "Printer pages").c_str(),
                                  dlg_UnitRect(8, 98, 148, 108)));
    AddControl(new kelTextControl(this, DRAWSIZE_DOWN_LABEL, kRightAligned,
                                  Text(kDownText, "Pages down:").c_str(), dlg_UnitRect(8, 112, 62, 122)));
    AddControl(new kelEditControl(this, DRAWSIZE_DOWN, 0, "", dlg_UnitRect(66, 110, 110, 123)));
    AddControl(new kelTextControl(this, DRAWSIZE_ACROSS_LABEL, kRightAligned,
                                  Text(kAcrossText, "Pages across:").c_str(), dlg_UnitRect(8, 128, 62, 138)));
    AddControl(new kelEditControl(this, DRAWSIZE_ACROSS, 0, "", dlg_UnitRect(66, 126, 110, 139)));
    AddControl(new kelTextControl(this, DRAWSIZE_OVERLAP_LABEL, kRightAligned,
                                  Text(kOverlapText, "Overlap:").c_str(), dlg_UnitRect(8, 144, 62, 154)));
    AddControl(new kelEditControl(this, DRAWSIZE_OVERLAP, 0, "", dlg_UnitRect(66, 142, 110, 155)));
    AddControl(new kelTextControl(this, DRAWSIZE_OVERLAP_UNIT, 0, "", dlg_UnitRect(114, 144, 148, 154)));
    AddControl(new kelDropDownControl(this, DRAWSIZE_SCALE_LIST, 0, dlg_UnitRect(12, 170, 80, 240)));
    // The preview is painted on the dialog itself: no frame window covers it.
    AddControl(new kelTextControl(this, -1, 0, Text(kPreviewText, "Preview").c_str(),
                                  dlg_UnitRect(164, 4, 318, 14)));
    AddControl(new kelCheckBtnControl(this, DRAWSIZE_PREVIEW_DRAWS, KEL_OBJ_TABSTOP,
                                      Text(kPreviewDrawsText, "Draw the drawing").c_str(),
                                      dlg_UnitRect(164, 116, 318, 128)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, Text(kOk, "OK").c_str(), dlg_UnitRect(196, 232, 256, 246)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, Text(kCancel, "Cancel").c_str(),
                                     dlg_UnitRect(262, 232, 324, 246)));
    AddControl(new kelPushBtnControl(this, DRAWSIZE_FIT_SHEET, 0,
                                     Text(kFitSheetText, "Fit Sheet to Drawing").c_str(),
                                     dlg_UnitRect(164, 160, 242, 174)));
    AddControl(new kelPushBtnControl(this, DRAWSIZE_FIT_SCALE, 0,
                                     Text(kFitScaleText, "Fit Scale to Sheet").c_str(),
                                     dlg_UnitRect(246, 160, 324, 174)));
    AddControl(new kelPushBtnControl(this, DRAWSIZE_CENTER, 0, Text(kCenterText, "Center on Sheet").c_str(),
                                     dlg_UnitRect(164, 178, 242, 192)));
    AddControl(new kelCheckBtnControl(this, DRAWSIZE_SELECTED, KEL_OBJ_TABSTOP,
                                      Text(kSelectedText, "Selected entities only").c_str(),
                                      dlg_UnitRect(164, 144, 324, 156)));
    AddControl(new kelPushBtnControl(this, DRAWSIZE_PRINT_SETUP, 0,
                                     Text(kPrintSetupText, "Print Setup...").c_str(),
                                     dlg_UnitRect(246, 178, 324, 192)));
    AddControl(new kelCheckBtnControl(this, DRAWSIZE_PRINTER_RES, KEL_OBJ_TABSTOP,
                                      Text(kPrinterResText, "Printer resolution for drawing views").c_str(),
                                      dlg_UnitRect(6, 194, 160, 206)));
    AddControl(new kelTextControl(this, DRAWSIZE_RES_LINE, 0, "", dlg_UnitRect(6, 208, 160, 218)));
    AddControl(new kelTextControl(this, DRAWSIZE_MESSAGE, 0, "", dlg_UnitRect(6, 220, 324, 230)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelDrawSizeDlgC::~kelDrawSizeDlgC() {
    // Closed any way but OK (Cancel, Escape, the close box): the record as it was.
    if (GetResult() != 1 && !restored_)
        Restore();
    SavePosition();
}

// ---- initialisation ----

void kelDrawSizeDlgC::Initialise() {
    // Both early exits leave initialised_ false, so HandleEvent does not go on to judge values
    // that were not loaded. Commit and the fitting methods use target_ without a test of their own
    // and rely on this one.
    if (target_ == nullptr) {
        EndDialog(0);
        return;
    }
    if (DrawSize_InitPrinterMetrics() == 0) {
        message_Port().MessageBox(1, Text(kNoPageText, "No printer page could be read."),
                                  Text(kCaption, "Print Layout"));
        EndDialog(0);
        return;
    }
    const std::string unit = UNIT_GetName(metric_ ? UNIT_MM : UNIT_INCH, 2);
    for (int32_t id : {DRAWSIZE_WIDTH_UNIT, DRAWSIZE_HEIGHT_UNIT, DRAWSIZE_OVERLAP_UNIT})
        SetItemText(id, unit.c_str());
    if (drawsize_Metrics().DpiX > 0) {
        if (auto* modes = dynamic_cast<kelDropDownControl*>(FindControl(DRAWSIZE_MODE))) {
            const char* fallbacks[4] = {"One printer page", "Sheet size", "Number of pages",
                                        "Sheet size and pages"};
            for (int i = 0; i < 4; ++i)
                modes->AddString(Text(kModeTexts[i], fallbacks[i]).c_str());
            // A layout number outside 0 to 3, or one the list does not accept, falls back to the
            // first mode. Something must be selected, because ApplyLayoutMode does nothing without
            // an item.
            const int32_t mode = target_->layoutNumber;
            if (mode < 0 || mode > 3 || !modes->SetCurSel(mode))
                modes->SetCurSel(0);
        }
        // The order matters. The mode decides which rows show and sets the by-pages flags, then
        // InitSizes replaces those flags with the ones read from the record; InitScale follows
        // once the sizes are there.
        ApplyLayoutMode(true);
        InitSizes();
        InitScale();
        // With nothing selected the box is shown unchecked and disabled, while the flag in the
        // record is left alone. ComputeExtents applies the same two conditions, so the box and the
        // extents agree.
        const bool anySelected = SelectedCount() > 0;
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DRAWSIZE_PREVIEW_DRAWS)))
            box->SetCheck(target_->layoutFlags[DRAWSIZE_PREVIEW_DRAWING] != 0 ? 1 : 0);
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DRAWSIZE_SELECTED)))
            box->SetCheck(anySelected && target_->layoutFlags[DRAWSIZE_SELECTED_ONLY] != 0 ? 1 : 0);
        EnableItem(DRAWSIZE_SELECTED, anySelected);
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DRAWSIZE_SHOW_PAGES_BOX)))
            box->SetCheck(target_->layoutFlags[DRAWSIZE_SHOW_PAGES] != 0 ? 1 : 0);
        ComputeExtents();
    } else {
        for (int32_t id : kEditing)
            DisableItem(id);
    }
    // Outside the resolution test, because this box is not among the controls in kEditing and
    // stays usable when the others are disabled.
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(DRAWSIZE_PRINTER_RES)))
        box->SetCheck(drawsize_UsePrinterResolution() != 0 ? 1 : 0);
    ShowResolution();
    // Set last: from here on HandleEvent refreshes the OK button and the message after each event.
    initialised_ = true;
}

void kelDrawSizeDlgC::InitSizes() {
    ShowLength(DRAWSIZE_OVERLAP, overlap_);
    FillSheetList();
    // These flags tell which quantity leads on each side: true means the page count gives the
    // length, false means the length gives the page count. The two sides are independent, so the
    // width may follow its pages while the height is typed.
    widthByPages_ = target_->IsWidthAutomatic();
    workingWidth_ = target_->GetWidth(true);
    heightByPages_ = target_->IsHeightAutomatic();
    workingHeight_ = target_->GetHeight(true);
    ShowLength(DRAWSIZE_WIDTH, workingWidth_);
    ShowLength(DRAWSIZE_HEIGHT, workingHeight_);
    int32_t down = 0;
    int32_t across = 0;
    // When the pages cannot be counted, the page members and fields keep what they had, and
    // UpdateSide tries again below.
    if (DrawSize_GetPageCount(&down, &across, nullptr, nullptr, workingWidth_, workingHeight_, overlap_,
                              scale_) != 0) {
        pagesAcross_ = across;
        pagesDown_ = down;
        SetItemLong(DRAWSIZE_ACROSS, across);
        SetItemLong(DRAWSIZE_DOWN, down);
    }
    SelectSheetItem();
    UpdateWidth();
    UpdateHeight();
    InvalidatePreview();
}

void kelDrawSizeDlgC::InitScale() {
    FillScaleList();
    SetItemDouble(DRAWSIZE_SCALE, scale_, 0, 16);
    // An index the list refuses falls back to item 0, "Custom", which leaves scale_ as it is.
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWSIZE_SCALE_LIST)))
        if (!list->SetCurSel(DrawSize_FindScaleIndex(scale_)))
            list->SetCurSel(0);
    // A listed scale is applied through Commit, which asks for the repaint itself; "Custom"
    // returns false and needs it here.
    if (!ApplyScaleSelection(false))
        InvalidatePreview();
}

void kelDrawSizeDlgC::FillSheetList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWSIZE_SHEET));
    if (list == nullptr)
        return;
    // Emptied first, so that a second call replaces the items instead of adding to them. "Custom"
    // is always item 0, and the code that selects or tests index 0 depends on that.
    list->ResetContent();
    list->AddString(Text(kCustomSheet, "Custom").c_str());
    sheets_ = DrawSize_ReadSheets(metric_);
    for (const DrawSizeSheet& sheet : sheets_)
        list->AddString(sheet.name.c_str());
}

void kelDrawSizeDlgC::FillScaleList() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWSIZE_SCALE_LIST));
    if (list == nullptr)
        return;
    // "Custom" takes item 0, so list item n stands for scales_[n - 1]. ApplyScaleSelection uses
    // that offset, and any change to the order here must be made there too.
    list->AddString(Text(kCustomSheet, "Custom").c_str());
    scales_ = DrawSize_ReadScales();
    for (const DrawSizeScale& scale : scales_)
        list->AddString(scale.name.c_str());
}

// ---- the layout ----

void kelDrawSizeDlgC::ApplyLayoutMode(bool forced) {
    // Applies the mode picked in the list. Without forced, the item already applied is ignored;
    // Initialise forces it because the rows have to be set up once whatever lastModeItem_ holds. A
    // list with no selection changes nothing.
    const int32_t item = Selected(*this, DRAWSIZE_MODE);
    if (item < 0 || (!forced && item == lastModeItem_))
        return;
    lastModeItem_ = item;
    bool sheetRows = false;
    bool pageRows = false;
    switch (item) {
        case 0:
            // One printer page means 1 by 1 with both sides taken from the page. The bad flags of
            // the page counts are cleared too, because their fields are hidden in this mode and a
            // wrong entry left in them could not be corrected.
            widthByPages_ = heightByPages_ = true;
            pagesAcross_ = pagesDown_ = 1;
            badAcross_ = badDown_ = false;
            SetItemLong(DRAWSIZE_ACROSS, 1);
            SetItemLong(DRAWSIZE_DOWN, 1);
            break;
        case 1:
            sheetRows = true;
            widthByPages_ = heightByPages_ = false;
            break;
        case 2:
            pageRows = true;
            widthByPages_ = heightByPages_ = true;
            break;
        default:
            // Both groups of rows show, and the by-pages flags stay as they were, so the quantity
            // that led on each side still leads until the user types into the other field.
            sheetRows = pageRows = true;
            break;
    }
    sheetRowsShown_ = sheetRows;
    pageRowsShown_ = pageRows;
    for (int32_t id : kSheetRows)
        ShowItem(id, sheetRows);
    for (int32_t id : kPageRows)
        ShowItem(id, pageRows);
    ShowItem(DRAWSIZE_FIT_SHEET, item == 3);
    // Forced, because the sheet item may be unchanged while another mode has altered the working
    // sizes; the listed sheet's size has to be taken again.
    if (item == 1)
        ApplySheetSelection(true);
    UpdateWidth();
    UpdateHeight();
}

void kelDrawSizeDlgC::ApplySheetSelection(bool forced) {
    std::string name;
    const int32_t index = Selected(*this, DRAWSIZE_SHEET, &name);
    if (index < 0 || (!forced && index == lastSheetItem_))
        return;
    lastSheetItem_ = index;
    // Item 0, "Custom", keeps the current sizes. A named sheet replaces both and clears their bad
    // flags, since whatever was typed before no longer counts.
    if (index != 0) {
        if (const DrawSizeSheet* sheet = FindSheet(sheets_, name)) {
            workingWidth_ = sheet->width;
            workingHeight_ = sheet->height;
            badWidth_ = badHeight_ = false;
        }
    }
    // A chosen sheet fixes both lengths, so the page counts now follow from them; UpdateWidth and
    // UpdateHeight recount with these flags.
    widthByPages_ = heightByPages_ = false;
    ShowLength(DRAWSIZE_WIDTH, workingWidth_);
    ShowLength(DRAWSIZE_HEIGHT, workingHeight_);
    UpdateWidth();
    UpdateHeight();
    Commit();
}

void kelDrawSizeDlgC::SelectSheetItem() {
    DrawSize_SelectSheetInList(dynamic_cast<kelBaseListControl*>(FindControl(DRAWSIZE_SHEET)), workingWidth_,
                               workingHeight_);
}

// Brings one side and its page count back in step, with the by-pages flag choosing the direction.
// Nothing is calculated while any entry is bad, so a wrong scale also holds up the width. The
// labels at the end are set in either case.
void kelDrawSizeDlgC::UpdateSide(bool height) {
    const int32_t sideField = height ? DRAWSIZE_HEIGHT : DRAWSIZE_WIDTH;
    const int32_t pagesField = height ? DRAWSIZE_DOWN : DRAWSIZE_ACROSS;
    const bool byPages = height ? heightByPages_ : widthByPages_;
    if (EntriesValid()) {
        int32_t& pages = height ? pagesDown_ : pagesAcross_;
        double& working = height ? workingHeight_ : workingWidth_;
        if (byPages) {
            // One page prints whole: the overlap is only taken between pages.
            const double overlap = pages == 1 ? 0.0 : overlap_;
            double h = 0.0;
            double w = 0.0;
            // Both DrawSize calls here give the vertical figure first: h before w, down before
            // across. Swapping the arguments would exchange the two sides.
            if (DrawSize_GetPrintableSize(&h, &w, overlap, 1.0) != 0) {
                // The length is the page count times the printable size of one page. With w
                // reported as 7.5, three pages across make a width of 22.5.
                working = pages * (height ? h : w);
                (height ? badHeight_ : badWidth_) = false;
                // The length is written to its field only while the sheet rows show. The field the
                // user is typing pages into is not touched, so the text does not change under the
                // cursor.
                if (sheetRowsShown_) {
                    SelectSheetItem();
                    ShowLength(sideField, working);
                }
            }
        } else {
            int32_t down = 0;
            int32_t across = 0;
            const int16_t counted = DrawSize_GetPageCount(&down, &across, nullptr, nullptr, workingWidth_,
                                                          workingHeight_, overlap_, scale_);
            // A sheet larger than the overlap that still cannot be counted needs more pages than the cap.
            pastCap_ = counted == 0 && workingWidth_ > overlap_ && workingHeight_ > overlap_;
            // A failed count leaves the old page number in place; pastCap_ then makes IsValid
            // refuse the layout if the sheet was too large.
            if (counted != 0) {
                pages = height ? down : across;
                (height ? badDown_ : badAcross_) = false;
                if (pageRowsShown_)
                    SetItemLong(pagesField, pages);
            }
        }
        Commit();
    }
    // Only the labels are switched, to show which quantity leads. The fields stay open for typing,
    // and a valid entry in the one that follows makes it lead, through OnSideTyped or
    // OnPagesTyped.
    EnableItem(height ? DRAWSIZE_HEIGHT_LABEL : DRAWSIZE_WIDTH_LABEL, !byPages);
    EnableItem(height ? DRAWSIZE_DOWN_LABEL : DRAWSIZE_ACROSS_LABEL, byPages);
}

// Tests the single entries but not the page cap, unlike IsValid. UpdateSide depends on the
// difference: past the cap it must still be able to recount, or pastCap_ could not be cleared by
// typing a smaller sheet.
bool kelDrawSizeDlgC::EntriesValid() const {
    return !badWidth_ && !badHeight_ && !badDown_ && !badAcross_ && !badOverlap_ && !badScale_ &&
           Positive(workingWidth_) && pagesAcross_ > 0 && Positive(workingHeight_) && pagesDown_ > 0 &&
           overlap_ >= 0.0 && scale_ > 0.00001 && std::isfinite(scale_);
}

// Besides its answer this sets problem_, to the text of the first failing check or to nothing when
// all pass. UpdateOkAndMessage and the OK branch show that text, so they call this first.
bool kelDrawSizeDlgC::IsValid() {
    struct Check {
        bool bad;
        uint32_t text;
        const char* fallback;
    };
    // The order decides which message wins when several entries are wrong: width, height, pages
    // down, pages across, overlap, scale. The scale is tested as !(scale_ > 0.00001) so that NaN
    // counts as bad too.
    const Check checks[] = {
        {badWidth_ || !Positive(workingWidth_), kBadWidthText, "The width is not a length greater than 0."},
        {badHeight_ || !Positive(workingHeight_), kBadHeightText,
         "The height is not a length greater than 0."},
        {badDown_ || pagesDown_ <= 0, kBadDownText, "Pages down is not a whole number greater than 0."},
        {badAcross_ || pagesAcross_ <= 0, kBadAcrossText,
         "Pages across is not a whole number greater than 0."},
        {badOverlap_ || overlap_ < 0.0, kBadOverlapText, "The overlap is not a length of 0 or more."},
        {badScale_ || !(scale_ > 0.00001) || !std::isfinite(scale_), kBadScaleText,
         "The scale is not a number greater than 0."},
    };
    for (const Check& check : checks)
        if (check.bad) {
            problem_ = Text(check.text, check.fallback);
            return false;
        }
    // The product is formed in 64 bits: 100000 by 100000 pages gives 10000000000, which would
    // overflow 32 bits before the comparison with the cap.
    if (pastCap_ || static_cast<int64_t>(pagesAcross_) * pagesDown_ > DRAWSIZE_PAGE_CAP) {
        problem_ = Text(kPageCapText, "The sheet needs more than %1 printer pages.");
        // The cap is put in place of %1; a text without that mark is shown unchanged.
        const std::size_t at = problem_.find("%1");
        if (at != std::string::npos)
            problem_.replace(at, 2, std::to_string(DRAWSIZE_PAGE_CAP));
        return false;
    }
    problem_.clear();
    return true;
}

// Copies the working values into the record, or leaves the record at its last valid state when any
// entry is wrong. Handlers may call it freely, even after UpdateSide has already done so.
void kelDrawSizeDlgC::Commit() {
    if (!IsValid())
        return;
    const int32_t mode = Selected(*this, DRAWSIZE_MODE);
    if (mode >= 0)
        target_->layoutNumber = mode;
    std::string name;
    if (Selected(*this, DRAWSIZE_SHEET, &name) >= 0) {
        // "Custom" finds no sheet and is stored as code 1.
        const DrawSizeSheet* sheet = FindSheet(sheets_, name);
        target_->layoutFactor = sheet != nullptr ? sheet->code : 1;
    }
    // The sign carries the by-pages flag: a width of 15 worked out from the pages is stored as
    // -15, a typed one as 15. InitSizes reads the two parts back separately, as the automatic flag
    // and the length.
    target_->SetWidth(widthByPages_ ? -workingWidth_ : workingWidth_);
    target_->SetHeight(heightByPages_ ? -workingHeight_ : workingHeight_);
    target_->margin = overlap_;
    target_->SetScale(scale_);
    target_->layoutFlags[DRAWSIZE_MULTI_PAGE] = pagesAcross_ > 1 || pagesDown_ > 1 ? 1 : 0;
    // The drawing window shows the pages only with this flag set, so it needs redrawing only then.
    // The redraw is requested here and done by HandleEvent.
    if (target_->layoutFlags[DRAWSIZE_SHOW_PAGES] != 0)
        RequestViewRedraw();
    InvalidatePreview();
}

// ---- the scale ----

bool kelDrawSizeDlgC::ApplyScaleSelection(bool forced) {
    std::string name;
    const int32_t index = Selected(*this, DRAWSIZE_SCALE_LIST, &name);
    if (index < 0 || (!forced && index == lastScaleItem_))
        return false;
    lastScaleItem_ = index;
    // Returns false for "Custom", which keeps the typed scale, and for an index beyond the scales
    // read. True means a listed scale was taken over and passed to Commit.
    if (index == 0 || static_cast<std::size_t>(index) > scales_.size())
        return false;
    // Item 0 is "Custom", so item 3 takes scales_[2].
    scale_ = scales_[static_cast<std::size_t>(index) - 1].value;
    badScale_ = false;
    SetItemDouble(DRAWSIZE_SCALE, scale_, 0, 16);
    Commit();
    return true;
}

void kelDrawSizeDlgC::SelectScaleInList() {
    // The index is stored before it is selected: a selection event for this same item then makes
    // ApplyScaleSelection return without replacing the scale just typed or fitted.
    lastScaleItem_ = DrawSize_FindScaleIndex(scale_);
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWSIZE_SCALE_LIST)))
        if (!list->SetCurSel(lastScaleItem_))
            list->SetCurSel(0);
}

// ---- fitting ----

void kelDrawSizeDlgC::ComputeExtents() {
    // Selected entities only when something is selected: the box is then checked.
    const bool selectedOnly = target_->layoutFlags[DRAWSIZE_SELECTED_ONLY] != 0 && SelectedCount() > 0;
    // The box starts inside out, with its minimum at 1e12 and its maximum at -1e12. If no entity
    // extends it, ExtentsKnown sees the start values and the three buttons below are disabled.
    extentsMin_ = Pt3D(kNoExtent, kNoExtent, kNoExtent);
    extentsMax_ = Pt3D(-kNoExtent, -kNoExtent, -kNoExtent);
    entlist_GetExtents(selectedOnly ? EXTENTS_MARKED_VIEW : EXTENTS_VIEW, &extentsMin_.x, &extentsMin_.y,
                       &extentsMin_.z, &extentsMax_.x, &extentsMax_.y, &extentsMax_.z, 0);
    const bool known = ExtentsKnown();
    for (int32_t id : {DRAWSIZE_CENTER, DRAWSIZE_FIT_SHEET, DRAWSIZE_FIT_SCALE})
        EnableItem(id, known);
}

// Only x and y are judged, since the sheet is flat. Equal limits pass, so a drawing of one
// vertical line has known extents although its width is 0.
bool kelDrawSizeDlgC::ExtentsKnown() const {
    return extentsMin_.x != kNoExtent && extentsMax_.x != kNoExtent && extentsMin_.x <= extentsMax_.x &&
           extentsMin_.y <= extentsMax_.y;
}

void kelDrawSizeDlgC::OnFitSheet() {
    // The sheet is the drawing's size times the scale, so it cannot be worked out while the scale
    // entry is bad.
    if (!ExtentsKnown() || badScale_)
        return;
    Pt3D hi;
    Pt3D lo;
    // A factor above 1 carries each point past the far corner. For a box from 0 to 100, hi becomes
    // 102 and lo -2, a span of 104; at a scale of 0.5 the sheet is 52 wide.
    Pt3D_Lerp(1.02, extentsMin_, extentsMax_, &hi);
    Pt3D_Lerp(1.02, extentsMax_, extentsMin_, &lo);
    target_->origin.x = lo.x;
    target_->origin.y = lo.y;
    workingHeight_ = (hi.y - lo.y) * scale_;
    workingWidth_ = (hi.x - lo.x) * scale_;
    // The fitted lengths lead from now on, so the calls below count the pages from them.
    widthByPages_ = heightByPages_ = false;
    badWidth_ = badHeight_ = false;
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWSIZE_SHEET)))
        list->SetCurSel(0);
    // The sheet list goes to "Custom" and the same item is remembered, so a selection event for it
    // is not taken as a new choice.
    lastSheetItem_ = 0;
    ShowLength(DRAWSIZE_WIDTH, workingWidth_);
    ShowLength(DRAWSIZE_HEIGHT, workingHeight_);
    UpdateWidth();
    UpdateHeight();
    Commit();
}

void kelDrawSizeDlgC::OnFitScale() {
    // A bad scale is no obstacle here, unlike in the other two fitting methods, because it is
    // about to be replaced.
    if (!ExtentsKnown())
        return;
    double scale = 0.0;
    // The address of the record's origin is passed along with the scale. A result of 0 leaves the
    // scale, its field and the list alone.
    if (DrawSize_FitScale(&scale, &target_->origin, workingWidth_, workingHeight_, extentsMin_,
                          extentsMax_) == 0)
        return;
    scale_ = scale;
    badScale_ = false;
    SetItemDouble(DRAWSIZE_SCALE, scale_, 0, 16);
    SelectScaleInList();
    Commit();
}

void kelDrawSizeDlgC::OnCenter() {
    if (!ExtentsKnown() || badScale_)
        return;
    // Only the origin changes, and it is written straight into the record. No size or scale has to
    // be committed, so the two repaint requests Commit would make are made here.
    if (DrawSize_CenterOnSheet(&target_->origin, scale_, workingWidth_, workingHeight_, extentsMin_,
                               extentsMax_) == 0)
        return;
    if (target_->layoutFlags[DRAWSIZE_SHOW_PAGES] != 0)
        RequestViewRedraw();
    InvalidatePreview();
}

// ---- typed values ----

double kelDrawSizeDlgC::ToInches(double shown) const {
    return UNIT_FromDisplay(shown, metric_ ? UNIT_MM : UNIT_INCH);
}

// The reverse of ToInches, for every length field. The text it sets is marked as the dialog's own,
// so HandleOwnEvent does not take it for typing.
void kelDrawSizeDlgC::ShowLength(int32_t id, double inches) {
    SetItemDouble(id, UNIT_ToDisplay(inches, metric_ ? UNIT_MM : UNIT_INCH), 0, 16);
}

void kelDrawSizeDlgC::OnSideTyped(bool height) {
    double value = 0.0;
    double& working = height ? workingHeight_ : workingWidth_;
    bool& bad = height ? badHeight_ : badWidth_;
    // Unreadable text, 0 and negative numbers are refused alike. The working length then becomes 0
    // and its flag bad, which stops Commit until the entry is corrected.
    if (GetItemDouble(height ? DRAWSIZE_HEIGHT : DRAWSIZE_WIDTH, &value) == 1 && Positive(value)) {
        working = ToInches(value);
        bad = false;
        (height ? heightByPages_ : widthByPages_) = false;
        UpdateSide(height);
    } else {
        working = 0.0;
        bad = true;
    }
    // Typing a size that matches a listed sheet selects that sheet. The item is then remembered,
    // so that the list's own event does not apply it again and rewrite the field being typed in.
    SelectSheetItem();
    lastSheetItem_ = Selected(*this, DRAWSIZE_SHEET);
}

void kelDrawSizeDlgC::OnPagesTyped(bool down) {
    // A typed page count drops the chosen sheet. UpdateSide may select one again, when the sheet
    // rows show and the new length matches it.
    if (auto* list = dynamic_cast<kelDropDownControl*>(FindControl(DRAWSIZE_SHEET)))
        list->SetCurSel(0);
    lastSheetItem_ = 0;
    int32_t count = 0;
    int32_t& pages = down ? pagesDown_ : pagesAcross_;
    bool& bad = down ? badDown_ : badAcross_;
    if (GetItemLong(down ? DRAWSIZE_DOWN : DRAWSIZE_ACROSS, &count) == 1 && count > 0) {
        pages = count;
        bad = false;
        (down ? heightByPages_ : widthByPages_) = true;
        // The parameter fits directly, because pages down belong to the height.
        UpdateSide(down);
    } else {
        pages = 0;
        bad = true;
    }
}

void kelDrawSizeDlgC::OnOverlapTyped() {
    double value = 0.0;
    // An overlap of 0 is accepted. A refused entry leaves overlap_ at its last good value, and the
    // flag keeps it from being used.
    if (GetItemDouble(DRAWSIZE_OVERLAP, &value) != 1 || !std::isfinite(value) || value < 0.0) {
        badOverlap_ = true;
        return;
    }
    badOverlap_ = false;
    // The limit is in the unit shown, so it has to be compared before the conversion to inches. A
    // larger value is cut to it, and the field is rewritten to show what is used.
    const double limit = metric_ ? DRAWSIZE_OVERLAP_LIMIT_MM : DRAWSIZE_OVERLAP_LIMIT_IN;
    if (value > limit) {
        SetItemDouble(DRAWSIZE_OVERLAP, limit, 0, 16);
        value = limit;
    }
    overlap_ = ToInches(value);
    // The overlap affects the pages in both directions, so both sides are worked out again.
    UpdateHeight();
    UpdateWidth();
}

void kelDrawSizeDlgC::OnScaleTyped() {
    double value = 0.0;
    // The bound itself is refused: 0.00001 is bad, anything finite above it is good. EntriesValid
    // and IsValid use the same limit, and the three must stay alike.
    if (GetItemDouble(DRAWSIZE_SCALE, &value) != 1 || !std::isfinite(value) || !(value > 0.00001)) {
        badScale_ = true;
        return;
    }
    badScale_ = false;
    scale_ = value;
    SelectScaleInList();
    Commit();
}

// ---- the printer ----

void kelDrawSizeDlgC::OnPrintSetup() {
    // Disabled while the setup dialog is up, so that no event of this dialog can change the layout
    // meanwhile. It is enabled again whether the setup was confirmed or cancelled.
    EnableWindow(GetHwnd(), false);
    if (print_SetupDialog(GetHwnd())) {
        printSetupConfirmed_ = true;
        // The printer's figures must be read again before the sides are updated, because the
        // printable size and the page count come from them.
        DrawSize_InitPrinterMetrics();
        ShowResolution();
        UpdateHeight();
        UpdateWidth();
        InvalidatePreview();
    }
    EnableWindow(GetHwnd(), true);
}

void kelDrawSizeDlgC::ShowResolution() {
    // Without a resolution the line is emptied, so that no figure of an earlier printer stays on
    // show.
    const int32_t dpi = drawsize_Metrics().DpiX;
    const std::string line =
        dpi > 0 ? Text(kResolutionText, "Printer resolution:") + " " + std::to_string(dpi) + " dpi" : "";
    SetItemText(DRAWSIZE_RES_LINE, line.c_str());
}

void kelDrawSizeDlgC::Restore() {
    // Set first, so that the destructor does not restore a second time after Cancel.
    restored_ = true;
    if (target_ == nullptr)
        return;
    // The orientation chosen through Print Setup stays: it is the printer's.
    const int16_t landscape = target_->IsLandscape();
    *target_ = saved_;
    // The orientation was read before the record was overwritten. It is put back only after a
    // confirmed Print Setup and only if it differs from the saved one.
    if (printSetupConfirmed_ && landscape != saved_.IsLandscape())
        target_->SetLandscape(landscape);
    // Redrawn directly instead of by request: the destructor also comes here, and no event follows
    // that could carry out a request.
    view_RedrawCurrentView();
}

// ---- the preview ----

void kelDrawSizeDlgC::InvalidatePreview() {
    if (GetHwnd() == nullptr)
        return;
    // A Win32 RECT leaves out its right and bottom edges, hence the added 1 to cover the frame
    // line. No background erase is asked for, since DrawPreview fills the whole area itself.
    const RECT area{preview_.left, preview_.top, preview_.right + 1, preview_.bottom + 1};
    InvalidateRect(GetHwnd(), &area, false);
}

void kelDrawSizeDlgC::DrawPreview() {
    if (globals == nullptr || globals->CurrentPageSetup == nullptr || target_ == nullptr)
        return;
    win2d_SetColor(prefs_Port().GetBackgroundColor());
    win2d_FillRect(kFill, preview_.left, preview_.top, preview_.right, preview_.bottom, 0);
    const Color8 foreground = redraw_Services().ForegroundColor();
    if (drawsize_Metrics().DpiX < 1) {
        const std::string text = Text(kNoPrinterText, "No printer");
        int16_t h = 0;
        const int16_t w = win2d_TextWidth(text.c_str(), &h);
        win2d_SetColor(foreground);
        win2d_DrawText(static_cast<int16_t>((preview_.left + preview_.right - w) / 2),
                       static_cast<int16_t>((preview_.top + preview_.bottom + h) / 2), text.c_str());
        return;
    }
    ViewClass* view = gCurView;
    // A scale of 0 or less is taken as 1, so that the divisions below stay defined.
    const double scale = target_->GetScale() > 0.0 ? target_->GetScale() : 1.0;
    // The sheet, widened to the drawing's box, with a margin.
    Pt3D lo(target_->origin.x, target_->origin.y, 0.0);
    // Dividing by the scale turns sheet lengths into drawing units: a sheet 10 wide at a scale of
    // 0.5 covers 20 units.
    Pt3D hi(lo.x + target_->GetWidth(true) / scale, lo.y + target_->GetHeight(true) / scale, 0.0);
    if (ExtentsKnown()) {
        // The shown area covers both the sheet and the drawing, so a drawing that lies off the
        // sheet can still be seen.
        lo = Pt3D(std::min(lo.x, extentsMin_.x), std::min(lo.y, extentsMin_.y), 0.0);
        hi = Pt3D(std::max(hi.x, extentsMax_.x), std::max(hi.y, extentsMax_.y), 0.0);
    }
    Pt3D areaHi;
    Pt3D areaLo;
    Pt3D_Lerp(kPreviewMargin, lo, hi, &areaHi);
    Pt3D_Lerp(kPreviewMargin, hi, lo, &areaLo);
    const double pixelsX = preview_.right - preview_.left;
    const double pixelsY = preview_.bottom - preview_.top;
    const double spanX = areaHi.x - areaLo.x;
    const double spanY = areaHi.y - areaLo.y;
    if (view != nullptr && Positive(spanX) && Positive(spanY) && pixelsX > 2 && pixelsY > 2) {
        // The window's view lent to the preview: its window becomes the area, its
        // screen the preview's rectangle, and everything it had comes back after.
        const ViewData kept = view->Data();
        const uint8_t keptPrinting = globals->Printing;
        // The smaller ratio makes everything fit without distortion. With 300 by 200 pixels and a
        // span of 10 by 10 the ratios are 30 and 20; 20 is used, and the view window becomes 15
        // units wide and 10 high around the same centre.
        const double pixelsPerUnit = std::min(pixelsX / spanX, pixelsY / spanY);
        const double cx = (areaLo.x + areaHi.x) / 2.0;
        const double cy = (areaLo.y + areaHi.y) / 2.0;
        // A reference to the live view, so these writes affect the drawing window until kept is
        // copied back. Nothing between here and that copy may return early.
        ViewData& v = view->Data();
        v.viewMin.x = cx - pixelsX / pixelsPerUnit / 2.0;
        v.viewMax.x = cx + pixelsX / pixelsPerUnit / 2.0;
        v.viewMin.y = cy - pixelsY / pixelsPerUnit / 2.0;
        v.viewMax.y = cy + pixelsY / pixelsPerUnit / 2.0;
        v.sMinX = preview_.left;
        v.sMaxX = preview_.right;
        v.sMinY = preview_.top;
        v.sMaxY = preview_.bottom;
        v.xScale = pixelsPerUnit;
        v.yScale = pixelsPerUnit;
        // The window stays current: the model pass draws only for a current
        // window, and it draws into the current port, which is the dialog's.
        if (target_->layoutFlags[DRAWSIZE_PREVIEW_DRAWING] != 0) {
            // The 2D path, as a print draws the model.
            globals->Printing = 1;
            entlist_DrawModel(DRAWMODEL_NORMAL);
        } else if (ExtentsKnown()) {
            int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            view->ViewToScreen(extentsMin_.x, extentsMin_.y, 0.0, &x0, &y0);
            view->ViewToScreen(extentsMax_.x, extentsMax_.y, 0.0, &x1, &y1);
            win2d_SetColor(prefs_Port().SelectColor());
            // The corners are sorted because the lower corner in the drawing need not have the
            // smaller screen coordinate.
            win2d_FillRect(kFill, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), 0);
        }
        // Cleared before the page outline, since the model pass above may have set it; the value
        // from before the preview comes back right after.
        globals->Printing = 0;
        view_DrawPageOutline(view, 1);
        globals->Printing = keptPrinting;
        view->Data() = kept;
    }
    // The frame is drawn last, over anything the drawing or the outline left on the border.
    win2d_SetColor(foreground);
    win2d_FillRect(kFrame, preview_.left, preview_.top, preview_.right, preview_.bottom, 0);
}

// ---- events ----

void kelDrawSizeDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Handled first, so that the redraw and the OK button below see the values the event left
    // behind.
    HandleOwnEvent(controlId, event);
    // A handler may commit several times, as OnFitSheet does; with the request kept in a flag the
    // window is redrawn once for the event.
    if (viewRedraw_) {
        viewRedraw_ = false;
        view_RedrawCurrentView();
    }
    if (initialised_)
        UpdateOkAndMessage();
}

void kelDrawSizeDlgC::HandleOwnEvent(int32_t controlId, kelEvent* event) {
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_INIT) {
            Initialise();
            event->result = 1;
            return;
        }
        if (event->code == KEL_DLG_PAINT) {
            DrawPreview();
            event->result = 1;
            return;
        }
    }
    // A text the dialog sets is its own, not the user's.
    const bool typed = event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
                       FindControl(controlId) != nullptr && FindControl(controlId)->IsSettingText() == 0;
    const bool chosen = event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE;
    const bool clicked = event->group == KEL_GROUP_CHECKBTN && event->code == KEL_CHECK_CLICKED;
    const bool pushed = event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED;
    // Gives exactly 1 or 0, so the result can be compared with a layout flag and stored in it. A
    // missing box reads as unchecked.
    const auto checked = [this](int32_t id) -> int16_t {
        auto* box = dynamic_cast<kelCheckBtnControl*>(FindControl(id));
        return box != nullptr && box->IsChecked() ? 1 : 0;
    };
    bool handled = true;
    switch (controlId) {
        case DRAWSIZE_MODE:
            if (!chosen)
                return kelDialog::HandleEvent(controlId, event);
            ApplyLayoutMode(false);
            // Committed here as well, because ApplyLayoutMode has no final Commit of its own and
            // the new mode number must reach the record.
            Commit();
            break;
        case DRAWSIZE_SHEET:
            if (!chosen)
                return kelDialog::HandleEvent(controlId, event);
            ApplySheetSelection(false);
            break;
        case DRAWSIZE_WIDTH:
        case DRAWSIZE_HEIGHT:
            if (!typed)
                return kelDialog::HandleEvent(controlId, event);
            OnSideTyped(controlId == DRAWSIZE_HEIGHT);
            break;
        case DRAWSIZE_DOWN:
        case DRAWSIZE_ACROSS:
            if (!typed)
                return kelDialog::HandleEvent(controlId, event);
            OnPagesTyped(controlId == DRAWSIZE_DOWN);
            break;
        case DRAWSIZE_OVERLAP:
            if (!typed)
                return kelDialog::HandleEvent(controlId, event);
            OnOverlapTyped();
            break;
        case DRAWSIZE_SCALE_LIST:
            if (!chosen)
                return kelDialog::HandleEvent(controlId, event);
            ApplyScaleSelection(false);
            break;
        case DRAWSIZE_SCALE:
            if (!typed)
                return kelDialog::HandleEvent(controlId, event);
            OnScaleTyped();
            break;
        case DRAWSIZE_PREVIEW_DRAWS:
            if (!clicked)
                return kelDialog::HandleEvent(controlId, event);
            // An unchanged state is skipped, which saves a repaint that would show the same
            // picture.
            if (checked(controlId) != target_->layoutFlags[DRAWSIZE_PREVIEW_DRAWING]) {
                target_->layoutFlags[DRAWSIZE_PREVIEW_DRAWING] = checked(controlId);
                InvalidatePreview();
            }
            break;
        case DRAWSIZE_SELECTED:
            if (!clicked)
                return kelDialog::HandleEvent(controlId, event);
            if (checked(controlId) != target_->layoutFlags[DRAWSIZE_SELECTED_ONLY]) {
                target_->layoutFlags[DRAWSIZE_SELECTED_ONLY] = checked(controlId);
                // The extents depend on the flag just stored, so they are computed after it and
                // before the Commit that repaints the preview.
                ComputeExtents();
                Commit();
            }
            break;
        case DRAWSIZE_SHOW_PAGES_BOX:
            if (!clicked)
                return kelDialog::HandleEvent(controlId, event);
            if (checked(controlId) != target_->layoutFlags[DRAWSIZE_SHOW_PAGES]) {
                target_->layoutFlags[DRAWSIZE_SHOW_PAGES] = checked(controlId);
                RequestViewRedraw();
                InvalidatePreview();
            }
            break;
        case DRAWSIZE_CENTER:
        case DRAWSIZE_FIT_SHEET:
        case DRAWSIZE_FIT_SCALE:
        case DRAWSIZE_PRINT_SETUP:
            if (!pushed)
                return kelDialog::HandleEvent(controlId, event);
            if (controlId == DRAWSIZE_CENTER)
                OnCenter();
            else if (controlId == DRAWSIZE_FIT_SHEET)
                OnFitSheet();
            else if (controlId == DRAWSIZE_FIT_SCALE)
                OnFitScale();
            else
                OnPrintSetup();
            break;
        case DRAWSIZE_PRINTER_RES:
            if (!clicked)
                return kelDialog::HandleEvent(controlId, event);
            drawsize_SetUsePrinterResolution(checked(controlId));
            break;
        case KEL_ID_OK:
            if (!pushed)
                return kelDialog::HandleEvent(controlId, event);
            // Tested again at the press, which also fills problem_ for the message. On failure the
            // dialog stays open with the entries as typed.
            if (IsValid()) {
                Commit();
                EndDialog(1);
            } else {
                message_Port().MessageBox(1, problem_, Text(kCaption, "Print Layout"));
            }
            break;
        case KEL_ID_CANCEL:
            if (!pushed)
                return kelDialog::HandleEvent(controlId, event);
            // The record is put back before the dialog ends, and the destructor then finds
            // restored_ set.
            Restore();
            EndDialog(0);
            break;
        default:
            handled = false;
            break;
    }
    if (handled) {
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void kelDrawSizeDlgC::UpdateOkAndMessage() {
    const bool valid = IsValid();
    EnableItem(KEL_ID_OK, valid);
    // The text is set only when it differs from the one shown, since this runs after every event.
    // A valid layout has an empty problem_, which clears the line.
    if (problem_ != shownProblem_) {
        shownProblem_ = problem_;
        SetItemText(DRAWSIZE_MESSAGE, problem_.c_str());
    }
}

int16_t DrawSize_RunDialog() {
    PageSetup* target = globals != nullptr ? globals->CurrentPageSetup : nullptr;
    if (target == nullptr)
        return 0;
    int16_t result = 0;
    {
        // The inner block destroys the dialog before the lines below run, so a record put back by
        // the destructor is in place when the view is redrawn.
        kelDrawSizeDlgC dialog(target, 0, DLG_MODAL);
        result = dialog.DoModal();
    }
    // Only a nonzero result marks the document as changed; after any other way of closing, the
    // record has been put back.
    if (result != 0)
        win_SetDocumentChanged(1);
    // A modal dialog keeps its owner disabled, and a disabled window draws no
    // OpenGL frame: the window shows the sheet as the dialog left it now.
    view_RedrawCurrentView();
    return result;
}
