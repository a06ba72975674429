// The "Select language" dialog (kelLanguageSelectDlgC): "Auto" and the
// languages whose language files are installed, the one chosen for the next
// start preselected. OK writes the choice as "Language_new" of [IString] in
// "Strings.ini"; the table in memory stays as it is, so the choice takes
// effect at the next start. It runs before any language has been chosen, so
// its title and name are fixed English texts.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

class kelDropDownControl;

inline constexpr int32_t LANGUAGE_LIST = 123;

class kelLanguageSelectDlgC : public kelDialog {
  public:
    kelLanguageSelectDlgC(int32_t helpValue, uint32_t flags);

    // OK with a row chosen writes it and ends with 1; OK without one does
    // nothing. The close box ends with 0 and writes nothing.
    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    kelDropDownControl* list_ = nullptr;
};

// Runs the dialog modally: true when OK stored a choice.
bool LanguageSelect_Run();
