// The Print Layout dialog (kelDrawSizeDlgC): how the current drawing window's
// sheet sits on printer pages (one page, a sheet size, a number of pages
// across and down, or both), the overlap of the pages, the drawing scale,
// where the drawing lies on the sheet (centred, fitted to the sheet, or the
// sheet fitted to it), whether the window shows its sheet and pages, and the
// printer itself, with a preview of the sheet, its pages and the drawing.
//
// The dialog edits the window's PageSetup in place so that the window follows
// it live; only valid values reach the record: an entry that cannot be read
// stays in the dialog, names its field in the message line and keeps OK
// disabled. Cancel puts the record back as it was when the dialog opened (the
// printer's orientation chosen through Print Setup, and the printer-resolution
// flag, stay as chosen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/display/window/page_setup.h"
#include "modeling/math/pt3d.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t DRAWSIZE_DIALOG = 100;
inline constexpr int32_t DRAWSIZE_MODE = 101;
inline constexpr int32_t DRAWSIZE_SHEET = 102;
inline constexpr int32_t DRAWSIZE_WIDTH_LABEL = 103;
inline constexpr int32_t DRAWSIZE_WIDTH = 104;
inline constexpr int32_t DRAWSIZE_WIDTH_UNIT = 105;
inline constexpr int32_t DRAWSIZE_HEIGHT_LABEL = 106;
inline constexpr int32_t DRAWSIZE_HEIGHT = 107;
inline constexpr int32_t DRAWSIZE_HEIGHT_UNIT = 108;
inline constexpr int32_t DRAWSIZE_PAGES_HEADING = 109;
inline constexpr int32_t DRAWSIZE_DOWN_LABEL = 110;
inline constexpr int32_t DRAWSIZE_DOWN = 111;
inline constexpr int32_t DRAWSIZE_ACROSS_LABEL = 112;
inline constexpr int32_t DRAWSIZE_ACROSS = 113;
inline constexpr int32_t DRAWSIZE_OVERLAP_LABEL = 114;
inline constexpr int32_t DRAWSIZE_OVERLAP = 115;
inline constexpr int32_t DRAWSIZE_OVERLAP_UNIT = 116;
inline constexpr int32_t DRAWSIZE_SCALE_LIST = 117;
inline constexpr int32_t DRAWSIZE_SCALE = 118;
inline constexpr int32_t DRAWSIZE_PREVIEW_DRAWS = 119;
inline constexpr int32_t DRAWSIZE_SELECTED = 120;
inline constexpr int32_t DRAWSIZE_SHOW_PAGES_BOX = 121;
inline constexpr int32_t DRAWSIZE_CENTER = 122;
inline constexpr int32_t DRAWSIZE_FIT_SHEET = 123;
inline constexpr int32_t DRAWSIZE_FIT_SCALE = 124;
inline constexpr int32_t DRAWSIZE_PRINT_SETUP = 125;
inline constexpr int32_t DRAWSIZE_PRINTER_RES = 126;
inline constexpr int32_t DRAWSIZE_RES_LINE = 127;
// The line that says which entry cannot be taken.
inline constexpr int32_t DRAWSIZE_MESSAGE = 130;
// The frame of the sheet rows.
inline constexpr int32_t DRAWSIZE_SHEET_GROUP_ID = 131;

// The largest overlap of pages: 0.75 inch, or 20 mm when lengths show in
// millimetres.
inline constexpr double DRAWSIZE_OVERLAP_LIMIT_IN = 0.75;
inline constexpr double DRAWSIZE_OVERLAP_LIMIT_MM = 20.0;

class kelDrawSizeDlgC : public kelDialog {
  public:
    // Edits the record (not owned; it must outlive the dialog). A copy is kept
    // for Cancel.
    kelDrawSizeDlgC(PageSetup* target, int32_t helpValue, uint32_t flags);
    ~kelDrawSizeDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The message line's text: why OK is disabled (empty while valid).
    const std::string& Problem() const { return problem_; }
    // The preview's rectangle in the dialog's client pixels.
    const kelRect& PreviewRect() const { return preview_; }

  private:
    void HandleOwnEvent(int32_t controlId, kelEvent* event);
    void Initialise();
    void InitSizes();
    void InitScale();
    void ApplyLayoutMode(bool forced);
    void FillSheetList();
    void ApplySheetSelection(bool forced);
    // Width and height share one update: `height` picks the side.
    void UpdateSide(bool height);
    void UpdateWidth() { UpdateSide(false); }
    void UpdateHeight() { UpdateSide(true); }
    // Writes the dialog's values into the record, only while they are valid.
    void Commit();
    // Every entry readable, sizes and counts above 0, overlap >= 0, scale > 0.
    bool EntriesValid() const;
    // EntriesValid within the page cap; the first problem goes to problem_.
    bool IsValid();
    void FillScaleList();
    bool ApplyScaleSelection(bool forced);
    void SelectScaleInList();
    void ComputeExtents();
    bool ExtentsKnown() const;
    void DrawPreview();
    void InvalidatePreview();
    // The current view redrawn once the event is handled, so that one event
    // redraws it at most once.
    void RequestViewRedraw() { viewRedraw_ = true; }
    void OnSideTyped(bool height);
    void OnPagesTyped(bool down);
    void OnOverlapTyped();
    void OnScaleTyped();
    void OnFitSheet();
    void OnFitScale();
    void OnCenter();
    void OnPrintSetup();
    void ShowResolution();
    // The record back as it was when the dialog opened, and the view redrawn.
    void Restore();
    // Shows a length (inches) in the display unit.
    void ShowLength(int32_t id, double inches);
    double ToInches(double shown) const;
    void SelectSheetItem();
    void UpdateOkAndMessage();

    PageSetup* target_;
    PageSetup saved_;
    // Lengths in inches.
    double workingWidth_ = 0.0;
    int32_t pagesAcross_ = 1;
    bool widthByPages_ = false;
    double workingHeight_ = 0.0;
    int32_t pagesDown_ = 1;
    bool heightByPages_ = false;
    // The overlap and scale as entered; they reach the record only when valid.
    double overlap_ = 0.0;
    double scale_ = 1.0;
    int32_t lastSheetItem_ = -1;
    int32_t lastModeItem_ = -1;
    int32_t lastScaleItem_ = -1;
    Pt3D extentsMin_{1e12, 1e12, 1e12};
    Pt3D extentsMax_{1e12, 1e12, 1e12};
    kelRect preview_;
    bool metric_ = false;
    bool printSetupConfirmed_ = false;
    bool viewRedraw_ = false;
    bool restored_ = false;
    bool initialised_ = false;
    // Which rows the layout mode shows (the sizes, the page counts).
    bool sheetRowsShown_ = true;
    bool pageRowsShown_ = true;
    // The sheet needs more pages than the cap.
    bool pastCap_ = false;
    std::vector<DrawSizeSheet> sheets_;
    std::vector<DrawSizeScale> scales_;
    // The sides and counts that cannot be read as typed.
    bool badWidth_ = false;
    bool badHeight_ = false;
    bool badDown_ = false;
    bool badAcross_ = false;
    bool badOverlap_ = false;
    bool badScale_ = false;
    std::string problem_;
    std::string shownProblem_;
};

// File > Drawing Size...: runs the dialog on the current drawing window's
// page setup and marks the window's document changed on OK. 1 for OK, 0 for
// Cancel or without a drawing window.
int16_t DrawSize_RunDialog();
