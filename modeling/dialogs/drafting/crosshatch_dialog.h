// The Cross Hatch window (kelCrossHatchDlgC): the modeless window of Pen >
// Crosshatch in which the user browses the hatch pattern library by
// standard, group and pattern, sees the chosen pattern in a small preview,
// sets scale and rotation and applies the pattern. With hatches or hatchable
// boundaries selected, Apply re-patterns the hatches and hatches the
// boundaries in one undo step; with neither, it makes the pattern the current
// one that later hatch commands use. While shown, the window follows the
// selection: a selected hatch shows its pattern, scale and rotation.
//
// The working pattern's scale is in the document's length unit, as the field
// shows it; the current pattern and every hatch keep theirs in inches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/cad_entities/hatches/hatch_def.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/rect/kelrect.h"

class ItemList;
class Selection;

// Control ids.
inline constexpr int32_t XHATCH_STANDARDS = 102;
inline constexpr int32_t XHATCH_GROUPS = 105;
inline constexpr int32_t XHATCH_PATTERNS = 107;
inline constexpr int32_t XHATCH_ROTATION = 111;
inline constexpr int32_t XHATCH_SCALE = 113;
inline constexpr int32_t XHATCH_APPLY = 97;

// Texts: the titles (nothing selected, a selection, no library), the
// button's two texts and Apply's reports.
inline constexpr uint32_t XHATCH_STR_TITLE = 2227;
inline constexpr uint32_t XHATCH_STR_TITLE_SELECTION = 2228;
inline constexpr uint32_t XHATCH_STR_TITLE_NO_LIBRARY = 2950;
inline constexpr uint32_t XHATCH_STR_APPLY = 2159;
inline constexpr uint32_t XHATCH_STR_SET_CURRENT = 2196;
inline constexpr uint32_t XHATCH_STR_NO_PATTERN = 2951;
inline constexpr uint32_t XHATCH_STR_NO_PATTERN_CAPTION = 2952;
inline constexpr uint32_t XHATCH_STR_SCALE_NOT_NUMBER = 2953;
inline constexpr uint32_t XHATCH_STR_SCALE_TOO_SMALL = 2954;
inline constexpr uint32_t XHATCH_STR_ROTATION_NOT_NUMBER = 2955;
inline constexpr uint32_t XHATCH_STR_ROTATION_RANGE = 2956;

// Values ShowPattern takes for "differs among the selected hatches".
inline constexpr double XHATCH_MIXED_SCALE = 0.0;
inline constexpr double XHATCH_MIXED_ROTATION = 999.0;
inline constexpr double XHATCH_MIN_SCALE = 0.0001;

class kelCrossHatchDlgC : public kelDialog {
  public:
    kelCrossHatchDlgC(int32_t helpValue, uint32_t flags);
    ~kelCrossHatchDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // A choice in the standards drop-down, the group list or the pattern
    // list; unless forced, choosing the item already current does nothing.
    void OnStandardChanged(bool forced);
    void OnGroupChanged(bool forced);
    void OnPatternChanged(bool forced);
    // Selects the named pattern in the three lists when the library holds
    // it and shows the values (XHATCH_MIXED_* leave a field empty). The
    // working pattern is not changed.
    void ShowPattern(const char* name, double scale, double rotation);
    // Fills the preview rectangle with the background and draws the working
    // pattern at scale 1 inside it, on the current port.
    void DrawPreview();
    // See the file comment; bad fields are reported and get the focus. (The
    // toolkit's Apply() without a selection is the dialog-macro hook, which
    // every showing runs; it stays the toolkit's.)
    using kelDialog::Apply;
    void Apply(Selection* selection);
    // Shows the selection's hatches (or the current pattern) and sets the
    // title and the button's text; nothing while the window is hidden.
    void UpdateFromSelection(Selection* selection);

    const HatchDef& WorkingPattern() const { return working_; }
    bool NothingSelected() const { return nothingSelected_; }
    const kelRect& PreviewRect() const { return preview_; }

  private:
    void Initialise();
    void EnableControls();
    void FillList(int32_t id, ItemList* level);
    void SetFields(double scale, double rotation);
    void RedrawPreview();
    bool ReadFields(double* scale, double* rotation);
    void Refuse(int32_t id, uint32_t text);

    HatchDef working_;
    ItemList* groupLevel_ = nullptr;
    ItemList* patternLevel_ = nullptr;
    bool nothingSelected_ = true;
    kelRect preview_;
};

// The hatch lines of a pattern at scale 1 inside a pixel rectangle, in
// pixels: the rectangle's bottom-left corner is the plane's origin, ten
// pixels make one drawing unit and y grows upwards. End points in pairs.
std::vector<kelPoint> CrossHatch_PreviewSegments(const HatchDef& pattern, const kelRect& rect);

// Makes the window on first use and shows it.
void CrossHatch_Show();
// While the window is shown: UpdateFromSelection with the program's selection.
void CrossHatch_Refresh();
// Deletes the window (its placement is saved); nothing when never made.
void CrossHatch_Delete();
// The window; null until first shown.
kelCrossHatchDlgC* CrossHatch_Window();
