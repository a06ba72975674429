// kelGridPrefsGroup: the Grid preferences (section "Grid"): grid and snap
// spacing along the work plane's axes (inches), how many cells are drawn on
// each side of the plane's origin, lines or dots, the grid colour, and
// whether the grid and the grid snap are on at start-up. It also carries the
// live grid-shown state the Work-plane menu toggles and the corners of the
// grid as last drawn, which fitting a view takes in.
//
// The keys are read by Load, so that the manager's restore from the factory
// file reads them like every other group's; the deferred load reads them
// once the Units group exists (the defaults are metric for a metric unit),
// sets the grid shown from "GridOnAtStart" and the grid snap from
// "SnapOnAtStart". The grid-shown state lives in the work-plane commands,
// above the groups: the program installs a driver so that there is one
// state, read and set through the group or the menu alike.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/math/pt3d.h"
#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_GRID_GROUP_ID = 15;
inline constexpr uint32_t PREFS_GRID_TITLE_TEXT = 7030;
inline constexpr const char* PREFS_GRID_SECTION = "Grid";
// The Work-plane menu's "Show Grid" row.
inline constexpr int16_t PREFS_GRID_MENU = 133;
inline constexpr int16_t PREFS_GRID_ITEM = 17;
// The cursor state's grid snap filter.
inline constexpr int16_t PREFS_GRID_SNAP_FILTER = 9;

// What the group reaches through the program; without a driver the group
// keeps the grid-shown state itself and nothing is snapped or redrawn.
struct GridPrefsDriver {
    std::function<bool()> gridShown;
    std::function<void(bool shown)> setGridShown;
    // Switches a snap filter of the cursor state (notifying its listeners).
    std::function<void(int16_t filter, bool on)> setSnapFilter;
    // Redraws the current view.
    std::function<void()> redrawView;
};
void PREFS_SetGridDriver(GridPrefsDriver driver);

class kelGridPrefsGroup : public kelPrefsGroup {
  public:
    // The stored settings; lengths in inches.
    struct Settings {
        double GridDX = 1.0;
        double GridDY = 1.0;
        double SnapDX = 0.25;
        double SnapDY = 0.25;
        uint16_t SizeX = 3;
        uint16_t SizeY = 3;
        int16_t DisplayAsDots = 0;
        uint16_t GridCount = 40;
        int16_t GridOnAtStart = 0;
        int16_t SnapOnAtStart = 0;
        PrefsColor GridColor{};
    };

    // Reads no key: the deferred load does, once the units are known.
    kelGridPrefsGroup();

    void Load() override;
    // Load, then the grid shown and the grid snap from their start-up keys.
    void LoadDeferred() override;
    void Save() override;

    // The unit-dependent defaults: 10 mm grid, snap a tenth, 10 cells in a
    // metric unit; else 1 inch, a quarter, 3 cells.
    static double GridDefault(bool metric) { return metric ? 10.0 / 25.4 : 1.0; }
    static double SnapDivisor(bool metric) { return metric ? 10.0 : 4.0; }
    static uint16_t SizeDefault(bool metric) { return metric ? 10 : 3; }
    // Whether the document unit is metric now.
    static bool MetricUnit();

    bool IsGridShown() const;
    // Answers the previous state; sets the menu row's check mark.
    bool SetGridShown(bool shown);
    // Answers the new state.
    bool ToggleGridShown();

    Settings current;
    Settings stored;
    // The opposite corners of the grid as last drawn (model coordinates).
    Pt3D gridMin;
    Pt3D gridMax;

  private:
    // Spacings not above 1e-6 take 1.0, snaps not above it the grid / divisor.
    static void FixUp(Settings* s, const Settings& grids, double divisor);

    bool ownShown_ = false;
};
