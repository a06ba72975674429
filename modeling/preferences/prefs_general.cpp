// The General preferences (see prefs_general.h).
#include "modeling/preferences/prefs_general.h"

#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"

namespace {

// The keys in the order they are read and written.
constexpr const char* kToolTips = "ToolTips";
constexpr const char* kShortCutKeys = "ShortCutKeys";
constexpr const char* kToolCursors = "ToolCursors";
constexpr const char* kAutoRegen = "AutoRegen";
constexpr const char* kSaveDlgPos = "SaveDlgPos";
constexpr const char* kSavePalletPos = "SavePalletPos";
// Unlike its neighbours this key has spaces and an apostrophe. It must stay exactly so, or a
// stored setting is no longer found.
constexpr const char* kSaveLastToolsOption = "Save Last Tool's Option";
constexpr const char* kAxisOnStartup = "AxisOnStartup";
constexpr const char* kTriadOnStartup = "TriadOnStartup";
constexpr const char* kAerospaceViewDefs = "AerospaceViewDefs";
constexpr const char* kNudgeDistance = "NudgeDistance";

// Settings are compared with their stored copies as numbers, so a loaded flag is brought to
// exactly 0 or 1.
int16_t Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

kelGeneralPrefsGroup::kelGeneralPrefsGroup()
    : kelPrefsGroup(1, PREFS_GENERAL_GROUP_ID, IString_Text(PREFS_GENERAL_TITLE_TEXT, "General").c_str(),
                    PREFS_VENDOR) {
    kelGeneralPrefsGroup::Load();
}

void kelGeneralPrefsGroup::Load() {
    // A fresh Settings supplies the fallback for each key from its member initialisers, so a
    // default is changed in the struct alone. For example, a missing "AxisOnStartup" reads as 0
    // and a missing "NudgeDistance" as 1.0.
    const Settings builtIn;
    Settings read;
    {
        PrefsKeyReader keys(*this, PREFS_GENERAL_SECTION);
        read.toolTips = Flag(keys.Bool(kToolTips, builtIn.toolTips != 0));
        read.shortCutKeys = Flag(keys.Bool(kShortCutKeys, builtIn.shortCutKeys != 0));
        read.toolCursors = Flag(keys.Bool(kToolCursors, builtIn.toolCursors != 0));
        read.autoRegen = Flag(keys.Bool(kAutoRegen, builtIn.autoRegen != 0));
        read.saveDlgPos = Flag(keys.Bool(kSaveDlgPos, builtIn.saveDlgPos != 0));
        read.savePalletPos = Flag(keys.Bool(kSavePalletPos, builtIn.savePalletPos != 0));
        read.saveLastToolsOption = Flag(keys.Bool(kSaveLastToolsOption, builtIn.saveLastToolsOption != 0));
        read.axisOnStartup = Flag(keys.Bool(kAxisOnStartup, builtIn.axisOnStartup != 0));
        read.triadOnStartup = Flag(keys.Bool(kTriadOnStartup, builtIn.triadOnStartup != 0));
        read.aerospaceViewDefs = Flag(keys.Bool(kAerospaceViewDefs, builtIn.aerospaceViewDefs != 0));
        read.nudgeDistance = keys.Double(kNudgeDistance, builtIn.nudgeDistance);
    }
    // Both copies start equal, so a Save straight after a Load has no difference to write.
    current = read;
    stored = read;
    // Loading again also resets the live states: an axis display toggled from the menu goes back
    // to its start-up setting.
    SetAxisShown(read.axisOnStartup);
    SetTriadShown(read.triadOnStartup);
}

void kelGeneralPrefsGroup::Save() {
    bool aerospaceWritten = false;
    {
        // Each call gets the current value and the address of its stored copy, which lets the
        // writer compare the two.
        PrefsKeyWriter keys(*this, PREFS_GENERAL_SECTION);
        keys.Bool(kToolTips, current.toolTips, &stored.toolTips);
        keys.Bool(kShortCutKeys, current.shortCutKeys, &stored.shortCutKeys);
        keys.Bool(kToolCursors, current.toolCursors, &stored.toolCursors);
        keys.Bool(kAutoRegen, current.autoRegen, &stored.autoRegen);
        keys.Bool(kSaveDlgPos, current.saveDlgPos, &stored.saveDlgPos);
        keys.Bool(kSavePalletPos, current.savePalletPos, &stored.savePalletPos);
        keys.Bool(kSaveLastToolsOption, current.saveLastToolsOption, &stored.saveLastToolsOption);
        keys.Bool(kAxisOnStartup, current.axisOnStartup, &stored.axisOnStartup);
        keys.Bool(kTriadOnStartup, current.triadOnStartup, &stored.triadOnStartup);
        // The result is kept because the standard views are redefined only after the remaining key
        // is handled and the writer is gone.
        aerospaceWritten =
            keys.Bool(kAerospaceViewDefs, current.aerospaceViewDefs, &stored.aerospaceViewDefs);
        keys.Double(kNudgeDistance, current.nudgeDistance, &stored.nudgeDistance);
    }
    // Runs only when this key was written, so saving other settings does not redefine the views.
    if (aerospaceWritten && standardViewsChanged)
        standardViewsChanged(current.aerospaceViewDefs != 0);
}

// Changes the live state and the check mark but not current.axisOnStartup, so toggling the display
// does not alter what the next start shows. SetTriadShown works the same way.
void kelGeneralPrefsGroup::SetAxisShown(int16_t shown) {
    axisShown = shown;
    app_Services().CheckMenuItem(PREFS_AXIS_MENU, PREFS_AXIS_ITEM, shown != 0);
}

void kelGeneralPrefsGroup::SetTriadShown(int16_t shown) {
    triadShown = shown;
    app_Services().CheckMenuItem(PREFS_TRIAD_MENU, PREFS_TRIAD_ITEM, shown != 0);
}

void kelGeneralPrefsGroup::SaveOnClose() {
    // Tests the current value, so a change not yet saved to the file already decides whether the
    // layout is kept.
    if (current.savePalletPos != 0)
        SaveLayout();
}

void kelGeneralPrefsGroup::SaveLayout() {
    // Calling an empty std::function throws, so each layout hook is tested before use.
    if (layout.save)
        layout.save(GetIniPath());
}

void kelGeneralPrefsGroup::RestoreLayout(bool reset) {
    if (layout.restore)
        layout.restore(GetIniPath(), reset);
}

void kelGeneralPrefsGroup::RestoreDrawingWindow(int16_t slot, const std::string& file) {
    // An empty file name selects the group's own preferences file; any other name is passed on
    // unchanged.
    if (layout.restoreDrawingWindow)
        layout.restoreDrawingWindow(file.empty() ? GetIniPath() : file, slot);
}
