// The Drawing Sheet dialog (kelDrawWizDlgC): the title-block template to start from
// (a document of the layouts folder), which standard views the sheet shows (front, top,
// right and isometric, all four at first), and the scale of the views: fitted to the
// sheet, or a factor typed. OK with a scale that is no positive number says so and keeps
// the dialog open; Cancel leaves the settings as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t DRAWWIZ_LAYOUT = 202;
inline constexpr int32_t DRAWWIZ_SCALE = 206;
inline constexpr int32_t DRAWWIZ_FIT = 218;
// The four view boxes: front, top, right, isometric.
inline constexpr int32_t DRAWWIZ_VIEW_FIRST = 230;

// The documents of a folder a drawing sheet can start from (".asc" and ".tx"), sorted by
// name, as full paths.
std::vector<std::string> drawwiz_ListLayouts(const std::string& folder);

class kelDrawWizDlgC : public kelDialog {
  public:
    // Edits the settings: the caller's record, written back on OK only.
    kelDrawWizDlgC(DrawingSheetSettings* settings, int32_t helpValue, uint32_t flags);
    ~kelDrawWizDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    void Show();
    // Reads the controls into the record; false (record untouched) when the scale is no
    // positive number or no view is chosen.
    bool Store();

    DrawingSheetSettings* settings_;
    std::vector<std::string> layouts_;
    int16_t fit_ = 1;
    int16_t views_[4] = {1, 1, 1, 1};
};

// Installs the dialog as the drawing-sheet command's dialog (see drawingsheet_SetDialog).
void drawwiz_Install();
