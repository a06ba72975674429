// kelUnitPrefsGroup: the Units preferences (section "Units"): the length
// unit of the documents, the number of decimal digits shown for numbers and
// whether angles show as decimal degrees. Its unit is the document unit
// through which the whole program converts and formats lengths: while the
// manager lives, the display preferences that formatting reads
// (txt_prefs.h) come from this group's current values.
//
// The unit has two stored entries: "UnitType", read and written under the
// English languages, and "UnitTypeG" under every other language, so that a
// metric and an inch account can share a factory file. A save that wrote at
// least one key tells the program that the units changed
// (UNIT_AfterUnitChange), which brings the pens, the text-size and dimension
// menus, the Edit Object window and the status fields along.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/base/txt_prefs.h"
#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_UNITS_GROUP_ID = 11;
inline constexpr uint32_t PREFS_UNITS_TITLE_TEXT = 3498;
inline constexpr const char* PREFS_UNITS_SECTION = "Units";
// The decimals a count read from a file or typed on the page is held to:
// more would not fit the number fields and say nothing the kernel keeps.
inline constexpr int16_t PREFS_MAX_DECIMALS = 8;

class kelUnitPrefsGroup : public kelPrefsGroup {
  public:
    // The built-in values: inches, three decimals, degrees, minutes and seconds.
    static constexpr int16_t kUnitBuiltIn = 1;
    static constexpr int16_t kDigitsBuiltIn = 3;
    static constexpr int16_t kAnglesBuiltIn = 0;

    // Loads the settings.
    kelUnitPrefsGroup();

    void Load() override;
    void Save() override;

    // Whether the current unit is metric (millimetres, centimetres, metres, decimetres).
    bool IsMetric() const;
    // The current angles flag; 0 when it holds -1.
    int16_t GetDecimalAngles() const;
    // What number and unit formatting reads from this group (the decimal
    // comma at its default: it is the Localization group's).
    TXT_DisplayPrefs DisplayPrefs() const;

    // The unit's key under the language: "UnitType" for "English", "English
    // USA", "English UK" and no language yet (the default is English USA),
    // "UnitTypeG" for every other.
    static const char* UnitKeyFor(const std::string& language);
    // Whether a unit code from a file can be the document's length unit:
    // the codes the units module converts and formats lengths in (not
    // degrees, not yards, which format nothing).
    static bool IsLengthUnit(int16_t code);

    // Current values (the rest of the program reads them) and the copies the
    // user's file last held.
    int16_t UnitType = kUnitBuiltIn;
    int16_t DisplayDecimalDigits = kDigitsBuiltIn;
    int16_t DisplayDecimalAngles = kAnglesBuiltIn;
    int16_t savedUnitType = kUnitBuiltIn;
    int16_t savedDisplayDecimalDigits = kDigitsBuiltIn;
    int16_t savedDisplayDecimalAngles = kAnglesBuiltIn;
};

// The display preferences of the manager's Units group (the built-in ones
// while no manager or no Units group exists) with the Localization group's
// decimal comma. The manager installs it as the formatting's provider for
// its lifetime.
TXT_DisplayPrefs PREFS_DisplayPrefs();
