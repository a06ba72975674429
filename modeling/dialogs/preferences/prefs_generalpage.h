// kelGeneralPrefsPage: the General page of the preferences dialog: the
// program switches (tool tips, single-key shortcuts, tool cursors, automatic
// regeneration, remembered dialog positions, the world axes and the view
// triad at start-up, the tools' last options, the remembered palette layout),
// the convention of the standard views and the arrow keys' nudge distance,
// shown in the unit of the Units preferences. Two buttons act at once: Save
// Layout Now writes the window and palette layout, Reset Palettes closes the
// tool windows, hides the palettes and maximizes the frame.
#pragma once

#include <cstdint>

#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/preferences/prefs_general.h"

class kelCheckBtnControl;
class kelRadioBtnControl;

// Control ids of the page.
inline constexpr int32_t GENPAGE_TOOLTIPS = 500;
inline constexpr int32_t GENPAGE_SHORTCUTS = 501;
inline constexpr int32_t GENPAGE_CURSORS = 502;
inline constexpr int32_t GENPAGE_AUTOREGEN = 503;
inline constexpr int32_t GENPAGE_DIALOGPOS = 504;
inline constexpr int32_t GENPAGE_PALETTEPOS = 505;
inline constexpr int32_t GENPAGE_LASTOPTIONS = 506;
inline constexpr int32_t GENPAGE_SAVE_LAYOUT = 507;
inline constexpr int32_t GENPAGE_AXIS = 508;
inline constexpr int32_t GENPAGE_TRIAD = 509;
inline constexpr int32_t GENPAGE_STANDARD = 510;
inline constexpr int32_t GENPAGE_AEROSPACE = 511;
inline constexpr int32_t GENPAGE_NUDGE = 513;
inline constexpr int32_t GENPAGE_RESET_PALETTES = 516;

class kelGeneralPrefsPage : public kelPrefsCtlPage {
  public:
    kelGeneralPrefsPage(kelGeneralPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    // Shown without taking the focus: the distance field is the page's only
    // edit field, and a user stepping through the group list with the arrow
    // keys keeps stepping.
    void Activate(bool active, bool setFocus) override;
    void Notify(int32_t controlId, kelEvent* event) override;
    // The controls into the group's current values, then the group's save. A
    // nudge distance that does not read as a number beeps and keeps the
    // group's value.
    void Save() override;
    void Revert() override;
    void Factory() override;

    // Push buttons 507 and 516.
    void SaveLayoutNow(kelEvent* event);
    void ResetPalettes(kelEvent* event);
    // Shows the working copy.
    void _SynchControls();

    // The working copy (what Revert fills and the controls show).
    kelGeneralPrefsGroup::Settings working;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    // A check box bound to one of the flags.
    struct FlagBox {
        kelCheckBtnControl* control = nullptr;
        int16_t kelGeneralPrefsGroup::Settings::*flag = nullptr;
    };

    kelGeneralPrefsGroup& general_;
    kelDialog* dialog_;
    FlagBox boxes_[9];
    kelRadioBtnControl* standard_ = nullptr;
    kelRadioBtnControl* aerospace_ = nullptr;
    bool hasNudge_ = false;
};
