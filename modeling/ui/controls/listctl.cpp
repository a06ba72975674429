// List boxes and the list page manager (see listctl.h).
#include "modeling/ui/controls/listctl.h"

#include "modeling/ui/controls/page_visitors.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

namespace {

// The longest page title read back from the list on a selection change.
constexpr int16_t kTitleSize = 128;

}  // namespace

// ---- kelListControl ----

kelListControl::kelListControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                               int16_t itemHeight)
    : kelBaseListControl(dialog, KEL_KIND_LIST, id, flags), multiple_((flags & KEL_LIST_MULTIPLE) ? 1 : 0) {
    if (dialog)
        SetHwnd(win_CreateListBox(dialog->GetHwnd(), id, rect, flags,
                                  (flags & KEL_LIST_OWNERDRAWN) ? itemHeight : 0));
}

kelListControl::~kelListControl() = default;

void kelListControl::HandleEvent(kelDialog*, kelEvent*) {}

bool kelListControl::AddString(const char* text) {
    return win_ListInsert(GetHwnd(), -1, text) != 0;
}

bool kelListControl::InsertString(int32_t index, const char* text) {
    return win_ListInsert(GetHwnd(), index, text) != 0;
}

bool kelListControl::SelectString(const char* text) {
    if (multiple_)
        return false;
    if (!text)
        return win_ListSetCurSel(GetHwnd(), -1) != 0;
    return win_ListSelectText(GetHwnd(), text) != 0;
}

bool kelListControl::SetCurSel(int32_t index) {
    return !multiple_ && win_ListSetCurSel(GetHwnd(), index) != 0;
}

bool kelListControl::GetSelText(char* buffer, int16_t size) {
    return GetCurSel(nullptr, buffer, size);
}

bool kelListControl::GetCurSel(int32_t* index, char* buffer, int16_t size) {
    return !multiple_ && win_ListGetCurSel(GetHwnd(), index, buffer, size, nullptr) != 0;
}

bool kelListControl::DeleteString(int32_t index) {
    return win_ListDelete(GetHwnd(), index) != 0;
}

bool kelListControl::ResetContent() {
    if (!win_ListReset(GetHwnd()))
        return false;
    ClearItemData();
    return true;
}

bool kelListControl::SetNativeData(int32_t index, uint32_t value) {
    return win_ListSetData(GetHwnd(), index, value) != 0;
}

bool kelListControl::GetText(int32_t index, char* buffer, int16_t size) const {
    return buffer && win_ListGetText(GetHwnd(), index, buffer, size, nullptr) != 0;
}

bool kelListControl::FindString(const char* text, int32_t* index) const {
    return win_ListFind(GetHwnd(), text, index) != 0;
}

bool kelListControl::GetTextLength(int32_t index, int16_t* length) const {
    return win_ListTextLength(GetHwnd(), index, length) != 0;
}

bool kelListControl::GetCount(int32_t* count) const {
    return win_ListCount(GetHwnd(), count) != 0;
}

bool kelListControl::SetTopIndex(int32_t index) {
    return win_ListSetTop(GetHwnd(), index) != 0;
}

bool kelListControl::GetTopIndex(int32_t* index) const {
    return win_ListGetTop(GetHwnd(), index) != 0;
}

bool kelListControl::GetItemHeight(int16_t* height, int32_t index) const {
    return TestFlags(KEL_LIST_OWNERDRAWN) && win_ListGetItemHeight(GetHwnd(), height, index) != 0;
}

bool kelListControl::SetItemHeight(int32_t index, int16_t height) {
    return TestFlags(KEL_LIST_OWNERDRAWN) && win_ListSetItemHeight(GetHwnd(), height, index) != 0;
}

bool kelListControl::ItemFromPoint(kelPoint point, int32_t* index, char* buffer, int16_t size,
                                   bool fromScreen) const {
    return win_ListHitTest(GetHwnd(), point, index, fromScreen, buffer, size) != 0;
}

