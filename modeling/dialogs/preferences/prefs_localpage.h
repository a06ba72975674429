// kelLocalPrefsPage: the Localization page of the preferences dialog: the
// language of the next start in a drop-down ("Auto", then every language
// installed), the decimal comma in a check box, and a note that a new
// language takes effect at the next start.
//
// A language the drop-down does not list leaves it without a selection, and
// saving without a selection keeps the group's choice as it is.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/dialogs/preferences/prefs_page.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelLocalPrefsGroup;

// Control ids of the page.
inline constexpr int32_t LOCALPAGE_COMMA = 900;
inline constexpr int32_t LOCALPAGE_LANGUAGE = 901;

class kelLocalPrefsPage : public kelPrefsCtlPage {
  public:
    kelLocalPrefsPage(kelLocalPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    // The check box and the chosen language into the group, then its save.
    void Save() override;
    // The group's values shown again.
    void Revert() override;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    kelLocalPrefsGroup& local_;
    kelDialog* dialog_;
    kelCheckBtnControl* comma_ = nullptr;
    kelDropDownControl* language_ = nullptr;
    // Working copies.
    int16_t commaAsDecimal_ = 0;
    std::string languageText_;
};
