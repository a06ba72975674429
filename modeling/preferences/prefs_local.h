// kelLocalPrefsGroup: the Localization preferences: whether numbers are shown
// and typed with a decimal comma ("CommaAsDecimal", section "Localization"
// of the preferences file) and which language the program uses from its next
// start on ("Language_new", section "IString" of the strings file
// "Strings.ini", a language the string table lists or "Auto", stored as it
// stands).
//
// The decimal comma applies at once: the formatters and the parsers of typed
// numbers read it through the display preferences at every call, and it
// applies only where a number is shown or typed, never to INI values,
// documents or any other file. The language takes effect at the next start,
// when the string table reads it; each value is written only when it changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/preferences/prefs_group.h"

inline constexpr uint16_t PREFS_LOCAL_GROUP_ID = 18;
inline constexpr uint32_t PREFS_LOCAL_TITLE_TEXT = 7239;
inline constexpr const char* PREFS_LOCAL_SECTION = "Localization";
// The strings file's section and the choice that lets the system's language decide.
inline constexpr const char* PREFS_LANGUAGE_SECTION = "IString";
inline constexpr const char* PREFS_AUTO_LANGUAGE = "Auto";

class kelLocalPrefsGroup : public kelPrefsGroup {
  public:
    // Loads the settings and lists the installed languages.
    kelLocalPrefsGroup();

    void Load() override;
    void Save() override;

    // The strings file the language choice is kept in.
    static std::string StringsFilePath();

    // Current values (the page edits them) and what the files last held.
    int16_t CommaAsDecimal = 0;
    int16_t savedCommaAsDecimal = 0;
    std::string chosenLanguage;
    std::string savedLanguage;
    // The languages the page offers after "Auto", listed once.
    std::vector<std::string> languages;
};

// The decimal-comma switch of the manager's Localization group (off while
// no manager or no such group exists).
int16_t PREFS_CommaAsDecimal();
