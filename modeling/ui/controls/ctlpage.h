// Control pages: named groups of a dialog's controls that are shown, hidden,
// refreshed and reset together (the pages of tabbed and listed dialogs).
//
// A kelCtlPage lists its controls without owning them (they belong to the
// dialog's control list). A kelCtlPageMgr keeps the pages of one tab strip or
// page list, owns them, knows the rectangle in which their controls lie and
// which page is current: switching pages hides the old page's controls and
// shows the new one's, and switches the input sets of their controls off and
// on, so that only the visible page receives typed or picked values.
//
// Page controls are made relative to the page rectangle's top-left corner;
// adding a page (or a control to a page) moves them into the dialog by that
// corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/dialog/inputset.h"
#include "modeling/ui/rect/kelrect.h"

class kelControl;
class kelDialog;
class kelEvent;

class kelCtlPage {
  public:
    // The title is kept up to 63 characters (null: empty).
    kelCtlPage(int32_t pageId, const char* title, uint32_t flags);
    kelCtlPage(kelDialog* dialog, int32_t pageId, const char* title, uint32_t flags);
    // Forgets the controls (the dialog deletes them).
    virtual ~kelCtlPage();
    kelCtlPage(const kelCtlPage&) = delete;
    kelCtlPage& operator=(const kelCtlPage&) = delete;

    // Shows (active) or hides every control (SetVisible); when activating
    // with setFocus, the first edit field takes the focus with its whole text
    // selected.
    virtual void Activate(bool active, bool setFocus);
    virtual void Deactivate() { Activate(false, true); }
    // Every control's Redisplay.
    virtual void Manage();
    // Every control's ResetValue.
    virtual void Reset();
    // A notification the page manager forwards while the page is current.
    virtual void Notify(int32_t controlId, kelEvent* event);
    // Pages that keep settings load, store, drop or reset them.
    virtual void Restore() {}
    virtual void Save() {}
    virtual void Revert() {}
    virtual void Factory() {}

    // Appends the control, shows or hides it and, with an owning dialog, adds
    // it to the dialog. False for null or when a list cannot grow.
    bool AddControl(kelControl* control, bool visible);
    // The last control with the id; null for 0 or when absent.
    kelControl* FindControl(int32_t id) const;
    // The 1-based position of the control's last occurrence; 0 when absent.
    int32_t IndexOf(const kelControl* control) const;
    // Begin (count), Visit each control until one answers false, End.
    int32_t ForEachControl(kelIter& iterator, void* argument);

    int32_t GetPageId() const { return pageId_; }
    // Copies at most size - 1 characters into the buffer and answers it;
    // without a buffer or a positive size, the stored title.
    const char* GetTitle(char* buffer, int32_t size) const;
    const char* GetTitle() const { return title_.c_str(); }
    uint32_t GetFlags() const { return flags_; }
    // Answers the previous flags.
    uint32_t SetFlags(uint32_t flags);
    bool IsActive() const { return active_ != 0; }
    kelDialog* GetDialog() const { return dialog_; }
    int32_t GetControlCount() const { return static_cast<int32_t>(controls_.size()); }
    kelControl* ControlAt(int32_t i) const;

  private:
    int32_t pageId_;
    std::string title_;
    std::vector<kelControl*> controls_;
    uint32_t flags_;
    int16_t active_ = 0;
    kelDialog* dialog_ = nullptr;
};

class kelCtlPageMgr {
  public:
    // owner: the dialog whose controls the pages hold; rect: where they lie
    // (dialog client coordinates).
    kelCtlPageMgr(kelDialog* owner, const kelRect& rect, bool focusOnActivate);
    // Deletes every page, last first.
    virtual ~kelCtlPageMgr();
    kelCtlPageMgr(const kelCtlPageMgr&) = delete;
    kelCtlPageMgr& operator=(const kelCtlPageMgr&) = delete;

    // Passes the notification to the current page (nothing without one).
    virtual void Notify(int32_t controlId, kelEvent* event);

    // Takes the page (owned from then on): its controls' input sets off, its
    // controls moved by the rectangle's corner and hidden. False for null.
    bool AddPage(kelCtlPage* page);
    // Moves the control by the rectangle's corner and adds it hidden to the
    // page. False for null, a control that cannot be moved, no such page or
    // when adding fails.
    bool AddControlTo(int32_t pageId, kelControl* control);
    // The same for the owner's control with the id.
    bool AddControlToPage(int32_t pageId, int32_t controlId);
    // The first page with the id; 0 gives the first page.
    kelCtlPage* FindPage(int32_t pageId) const;
    // The last page with exactly that title; null for null.
    kelCtlPage* FindPageByTitle(const char* title) const;
    // The last page holding the control, with its 1-based position there.
    kelCtlPage* FindPageOfControl(const kelControl* control, int32_t* position) const;
    // Makes the page current: the current page's input sets off, the page
    // hidden; the new page shown (taking the focus when the manager says so)
    // and its input sets on. The page, or null when there is none; selecting
    // the current page again does nothing.
    kelCtlPage* SelectPage(int32_t pageId);
    kelCtlPage* GetCurrentPage() const { return current_; }
    // A valid rectangle moves every page to its corner and is stored; false
    // (nothing changes) for an invalid one.
    bool SetRect(const kelRect& rect);
    void GetRect(kelRect* rect) const;
    const kelRect& GetRect() const { return rect_; }
    // Moves every page's controls by the offset from the rectangle's corner
    // to the point, and the rectangle with them.
    void MoveTo(const kelPoint& point);
    // Adds the rectangle's corner to a rectangle (toDialog) or subtracts it:
    // page-relative to dialog client coordinates and back.
    void OffsetRect(kelRect* rect, bool toDialog) const;
    // Hides every page, moves them back to the origin and forgets them (the
    // caller owns them now); no page is current.
    void RemoveAllPages();
    // Begin (count), Visit each page until one answers false, End.
    int32_t ForEachPage(kelIter& iterator, void* argument);

    int32_t GetPageCount() const { return static_cast<int32_t>(pages_.size()); }
    kelCtlPage* PageAt(int32_t i) const;
    kelDialog* GetOwner() const { return owner_; }

  private:
    // Sets the enabled flag of the input sets that hold the page's controls.
    void SwitchInputSets(kelCtlPage* page, bool on);
    static void Slide(kelCtlPage* page, kelPoint offset);

    kelDialog* owner_;
    kelRect rect_;
    std::vector<kelCtlPage*> pages_;
    kelCtlPage* current_ = nullptr;
    int16_t focusOnActivate_;
};