bool kelListControl::GetItemRect(int32_t index, kelRect* rect) const {
    return win_ListItemRect(GetHwnd(), rect, index) != 0;
}

bool kelListControl::SetSel(int32_t index, bool select) {
    return multiple_ && win_ListSetSel(GetHwnd(), index, select) != 0;
}

bool kelListControl::SetSelString(const char* text, bool select) {
    return multiple_ && win_ListSelectTextMulti(GetHwnd(), text, select) != 0;
}

bool kelListControl::GetSel(int32_t index, bool* selected) const {
    int16_t on = 0;
    if (!multiple_ || !win_ListGetSel(GetHwnd(), index, &on))
        return false;
    if (selected)
        *selected = on != 0;
    return true;
}

bool kelListControl::GetSelString(const char* text, bool* selected) const {
    int16_t on = 0;
    if (!multiple_ || !win_ListGetSelText(GetHwnd(), text, &on))
        return false;
    if (selected)
        *selected = on != 0;
    return true;
}

// ---- kelListPgMgrControl ----

kelListPgMgrControl::kelListPgMgrControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                                         const kelRect& pageRect, bool focusOnActivate)
    : kelListControl(dialog, id, flags, rect, 0), pages_(dialog, pageRect, focusOnActivate) {}

kelListPgMgrControl::~kelListPgMgrControl() = default;

void kelListPgMgrControl::HandleListEvent(int32_t controlId, kelEvent* event) {
    if (!event)
        return;
    if (controlId != GetId()) {
        pages_.Notify(controlId, event);
        return;
    }
    if (event->group != KEL_GROUP_LIST || event->code != KEL_LIST_SELCHANGE)
        return;
    char title[kTitleSize] = {};
    if (GetSelText(title, kTitleSize))
        SelectPageByTitle(title);
    event->result = 1;
}

void kelListPgMgrControl::Restore() {
    _RestoreIter visitor;
    pages_.ForEachPage(visitor, nullptr);
}

void kelListPgMgrControl::Save() {
    _SaveIter visitor;
    pages_.ForEachPage(visitor, nullptr);
}

void kelListPgMgrControl::Revert(bool all) {
    _RevertIter visitor;
    if (all)
        pages_.ForEachPage(visitor, nullptr);
    else if (kelCtlPage* page = pages_.GetCurrentPage())
        visitor.Visit(page, nullptr);
}

void kelListPgMgrControl::Factory() {
    _FactoryIter visitor;
    pages_.ForEachPage(visitor, nullptr);
}

bool kelListPgMgrControl::AddPage(kelCtlPage* page) {
    return pages_.AddPage(page) && AddItem(page->GetTitle(), 0);
}

bool kelListPgMgrControl::AddNewPage(int32_t pageId, const char* title, uint32_t flags) {
    return AddPage(new kelCtlPage(pageId, title, flags));
}

bool kelListPgMgrControl::AppendPage(const char* title, uint32_t flags) {
    int32_t count = 0;
    if (!GetCount(&count))
        return false;
    return AddNewPage(count + 1, title, flags);
}

void kelListPgMgrControl::GetPageRect(kelRect* rect, bool inDialog) const {
    if (!rect)
        return;
    *rect = pages_.GetRect();
    if (!inDialog)
        rect->MoveTo(0, 0);
}

bool kelListPgMgrControl::ShowSelected(kelCtlPage* page, const char* title) {
    if (!page || !SelectString(title))
        return false;
    return pages_.SelectPage(page->GetPageId()) != nullptr;
}

bool kelListPgMgrControl::SelectPage(int32_t pageId) {
    kelCtlPage* page = pages_.FindPage(pageId);
    return page && ShowSelected(page, page->GetTitle());
}

bool kelListPgMgrControl::SelectPageByTitle(const char* title) {
    return ShowSelected(pages_.FindPageByTitle(title), title);
}
