// Tab strips of the toolkit's dialogs.
//
// kelTabSetControl is the native tab strip wrapped as a control: a row of
// tabs with texts, one of them selected. kelTabPgMgrControl joins a strip to
// a page list (kelCtlPageMgr): each tab shows one kelCtlPage, a named group
// of controls that is shown and hidden as a whole, and choosing a tab
// activates its page. Tab and page are tied by their text: selecting by page
// id goes page -> title -> tab, and a click on a tab goes tab text -> the last
// page with that title (so of two pages with equal titles only the one added
// last can be reached by clicking). The dialogs that use it add their pages,
// forward the events they do not handle to HandlePageEvent and ask it to
// restore, save or revert the pages' values.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/dialog/control.h"

class kelDialog;

class kelTabSetControl : public kelControl {
  public:
    // A native tab strip (kind 11) over the rectangle; without a dialog no window.
    kelTabSetControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);

    // A tab with the text at the position (-1 appends); false without a window or text.
    bool InsertTab(int32_t position, const char* text);
    bool DeleteTab(int32_t index);
    int32_t GetTabCount() const;
    // The selected tab, -1 when none.
    int32_t GetCurSel() const;
    // The selected tab's text (cut to size - 1 characters); false without one.
    bool GetCurText(char* buffer, int16_t size) const;
    bool SetCurSel(int32_t index);
    // Selects the first tab with exactly that text; false when there is none.
    bool SelectText(const char* text);
    // The tab's text; false outside the tabs.
    bool GetTabText(int32_t index, char* buffer, int16_t size) const;
    // The area below the tabs in the dialog's client coordinates.
    bool GetDisplayRect(kelRect* rect) const;
};

class kelTabPgMgrControl : public kelTabSetControl {
  public:
    // The strip over the rectangle, and its page list on the dialog with the
    // same rectangle until the first page asks the strip for its page area.
    kelTabPgMgrControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);

    // The strip's own events go to OnTabEvent.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;

    // A dialog event for the current page (nothing without one).
    virtual void HandlePageEvent(int32_t controlId, kelEvent* event);
    // Every page's restore or save; the walk's result.
    virtual int32_t RestorePages();
    virtual int32_t SavePages();
    // With all every page's revert, else the current page's (nothing without one).
    virtual int32_t RevertPages(bool all);
    // The tab-change event (code 769) selects the page of the selected tab's
    // text; other codes are ignored.
    virtual void OnTabEvent(int32_t controlId, kelEvent* event);

    // Adds the page to the list (owned from then on; false for null), then a
    // tab with its title, and moves every page into the area below the tabs.
    // True when the tab was inserted, the area read and the pages moved.
    bool AddPage(kelCtlPage* page);
    // A new page (no owning dialog) with the id, title and flags, added as
    // AddPage does.
    bool AddNewPage(int32_t pageId, const char* title, uint32_t flags);
    // AddNewPage with the id one above the number of tabs; false when the
    // count cannot be read.
    bool AppendNewPage(const char* title, uint32_t flags);
    // Empties the page list and deletes every tab, last first. The pages are
    // deactivated, moved back to the origin and handed back owned: the
    // control deletes only the pages it still holds.
    [[nodiscard]] std::vector<std::unique_ptr<kelCtlPage>> RemoveAllPages();
    // The page with the id (0: the first page added): its tab is selected,
    // then the page activated. True when a page was activated.
    bool SelectPage(int32_t pageId);
    // The last page with exactly that title: its tab is selected, then the
    // page activated by its id. True when a page was activated.
    bool SelectPageByTitle(const char* title);

    kelCtlPageMgr& GetPageMgr() { return pages_; }

  private:
    // Activates the page through the page list; true when it became current.
    bool Activate(kelCtlPage* page);

    kelCtlPageMgr pages_;
};
