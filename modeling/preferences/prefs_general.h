// kelGeneralPrefsGroup: the General preferences (section "General"): tool
// tips, single-key shortcuts, tool cursors, regeneration after edits,
// remembered dialog and palette placement, whether the world axes and the
// view triad show at start-up, the aerospace convention of the standard
// views, the arrow keys' nudge distance and whether the tools' last options
// are remembered. Beside the stored settings it carries the two live states
// the rest of the program reads and toggles: the world axes shown and the
// triad shown, which start from their start-up settings, follow the menu
// commands and are never written to the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_GENERAL_GROUP_ID = 14;
inline constexpr uint32_t PREFS_GENERAL_TITLE_TEXT = 6170;
inline constexpr const char* PREFS_GENERAL_SECTION = "General";
// The menu rows whose check marks show the live states.
inline constexpr int16_t PREFS_AXIS_MENU = 132;
inline constexpr int16_t PREFS_AXIS_ITEM = 32;
inline constexpr int16_t PREFS_TRIAD_MENU = 133;
inline constexpr int16_t PREFS_TRIAD_ITEM = 16;

class kelGeneralPrefsGroup;

// The window and palette layout the group saves and restores in its file
// (section "PalletPositions"). The layout lives above the foundation, beside
// the palettes, so the program sets these; an empty hook does nothing.
struct GeneralLayoutHooks {
    std::function<void(const std::string& file)> save;
    std::function<void(const std::string& file, bool reset)> restore;
    std::function<void(const std::string& file, int16_t slot)> restoreDrawingWindow;
};

class kelGeneralPrefsGroup : public kelPrefsGroup {
  public:
    // The settings the file holds, each a flag (0 false, else true) but the
    // distance, in inches; the built-in values are those a setting takes
    // while neither file holds it. The world axes start hidden: they are
    // drawn over every model at the origin and points snap to them, so an
    // account turns them on (View > Show Axis, or "AxisOnStartup").
    struct Settings {
        int16_t toolTips = 1;
        int16_t shortCutKeys = 1;
        int16_t toolCursors = 1;
        int16_t autoRegen = 1;
        int16_t saveDlgPos = 1;
        int16_t savePalletPos = 1;
        int16_t axisOnStartup = 0;
        int16_t triadOnStartup = 1;
        int16_t aerospaceViewDefs = 1;
        // A step an arrow key moves the selection by that shows: a tenth of an inch on
        // the paper of the shipped drawing sheet (ten units to the inch).
        double nudgeDistance = 1.0;
        int16_t saveLastToolsOption = 1;
    };

    // Loads the settings (which sets both live states).
    kelGeneralPrefsGroup();

    void Load() override;
    void Save() override;
    // Saves the layout when "SavePalletPos" is on (the program's shut-down).
    void SaveOnClose() override;

    // The layout in the group's file: saved, restored (reset: what has no
    // key is put back to its default state), and the drawing window at a
    // table slot placed from a file (empty: the group's own).
    void SaveLayout();
    void RestoreLayout(bool reset);
    void RestoreDrawingWindow(int16_t slot, const std::string& file = std::string());

    // Stores the live state and sets the check mark of View > Show Axis.
    void SetAxisShown(int16_t shown);
    // Stores the live state and sets the check mark of the triad row.
    void SetTriadShown(int16_t shown);

    // Live states.
    int16_t axisShown = 0;
    int16_t triadShown = 0;
    // Current values (what the program uses) and the stored copies (what
    // the user's file last held: a save writes only the keys that differ).
    Settings current;
    Settings stored;

    // Run after a save wrote "AerospaceViewDefs": the standard views are
    // defined again for the new convention. The program sets it.
    std::function<void(bool aerospace)> standardViewsChanged;
    GeneralLayoutHooks layout;
};
