// kelFileAssocPrefsPage: the File associations page of the preferences
// dialog: one check box per document type and the button that saves the
// page and registers the checked types with the desktop.
#pragma once

#include <array>
#include <cstdint>

#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/preferences/prefs_assoc.h"

class kelCheckBtnControl;

// Check boxes 1300 to 1304 in the order of the group's flags, and the button.
inline constexpr int32_t ASSOCPAGE_FIRST_BOX = 1300;
inline constexpr int32_t ASSOCPAGE_REGISTER = 1305;

class kelFileAssocPrefsPage : public kelPrefsCtlPage {
  public:
    kelFileAssocPrefsPage(kelFileAssocPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;
    void _SynchControls();

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    std::array<int16_t, PREFS_ASSOC_TYPES> flags{};

  private:
    kelFileAssocPrefsGroup& assoc_;
    kelDialog* dialog_;
    std::array<kelCheckBtnControl*, PREFS_ASSOC_TYPES> boxes_{};
};
