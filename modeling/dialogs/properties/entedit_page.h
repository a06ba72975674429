// The base of every page of the Edit Object window and the value helpers
// the pages share.
//
// A page (kelEntEditCtlPage) is a control page of the window's tab strip
// that edits the objects it took from the selection. Each distribution of
// the selection resets every page, offers each selected entry to each page
// (TryAdd, which asks the page's Accept) and shows as tabs the pages that
// hold objects. A kind page (general flag clear) takes part only when it
// took every object offered to it: the first object of another kind clears
// its accepting flag and empties it until the next Reset. The general pages
// (display, entity data, materials) take what they can.
//
// The helpers show one value for several objects (blank when they differ)
// and tell whether the user changed a field: a number counts as changed
// when it differs from the value shown, rounded as the field shows it, by
// 1e-8 or more (3.6e-5 for angles). A field whose text does not read as a
// number beeps once and reads as unchanged, so nothing of it is written.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/ui/controls/ctlpage.h"

class EntData;
class Selection;
class kelDialog;
class kelEvent;
class kelUserObj;

// The value stored for a coordinate that varies among the objects (its
// field is blank).
inline constexpr double ENTEDIT_VARIES = -9999999.99;
// Page flag bit of the general pages.
inline constexpr uint32_t ENTEDIT_GENERAL_PAGE = 0x1;

class kelEntEditCtlPage : public kelCtlPage {
  public:
    // The page of the dialog with its id, title text and page flags
    // (ENTEDIT_GENERAL_PAGE for a general page): accepting, no objects.
    kelEntEditCtlPage(kelDialog* dialog, int32_t pageId, const char* title, uint32_t flags);
    ~kelEntEditCtlPage() override;

    // The toolkit's Reset (every control's value), then accepting and empty.
    void Reset() override;
    // The page manager's notification while the page is current reaches
    // HandleEvent.
    void Notify(int32_t controlId, kelEvent* event) override;
    virtual void HandleEvent(int32_t /*controlId*/, kelEvent* /*event*/) {}
    // Entry index of the selection offered: true when its entity is not yet
    // in the list and Accept takes it.
    virtual bool TryAdd(Selection* selection, int32_t index);
    // The base refuses: clears the accepting flag and answers false. A page
    // answers, for null, its accepting flag; for an object of its kind while
    // accepting, gathers its values, appends it and answers true; otherwise
    // drops out (Refuse) and answers the accepting flag.
    virtual bool Accept(EntData* object);
    // The document's tables changed (a refresh without a new distribution).
    virtual void RefreshValues() {}
    // Writes the changed values to the page's objects, recording each one for
    // undo first; only to live objects (LiveObjects).
    virtual void Apply() {}
    // A general page always can; a kind page cannot when any of its objects
    // is a curve another entity drives.
    virtual bool CanApply();

    // Accepting and holding objects: the dialog shows, manages and applies
    // only such pages.
    bool HasObjects() const { return accepting_ != 0 && !objects_.empty(); }
    bool IsKindPage() const { return (GetFlags() & ENTEDIT_GENERAL_PAGE) == 0; }
    bool IsAccepting() const { return accepting_ != 0; }
    const std::vector<EntData*>& Objects() const { return objects_; }
    // The objects still live (not deleted since they were taken), in order:
    // what Apply may write to.
    std::vector<EntData*> LiveObjects() const;
    // Forgets the objects and clears the accepting flag (the page drops out).
    void Refuse();
    // An Apply that could not make its change (a sketch that cannot take the
    // value): the dialog takes the whole Apply back and tells the user `why`.
    void FailApply(std::string why) {
        applyFailed_ = true;
        applyFailure_ = std::move(why);
    }
    // Whether the last Apply failed, with what the user is told; cleared.
    bool TakeApplyFailure(std::string* why) {
        const bool failed = applyFailed_;
        if (why != nullptr && failed)
            *why = applyFailure_;
        applyFailed_ = false;
        applyFailure_.clear();
        return failed;
    }
    kelDialog* OwnerDialog() const { return GetDialog(); }

  protected:
    // Appends an object taken by Accept.
    void Take(EntData* object);
    bool Holds(const EntData* object) const { return members_.count(object) != 0; }

  private:
    int16_t accepting_ = 1;
    bool applyFailed_ = false;
    std::string applyFailure_;
    std::vector<EntData*> objects_;  // not owned, in the order taken
    // The same objects for the membership test: a general page may hold the
    // whole of a large selection, which a scan per offered entry would make
    // quadratic.
    std::unordered_set<const EntData*> members_;
};

// Three values collected from several objects and shown in up to three
// numeric fields.
struct MixedValue {
    int16_t mode = 0;  // 0: lengths (inches, shown in the display unit); else plain numbers
    Pt3D value;
    int32_t count = 0;
    kelUserObj* xControl = nullptr;
    kelUserObj* yControl = nullptr;
    kelUserObj* zControl = nullptr;
    int16_t xFlag = 0;  // varies while collecting; unchanged after reading back
    int16_t yFlag = 0;
    int16_t zFlag = 0;
};

// Mode stored, value (0, 0, 0), no controls, then cleared.
void MixedValue_Init(MixedValue* mv, int16_t mode);
// Count, flags and value back to zero; controls and mode kept.
void MixedValue_Clear(MixedValue* mv);
// One more object's point: the first sets the value, later ones mark the
// coordinates that differ by 1e-8 or more as varying.
void MixedValue_Add(MixedValue* mv, const Pt3D& point);
// Shows the value (converted to the display unit in mode 0, in place); a
// varying coordinate shows blank and holds ENTEDIT_VARIES. True when a
// control was written. Once per distribution.
bool MixedValue_Show(MixedValue* mv);
// Reads the fields back: a coordinate the user changed takes the typed
// value and its flag 0, others flag 1. The point comes out in inches in
// mode 0. True when any coordinate changed. Any out place may be null.
bool MixedValue_Read(MixedValue* mv, Pt3D* out, int16_t* xSame, int16_t* ySame, int16_t* zSame);
// With active: shows the fields and the labels of the nonzero ids when
// values were collected, hides them otherwise, and answers which. Without
// active: nothing, false.
bool MixedValue_ShowControls(MixedValue* mv, bool active, int32_t xLabel, int32_t yLabel, int32_t zLabel);

// Whether the number typed in the edit control differs from previous as the
// field shows it; the typed value goes to out (may be null) and the field
// shows it in the document's format. False for a missing or non-edit
// control, an empty field, or text that does not read (which beeps once).
bool EditPage_DoubleChanged(kelUserObj* control, double previous, double* out);
// The same for an angle in degrees (decimal or degrees, minutes and
// seconds), shown in the user's angle format, with the tolerance 3.6e-5.
bool EditPage_AngleChanged(kelUserObj* control, double previous, double* out);
