// The Units preferences (see prefs_units.h).
#include "modeling/preferences/prefs_units.h"

#include <algorithm>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

// Loads, checks and saves the length unit, decimal count and angle flag, and hands them to number
// formatting as one value. Load, run by the constructor, fills the current fields and their saved
// copies together; Save gives each pair to the key writer and announces a unit change if a write
// is reported. The unit's key is chosen from the current language anew at each load and save.
// PREFS_DisplayPrefs then joins the group's values with the decimal comma.
constexpr const char* kSource = "prefs_units.cpp";
constexpr const char* kDigits = "DisplayDecimalDigits";
constexpr const char* kAngles = "DisplayDecimalAngles";

int16_t ClampDigits(int16_t digits) {
    return std::clamp<int16_t>(digits, 0, PREFS_MAX_DECIMALS);
}

}  // namespace

kelUnitPrefsGroup::kelUnitPrefsGroup()
    : kelPrefsGroup(1, PREFS_UNITS_GROUP_ID, IString_Text(PREFS_UNITS_TITLE_TEXT, "Units").c_str(),
                    PREFS_VENDOR) {
    kelUnitPrefsGroup::Load();
}

// The comparison is exact, case included, so any other spelling selects "UnitTypeG".
const char* kelUnitPrefsGroup::UnitKeyFor(const std::string& language) {
    if (language.empty() || language == "English" || language == "English USA" || language == "English UK")
        return "UnitType";
    return "UnitTypeG";
}

bool kelUnitPrefsGroup::IsLengthUnit(int16_t code) {
    // A code numbered between UNIT_INCH and UNIT_M passes by range alone, so adding one there
    // makes it a valid length unit without a change here.
    return (code >= UNIT_INCH && code <= UNIT_M) || code == UNIT_DM || code == UNIT_POINT;
}

void kelUnitPrefsGroup::Load() {
    const char* unitKey = UnitKeyFor(IString_GetCurrentLanguage());
    int16_t digits = kDigitsBuiltIn, unit = kUnitBuiltIn, angles = kAnglesBuiltIn;
    {
        PrefsKeyReader keys(*this, PREFS_UNITS_SECTION);
        digits = keys.Short(kDigits, kDigitsBuiltIn);
        unit = keys.Short(unitKey, kUnitBuiltIn);
        angles = keys.Bool(kAngles, kAnglesBuiltIn != 0) ? 1 : 0;
    }
    // A count beyond the fields' room would overflow every number shown.
    if (digits != ClampDigits(digits)) {
        const std::string message = "\"" + std::string(kDigits) + "\" " + std::to_string(digits) +
                                    " is held to " + std::to_string(ClampDigits(digits)) + ".";
        LOGGER_Warning(message.c_str(), kSource, __LINE__);
        // A stored 12 becomes 8 and a stored -2 becomes 0.
        digits = ClampDigits(digits);
    }
    // A code no length is shown in would blank every field of the program.
    if (!IsLengthUnit(unit)) {
        const std::string message = "\"" + std::string(unitKey) + "\" " + std::to_string(unit) +
                                    " is no length unit; inches are used.";
        LOGGER_Warning(message.c_str(), kSource, __LINE__);
        unit = kUnitBuiltIn;
    }
    // Both copies take the corrected value, so a replaced entry does not by itself make the
    // current value differ from the saved one.
    UnitType = savedUnitType = unit;
    DisplayDecimalDigits = savedDisplayDecimalDigits = digits;
    DisplayDecimalAngles = savedDisplayDecimalAngles = angles;
}

void kelUnitPrefsGroup::Save() {
    bool written = false;
    {
        PrefsKeyWriter keys(*this, PREFS_UNITS_SECTION);
        // The |= form evaluates every call; a short-circuiting || would skip the later keys once
        // one had been written.
        written |= keys.Short(kDigits, DisplayDecimalDigits, &savedDisplayDecimalDigits);
        written |= keys.Short(UnitKeyFor(IString_GetCurrentLanguage()), UnitType, &savedUnitType);
        written |= keys.Bool(kAngles, DisplayDecimalAngles, &savedDisplayDecimalAngles);
    }
    // The writer's scope has ended here, so it is already destroyed when the rest of the program
    // reacts.
    if (written)
        UNIT_AfterUnitChange();
}

bool kelUnitPrefsGroup::IsMetric() const {
    return UNIT_IsMetric(UnitType);
}

int16_t kelUnitPrefsGroup::GetDecimalAngles() const {
    return DisplayDecimalAngles == -1 ? 0 : DisplayDecimalAngles;
}

TXT_DisplayPrefs kelUnitPrefsGroup::DisplayPrefs() const {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UnitType;
    // Clamped again because the field is public and can change after Load.
    prefs.DisplayDecimalDigits = ClampDigits(DisplayDecimalDigits);
    prefs.DisplayDecimalAngles = GetDecimalAngles();
    return prefs;
}

TXT_DisplayPrefs PREFS_DisplayPrefs() {
    TXT_DisplayPrefs prefs;
    if (gPrefsMgr != nullptr && gPrefsMgr->units != nullptr)
        prefs = gPrefsMgr->units->DisplayPrefs();
    // The decimal comma is the Localization group's.
    prefs.CommaAsDecimal = PREFS_CommaAsDecimal();
    return prefs;
}
