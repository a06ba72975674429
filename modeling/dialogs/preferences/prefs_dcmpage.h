// kelDCMPrefsPage: the constraint display page of the preferences dialog:
// the colour of each constraint state (over-defined, under-defined, fully
// defined, fixed), each with a button that runs the colour chooser, the
// colour's name and a swatch, and the switch that shows the active sketch's
// constraint layer. The page works on copies; OK hands them to the
// constraint driver (the layer switch takes effect at once) and saves the
// group; Cancel leaves the driver as it was.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/preferences/prefs_page.h"

class kelCheckBtnControl;
class kelDCMPrefsGroup;

// Control ids: the button of row r is 1000 + 2r, its name 1001 + 2r.
inline constexpr int32_t DCMPAGE_FIRST_BUTTON = 1000;
inline constexpr int32_t DCMPAGE_SHOW_LAYER = 1008;

class kelDCMPrefsPage : public kelPrefsCtlPage {
  public:
    // Rows in order: over-defined, under-defined, fully defined, fixed.
    static constexpr int kRows = 4;

    kelDCMPrefsPage(kelDCMPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Activate(bool active, bool setFocus) override;
    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;
    void Factory() override;
    // Fills the four swatches and frames them in black in the current port.
    void Draw() const;

    // The row's name text and swatch show its working colour.
    void ShowColorName(int row);
    // Runs the colour chooser on the row's working colour.
    void OnChooseColor(int row);

    const Color8& WorkingColour(int row) const { return colours_[row]; }
    int16_t WorkingShowLayer() const { return show_; }
    const kelRect& Swatch(int row) const { return swatches_[row]; }

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    // The driver's state of a row (1 over, 2 under, 3 fully, 4 fixed).
    static int StateOf(int row) { return row + 1; }
    void FromDriver();
    void InvalidateSwatch(int row) const;

    kelDCMPrefsGroup& dcm_;
    kelDialog* dialog_;
    kelCheckBtnControl* showBox_ = nullptr;
    kelRect swatches_[kRows];
    Color8 colours_[kRows];
    int16_t show_ = 0;
};
