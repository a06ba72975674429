// The tab strip control and the tab page manager (see tabs.h).
#include "modeling/ui/tabs/tabs.h"

#include "modeling/ui/controls/page_visitors.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/inputset.h"
#include "modeling/ui/native/nativectl.h"

namespace {

// The longest tab text read back: 127 characters and the terminator.
constexpr int16_t kTabTextSize = 128;

}  // namespace

// ---- kelTabSetControl ----

kelTabSetControl::kelTabSetControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : kelControl(dialog, KEL_KIND_TABSET, id, flags) {
    // Without a dialog window no native strip is created, and the control exists without a handle
    // of its own.
    if (dialog != nullptr && dialog->GetHwnd() != nullptr)
        SetHwnd(win_CreateTabSet(dialog->GetHwnd(), id, rect, flags));
}

bool kelTabSetControl::InsertTab(int32_t position, const char* text) {
    return win_TabInsert(GetHwnd(), position, text) != 0;
}

bool kelTabSetControl::DeleteTab(int32_t index) {
    return win_TabDelete(GetHwnd(), index) != 0;
}

int32_t kelTabSetControl::GetTabCount() const {
    int32_t count = 0;
    // A failed query also reads as 0, so a caller that must tell failure from an empty strip asks
    // win_TabCount directly, as AppendNewPage does.
    return win_TabCount(GetHwnd(), &count) ? count : 0;
}

int32_t kelTabSetControl::GetCurSel() const {
    int32_t index = -1;
    return win_TabGetCurSel(GetHwnd(), &index, nullptr, 0) ? index : -1;
}

bool kelTabSetControl::GetCurText(char* buffer, int16_t size) const {
    return win_TabGetCurText(GetHwnd(), buffer, size) != 0;
}

bool kelTabSetControl::SetCurSel(int32_t index) {
    return win_TabSetCurSel(GetHwnd(), index) != 0;
}

bool kelTabSetControl::SelectText(const char* text) {
    return win_TabSelectText(GetHwnd(), text) != 0;
}

bool kelTabSetControl::GetTabText(int32_t index, char* buffer, int16_t size) const {
    return win_TabGetText(GetHwnd(), index, buffer, size) != 0;
}

bool kelTabSetControl::GetDisplayRect(kelRect* rect) const {
    return win_TabDisplayRect(GetHwnd(), rect) != 0;
}

// ---- kelTabPgMgrControl ----

kelTabPgMgrControl::kelTabPgMgrControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect)
    : kelTabSetControl(dialog, id, flags, rect), pages_(dialog, rect, true) {}

// Events of the strip itself arrive here and may switch the page; events of controls on the pages
// take the other way, through HandlePageEvent.
void kelTabPgMgrControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (event != nullptr)
        OnTabEvent(GetId(), event);
}

void kelTabPgMgrControl::HandlePageEvent(int32_t controlId, kelEvent* event) {
    pages_.Notify(controlId, event);
}

int32_t kelTabPgMgrControl::RestorePages() {
    _RestoreIter iter;
    return pages_.ForEachPage(iter, nullptr);
}

int32_t kelTabPgMgrControl::SavePages() {
    _SaveIter iter;
    return pages_.ForEachPage(iter, nullptr);
}

// With all set, the answer is that of the walk over the pages. Otherwise just the current page is
// reverted, and the answer is 1 even when there is none.
int32_t kelTabPgMgrControl::RevertPages(bool all) {
    if (all) {
        _RevertIter iter;
        return pages_.ForEachPage(iter, nullptr);
    }
    if (kelCtlPage* current = pages_.GetCurrentPage())
        current->Revert();
    return 1;
}

// The event must not be null, which HandleEvent checks. The strip has already changed its tab by
// now, and the page is found by the tab's text, not its index, so tabs with equal titles cannot be
// told apart here.
void kelTabPgMgrControl::OnTabEvent(int32_t, kelEvent* event) {
    if (event->group != KEL_GROUP_TABSET || event->code != KEL_TAB_CHANGED)
        return;
    char title[kTabTextSize] = {};
    if (GetCurText(title, kTabTextSize))
        SelectPageByTitle(title);
}

bool kelTabPgMgrControl::AddPage(kelCtlPage* page) {
    if (page == nullptr || !pages_.AddPage(page))
        return false;
    kelRect area;
    // The display area is read after the tab is inserted, since a new tab can change the room the
    // strip takes; the pages are then moved to the area's top left corner.
    if (!InsertTab(-1, page->GetTitle()) || !GetDisplayRect(&area))
        return false;
    pages_.MoveTo(area.TopLeft());
    return true;
}

bool kelTabPgMgrControl::AddNewPage(int32_t pageId, const char* title, uint32_t flags) {
    return AddPage(new kelCtlPage(pageId, title, flags));
}

bool kelTabPgMgrControl::AppendNewPage(const char* title, uint32_t flags) {
    int32_t count = 0;
    if (!win_TabCount(GetHwnd(), &count))
        return false;
    // Three tabs give the new page id 4. Ids picked by hand for AddNewPage should keep clear of
    // these numbers, because SelectPage looks pages up by id.
    return AddNewPage(count + 1, title, flags);
}

// Ownership of the pages passes to the caller, and dropping the result destroys them. The pointers
// are collected first, while the manager can still be asked for them by index.
std::vector<std::unique_ptr<kelCtlPage>> kelTabPgMgrControl::RemoveAllPages() {
    std::vector<std::unique_ptr<kelCtlPage>> pages;
    for (int32_t i = 0; i < pages_.GetPageCount(); ++i)
        pages.emplace_back(pages_.PageAt(i));
    pages_.RemoveAllPages();
    // Going from the last tab to the first keeps the remaining indices valid: three tabs are
    // deleted as 2, 1, 0.
    for (int32_t i = GetTabCount() - 1; i >= 0; --i)
        DeleteTab(i);
    return pages;
}

// The page must not be null, which both callers test. Comparing pointers makes the answer false
// when the id led to another page or to none.
bool kelTabPgMgrControl::Activate(kelCtlPage* page) {
    return pages_.SelectPage(page->GetPageId()) == page;
}

bool kelTabPgMgrControl::SelectPage(int32_t pageId) {
    kelCtlPage* page = pages_.FindPage(pageId);
    // The order matters: the tab is selected first, and if the strip refuses the title, the shown
    // page is not switched. The tab is found by title even though the page was asked for by id.
    return page != nullptr && SelectText(page->GetTitle()) && Activate(page);
}

bool kelTabPgMgrControl::SelectPageByTitle(const char* title) {
    kelCtlPage* page = pages_.FindPageByTitle(title);
    return page != nullptr && SelectText(title) && Activate(page);
}
