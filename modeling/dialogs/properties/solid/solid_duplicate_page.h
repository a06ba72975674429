// The duplicate page of the Edit Object window: polar, cylindrical and
// spherical duplicates are edited in the dialog that made them. The page
// holds one button; pressing it opens, for each selected duplicate in turn,
// the dialog of that duplicate's own kind filled with its values, and writes
// what the user confirms back into it.
//
// Each confirmed duplicate is its own undo command, regenerated at once: a
// dialog confirmed without a change leaves no command at all (neither Undo
// nor Redo), a rebuild that fails is reported and takes back only that
// duplicate, and a cancelled dialog leaves its duplicate and goes on with
// the next. A count the duplicate cannot hold (below 1, or more than 16 bits
// keep) is refused with a message. The page's Apply writes nothing.
//
// The polar dialog is the program's own (kelPolarDupDlgC); the cylindrical
// and spherical ones are reached through the duplicate tools' dialogs
// (xform_DuplicateDialogs), whose default tells the user they are missing.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/dialogs/properties/solid/solid_page.h"

class kelEntEditDlgC;
class kelEvent;
class kelPolarDupDlgC;

inline constexpr int32_t DUPPAGE_EDIT = 4280;
inline constexpr uint32_t DUPPAGE_TEXT_COUNT_REFUSED = 7713;

// The kinds of duplicate the page edits.
enum class DuplicateKind : int32_t { kPolar = 0, kCylindrical = 1, kSpherical = 2, kNone = 3 };

// How the page runs the polar dialog: its own modal loop unless a test
// scripts the user (null restores the loop). The result is the dialog's: 1
// for OK.
using DuplicatePagePolarRun = std::function<int16_t(kelPolarDupDlgC&)>;
void DuplicatePage_SetPolarRun(DuplicatePagePolarRun run);

class kelSolDuplicateEditPage : public kelSolidEditPage {
  public:
    kelSolDuplicateEditPage(kelEntEditDlgC* dialog, uint32_t flags);
    ~kelSolDuplicateEditPage() override;

    // The kind of a duplicate's subtype (kNone for any other solid).
    static DuplicateKind KindOf(const EntData* object);
    bool Accept(EntData* object) override;
    // Sets the page's kind from a solid: false unless it is a duplicate.
    bool Classify(EntData* object);
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // The dialog of each held duplicate in turn (see the file comment).
    void EditDuplicates();
    void Apply() override {}

    DuplicateKind Kind() const { return kind_; }

  private:
    // One duplicate's dialog: false when cancelled or refused, else the
    // write that brings the duplicate to the confirmed values (true when it
    // changed anything).
    bool AskValues(SolidClass* duplicate, std::function<bool()>* write);
    // Records, writes and regenerates one duplicate as its own command.
    void Commit(SolidClass* duplicate, const std::function<bool()>& write);

    DuplicateKind kind_ = DuplicateKind::kNone;
};

kelEntEditCtlPage* entedit_MakeDuplicatePage(kelEntEditDlgC* dialog, int16_t general);
