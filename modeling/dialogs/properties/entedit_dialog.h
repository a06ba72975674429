// The Edit Object window (kelEntEditDlgC): the modeless window in which the
// user sees and changes the properties of the selected objects.
//
// One window per program, made on first demand with a page of every
// registered row of the page table. Every refresh offers each selected
// entry to every page, shows as tabs the pages that hold objects (kind
// pages only when they took the whole selection), names the selection in
// the status line and keeps the tab the user looked at last. Apply writes
// the changed values of every page as one undo command, regenerates what
// changed once, and takes the whole command back when the regeneration
// fails. Closing hides the window; it is deleted at shut-down.
//
// Other layers reach it through EditObjectPort (modeling/ports), which the
// program answers with the EntEdit_ functions below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

class EntData;
class Selection;
class kelEntEditCtlPage;
class kelTabPgMgrControl;
struct PickResult;

// Control ids.
inline constexpr int32_t ENTEDIT_DIALOG_ID = 100;
inline constexpr int32_t ENTEDIT_STATUS = 101;
inline constexpr int32_t ENTEDIT_TABS = 102;
inline constexpr int32_t ENTEDIT_APPLY = 97;
inline constexpr int32_t ENTEDIT_CLOSE = 99;
// The entity-data page's line-pattern list.
inline constexpr int32_t ENTEDIT_LINE_PATTERNS = 208;
// The Window menu's item that toggles the window.
inline constexpr int16_t ENTEDIT_MENU = 138;
inline constexpr int16_t ENTEDIT_MENU_ITEM = 18;

class kelEntEditDlgC : public kelDialog {
  public:
    kelEntEditDlgC(int32_t helpValue, uint32_t flags);
    // Saves the placement, removes the tabs and deletes the pages.
    ~kelEntEditDlgC() override;

    // The control's key in the control dump: by its page's kind name and
    // position, else the toolkit's.
    const char* NextControlKey(kelControl* control, uint32_t* counter, char* buffer,
                               std::size_t size) override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Dump() override;
    void Apply() override;
    // Appends a page (owned from then on); false for null.
    virtual bool AddPage(kelEntEditCtlPage* page);

    // The object the selection entry stands for (EntEdit_ResolvePick of
    // the entry); null for no selection or an index past its end.
    static EntData* ObjectAt(Selection* selection, int32_t index);

    // Distributes the selection (null: the pages re-read the document's
    // tables). Nothing while the window is hidden. Asked for inside a page
    // control's event, it runs when that event's handling returns.
    void LoadSelection(Selection* selection);
    // Apply enabled exactly when the page of the remembered tab can apply.
    void UpdateApplyButton();
    // The Apply button: one undo command over every page that holds objects
    // and can apply, one regeneration; a failed regeneration takes the
    // command back and says so (text 1627).
    void ApplyPages();
    // The document went away: the pages forget their objects, the tabs go
    // and Apply is disabled.
    void DropPages();

    const std::vector<kelEntEditCtlPage*>& Pages() const { return pageList_; }
    kelTabPgMgrControl* Tabs() const { return tabs_; }
    kelEntEditCtlPage* EntityDataPage() const { return entityData_; }
    const std::string& RememberedTitle() const { return rememberedTitle_; }
    // The status line's text.
    std::string StatusText();

  private:
    void SetStatus(int32_t count, const std::string& name);
    // Appends to the status line that these pages' objects were left as they were.
    void NoteLeftUnchanged(const std::vector<std::string>& titles);
    void RunPendingLoad();

    std::vector<std::unique_ptr<kelEntEditCtlPage>> pages_;
    std::vector<kelEntEditCtlPage*> pageList_;  // the same pages, in creation order
    kelTabPgMgrControl* tabs_ = nullptr;
    kelEntEditCtlPage* entityData_ = nullptr;
    std::string rememberedTitle_;
    int handling_ = 0;  // page-control events being handled
    bool loadPending_ = false;
    bool pendingWithSelection_ = false;
};

// Shows, hides, toggles, creates or deletes the window, or keeps its start-up
// setting ("DisplayAtStartup" in the section "Edit Object" of the dialog
// settings file). Modes: -2 toggle, 1 show, -1 hide, 0 delete, -5 disable
// (nested), -4 enable (a beep when nothing is pending), 99 show when the
// setting says so, 100 store whether it is shown. 1 when the window is
// shown afterwards, else -1; the Window menu's item is checked by that.
int16_t EntEdit_Show(int16_t mode);
// Nothing while the window is hidden. An empty selection set is first
// rebuilt from the entities' selected bytes; then, with a current drawing
// window, flag 0 distributes the selection and flag 1 lets the pages re-read
// the tables; without one the pages drop their objects.
void EntEdit_Refresh(int flag);
// Expands a collapsed window; flag 1 brings it wholly onto the screen and
// leaves it open, flag 0 hides it.
void EntEdit_Close(int flag);
// Appends the name to the entity-data page's line-pattern list; the list's
// answer, 0 without the window or the list.
int16_t EntEdit_AddLinePattern(const char* name);
// The window, null until it is made.
kelEntEditDlgC* EntEdit_Dialog();

// What a selection entry stands for on the pages: a picked face of a solid
// is the feature that made the face; a curve of a drawing view is the model
// object whose edge it shows when that object really holds the edge, and
// otherwise the curve itself.
EntData* EntEdit_ResolvePick(const PickResult& entry);
