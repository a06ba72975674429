// kelDraftAsstPrefsPage: the Drafting Assistant page of the preferences
// dialog: the hit radius, the alignment and creation angle lists and the
// percentage point, each in an edit field beside its label.
//
// OK takes the fields into the snap state, saves the group and makes every
// object's snap data again, so that the new settings take effect at once. A
// field that does not read as what it holds keeps the value in force and
// beeps; a percentage outside 0..100 is corrected to the nearer bound after a
// message, a hit radius held to 1..255, and a list of more than ten angles
// keeps its first ten after a message. Angles are listed separated by ';'
// (or ',' while the decimal comma is off).
#pragma once

#include <cstdint>

#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/preferences/prefs_draftasst.h"

// Control ids of the page.
inline constexpr int32_t DRAFTPAGE_HITRADIUS = 301;
inline constexpr int32_t DRAFTPAGE_ALIGN = 303;
inline constexpr int32_t DRAFTPAGE_CREATION = 305;
inline constexpr int32_t DRAFTPAGE_PERCENT = 307;

class kelDraftAsstPrefsPage : public kelPrefsCtlPage {
  public:
    kelDraftAsstPrefsPage(kelDraftAsstPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Activate(bool active, bool setFocus) override;
    // The fields into the snap state, the group's save, the snap data made again.
    void Save() override;
    // The snap state's values shown again.
    void Revert() override;
    // Shows the working values.
    void _SynchControls();

    // The working values (what the fields show).
    DraftAsstValues working;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    // Reads a list field into the list; false (list unchanged) when an angle does not read.
    bool ReadList(int32_t id, PrefsAngleList* list);
    // The information box of a fault the page corrected.
    void Tell(uint32_t detail);

    kelDraftAsstPrefsGroup& draftAsst_;
    kelDialog* dialog_;
};
