// The Localization preferences (see prefs_local.h).
#include "modeling/preferences/prefs_local.h"

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/istring_files.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

// Keeps the decimal comma switch and the language choice, which live in two different files, so
// loading and saving each handle them in two steps. Each value has a saved copy that decides
// whether it is written. The decimal comma is also served to the rest of the program through a
// free function that works before the manager exists.
constexpr const char* kComma = "CommaAsDecimal";

}  // namespace

kelLocalPrefsGroup::kelLocalPrefsGroup()
    : kelPrefsGroup(1, PREFS_LOCAL_GROUP_ID,
                    IString_Text(PREFS_LOCAL_TITLE_TEXT, PREFS_LOCAL_SECTION).c_str(), PREFS_VENDOR) {
    // The base constructor could not do this, as these members were not built yet.
    kelLocalPrefsGroup::Load();
    IStringTable::ListLanguages(&languages, false);
}

std::string kelLocalPrefsGroup::StringsFilePath() {
    return istr_StringsIniPath();
}

void kelLocalPrefsGroup::Load() {
    {
        PrefsKeyReader keys(*this, PREFS_LOCAL_SECTION);
        CommaAsDecimal = savedCommaAsDecimal = keys.Bool(kComma, false) ? 1 : 0;
    }
    // The whole text, however long: a name is never cut to a buffer.
    IniFile strings(StringsFilePath(), false);
    chosenLanguage = savedLanguage = strings.GetText(PREFS_LANGUAGE_SECTION, IString_GetLanguageKey(),
                                                     IStringTable::GetDefaultLanguage().c_str());
}

void kelLocalPrefsGroup::Save() {
    {
        PrefsKeyWriter keys(*this, PREFS_LOCAL_SECTION);
        keys.Bool(kComma, CommaAsDecimal, &savedCommaAsDecimal);
    }
    // Compared directly, so forceSave rewrites the comma key but not the language.
    if (chosenLanguage == savedLanguage)
        return;
    IniFile strings(StringsFilePath(), true);
    strings.WriteString(PREFS_LANGUAGE_SECTION, IString_GetLanguageKey(), chosenLanguage.c_str());
    savedLanguage = chosenLanguage;
}

int16_t PREFS_CommaAsDecimal() {
    // Reads the current value, not the saved one, so an edit counts before it is saved. The null
    // tests come first because this may be called while the groups are still being set up.
    return gPrefsMgr != nullptr && gPrefsMgr->local != nullptr && gPrefsMgr->local->CommaAsDecimal != 0 ? 1
                                                                                                        : 0;
}
