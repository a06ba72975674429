// kelGridPrefsPage: the Grid page of the preferences dialog: the grid
// spacing along X and Y in the document unit, the snap divisions of a grid
// cell, lines or dots, how many cells each side of the origin, the grid
// colour (a button, a swatch and its name) and whether the grid and the grid
// snap are on at start-up. Divisions are held to 1..1000 and cell counts to
// 1..9999; a field whose text is no number beeps and keeps its value.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/preferences/prefs_grid.h"
#include "modeling/ui/rect/kelrect.h"

class kelCheckBtnControl;
class kelRadioBtnControl;

// Control ids of the page.
inline constexpr int32_t GRIDPAGE_GRID_DX = 601;
inline constexpr int32_t GRIDPAGE_GRID_DY = 603;
inline constexpr int32_t GRIDPAGE_DIVISIONS_X = 605;
inline constexpr int32_t GRIDPAGE_DIVISIONS_Y = 607;
inline constexpr int32_t GRIDPAGE_SIZE_X = 609;
inline constexpr int32_t GRIDPAGE_SIZE_Y = 611;
inline constexpr int32_t GRIDPAGE_DOTS = 612;
inline constexpr int32_t GRIDPAGE_LINES = 613;
inline constexpr int32_t GRIDPAGE_GRID_ON = 614;
inline constexpr int32_t GRIDPAGE_SNAP_ON = 615;
inline constexpr int32_t GRIDPAGE_COLOR = 617;
inline constexpr int32_t GRIDPAGE_COLOR_NAME = 618;
// The bounds of what the page takes.
inline constexpr int32_t GRIDPAGE_MAX_DIVISIONS = 1000;
inline constexpr int32_t GRIDPAGE_MAX_SIZE = 9999;

class kelGridPrefsPage : public kelPrefsCtlPage {
  public:
    kelGridPrefsPage(kelGridPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Activate(bool active, bool setFocus) override;
    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;

    const kelRect& Swatch() const { return swatch_; }

    kelGridPrefsGroup::Settings working;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    void _SynchControls();
    void ShowColorName();
    // A spacing typed in the document unit into inches (the value held
    // kept when the text is what was shown); false (with a beep, the value
    // untouched) when the text is no positive number.
    bool ReadLength(int32_t id, double* inches) const;
    // A count held to 1..maximum (shown corrected); false (with a beep) when
    // the text is no number.
    bool ReadCount(int32_t id, int32_t maximum, int32_t* count) const;

    kelGridPrefsGroup& grid_;
    kelDialog* dialog_;
    kelRect swatch_;
    kelRadioBtnControl* dots_ = nullptr;
    kelRadioBtnControl* lines_ = nullptr;
    kelCheckBtnControl* gridOn_ = nullptr;
    kelCheckBtnControl* snapOn_ = nullptr;
};
