// List boxes: kelListControl, a native list box with single or multiple
// selection (or owner-drawn items of a fixed height), and
// kelListPgMgrControl, a list whose items are the titles of control pages:
// selecting an item shows that page, and the dialog's restore, save, revert
// and factory requests reach every page through it (the preferences dialog
// lists its groups this way).
//
// Single-selection operations answer false at once on a multiple-selection
// list, and every operation answers false when the native list refuses it.
#pragma once

#include <cstdint>

#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/ctlpage.h"

class kelDialog;

// Style flags: 0x1 multiple selection (Shift and Control extend it), 0x2
// owner-drawn items of a fixed height without stored strings; 0x4 keeps item
// data (KEL_OBJ_ITEM_DATA).
inline constexpr uint32_t KEL_LIST_MULTIPLE = 0x1;
inline constexpr uint32_t KEL_LIST_OWNERDRAWN = 0x2;
// A list of plain text lines for a stream of records (a live log): single
// selection, no item data, lines added at the end only; adding a line and
// dropping the oldest cost the same however long the list grows.
inline constexpr uint32_t KEL_LIST_LINES = 0x40;

class kelListControl : public kelBaseListControl {
  public:
    // Kind 8; an owner-drawn list's items are itemHeight high. No window
    // without a dialog.
    kelListControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect, int16_t itemHeight);
    ~kelListControl() override;

    // Lists do not take part in the bindings of kelBaseListControl.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    bool AddString(const char* text) override;
    bool InsertString(int32_t index, const char* text) override;
    // Single selection: selects the first item whose whole text equals the
    // text regardless of case; no text clears the selection.
    bool SelectString(const char* text) override;
    bool SetCurSel(int32_t index) override;
    // Single selection: true when an item is selected and, with a buffer, its
    // text fits and was copied.
    bool GetSelText(char* buffer, int16_t size) override;
    bool GetCurSel(int32_t* index, char* buffer, int16_t size) override;
    bool DeleteString(int32_t index) override;
    bool ResetContent() override;

    // Copies the item's text when it is shorter than size.
    bool GetText(int32_t index, char* buffer, int16_t size) const;
    // The first item whose whole text equals the text regardless of case.
    bool FindString(const char* text, int32_t* index) const;
    bool GetTextLength(int32_t index, int16_t* length) const;
    bool GetCount(int32_t* count) const;
    bool SetTopIndex(int32_t index);
    bool GetTopIndex(int32_t* index) const;
    // Owner-drawn lists only.
    bool GetItemHeight(int16_t* height, int32_t index) const;
    bool SetItemHeight(int32_t index, int16_t height);
    // The item under a point (screen coordinates with fromScreen, else the
    // list's client coordinates): -1 unless the point is inside an item.
    bool ItemFromPoint(kelPoint point, int32_t* index, char* buffer, int16_t size, bool fromScreen) const;
    bool GetItemRect(int32_t index, kelRect* rect) const;
    // Multiple selection only.
    bool SetSel(int32_t index, bool select);
    bool SetSelString(const char* text, bool select);
    bool GetSel(int32_t index, bool* selected) const;
    bool GetSelString(const char* text, bool* selected) const;

    bool IsMultiple() const { return multiple_ != 0; }

  protected:
    bool SetNativeData(int32_t index, uint32_t value) override;

  private:
    int16_t multiple_;
};

class kelListPgMgrControl : public kelListControl {
  public:
    // The list at rect and the page manager on pageRect (both dialog client
    // coordinates); the manager belongs to the list.
    kelListPgMgrControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                        const kelRect& pageRect, bool focusOnActivate = true);
    ~kelListPgMgrControl() override;

    // The dialog passes its events here. For the list's own id a selection
    // change shows the page whose title was chosen (handled); for any other
    // control the current page hears the notification.
    virtual void HandleListEvent(int32_t controlId, kelEvent* event);
    // Every page's Restore, Save, Factory.
    virtual void Restore();
    virtual void Save();
    // Every page's Revert with all, else only the current page's.
    virtual void Revert(bool all);
    virtual void Factory();

    // Adds the page to the manager and its title as an item (data 0).
    bool AddPage(kelCtlPage* page);
    bool AddNewPage(int32_t pageId, const char* title, uint32_t flags);
    // A new page whose id is the number of items plus 1.
    bool AppendPage(const char* title, uint32_t flags);
    // The page rectangle, in dialog client coordinates with inDialog, else
    // moved to start at (0, 0).
    void GetPageRect(kelRect* rect, bool inDialog) const;
    // Selects the page's title in the list and, when that worked, makes the
    // page current; true when a page became current.
    bool SelectPage(int32_t pageId);
    bool SelectPageByTitle(const char* title);

    kelCtlPageMgr& PageManager() { return pages_; }

  private:
    bool ShowSelected(kelCtlPage* page, const char* title);

    kelCtlPageMgr pages_;
};
