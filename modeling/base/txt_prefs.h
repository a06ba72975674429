// The display preferences that number and unit formatting read.
//
// Formatting sits in the foundation, far below the preferences module that
// owns these settings. The preferences module installs a provider when it
// starts; until then, and in tests that install nothing, the defaults below
// hold: three decimals, a decimal point, inches.
#pragma once

#include <cstdint>
#include <functional>

struct TXT_DisplayPrefs {
    // Decimals shown by the number formatters (the Units group).
    int16_t DisplayDecimalDigits = 3;
    // Non-zero: displayed numbers use a comma as the decimal separator (the Localization group).
    int16_t CommaAsDecimal = 0;
    // The document's unit code (the Units group); 1 is inches.
    int16_t UnitType = 1;
    // Non-zero: angles are shown as decimal numbers instead of degrees, minutes
    // and seconds (the Units group; a stored -1 counts as off).
    int16_t DisplayDecimalAngles = 0;
};

using TXT_DisplayPrefsProvider = std::function<TXT_DisplayPrefs()>;

// Installs the provider asked on every formatting call; an empty one restores the defaults.
void TXT_SetDisplayPrefsProvider(TXT_DisplayPrefsProvider provider);
// The installed provider (empty when none), so that a caller replacing it
// for a while can put it back.
TXT_DisplayPrefsProvider TXT_GetDisplayPrefsProvider();

// The settings in force now: the provider's answer, or the defaults.
TXT_DisplayPrefs TXT_GetDisplayPrefs();
