// Menus over the native menu layer (see menu.h).
#include "modeling/ui/dialog/menu.h"

#include <cstring>

#include "modeling/base/txt.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/native/keluserobj.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/windows/wintable.h"

// Builds menu trees in step with native menus: an append goes to the native layer first and gets
// an entry only when that succeeds, so positions agree on both sides. Items hold no position; they
// ask their owner menu for it at each change and then update the native row and their own copy. A
// bar resolves command ids through a cached index, which a change counter shared by all menus
// marks as stale. A context menu wraps one popup tree and returns the user's choice. Deleting a
// bar or a context menu deletes its whole tree.
kelMenuBar* gMainMenuBar = nullptr;
kelMenuBar* gEmptyMenuBar = nullptr;

// ---- items ----

kelMenuItem::kelMenuItem(const char* text, int32_t id, uint8_t key, uint8_t modifiers, Handler handler,
                         int32_t argument1, int32_t argument2)
    : id_(id),
      argument1_(argument1),
      argument2_(argument2),
      handler_(handler),
      text_(text ? text : ""),
      modifiers_(modifiers),
      key_(key) {}

kelMenuItem::~kelMenuItem() = default;

// Looked up afresh each time because removals shift the later entries. Real positions start at 1,
// so callers test for above 0; an item not yet appended gives -1 and only its own fields change.
int32_t kelMenuItem::Position() const {
    return owner_ ? owner_->IndexOfItem(this) : -1;
}

void kelMenuItem::Enable(bool flag) {
    // An unavailable item turns any request into a disable, both natively and in the kept flag.
    flag = flag && available_ != 0;
    if (int32_t p = Position(); p > 0)
        win_EnableMenuItem(owner_->GetHandle(), static_cast<int16_t>(p), flag ? 1 : 0);
    enabled_ = flag ? 1 : 0;
}

void kelMenuItem::SetUnavailable() {
    available_ = 0;
    Enable(false);
}

void kelMenuItem::SetText(const char* text) {
    if (int32_t p = Position(); p > 0)
        win_SetMenuItemText(owner_->GetHandle(), static_cast<int16_t>(p), text ? text : "");
    text_ = text ? text : "";
}

void kelMenuItem::Check(bool flag) {
    if (int32_t p = Position(); p > 0)
        win_CheckMenuItem(owner_->GetHandle(), static_cast<int16_t>(p), flag ? 1 : 0);
    checked_ = flag ? 1 : 0;
}

uint8_t kelMenuItem::GetAccelerator(uint8_t* modifiers) const {
    if (modifiers)
        *modifiers = modifiers_;
    return key_;
}

int16_t kelMenuItem::CallHandler() {
    return handler_ ? handler_(argument1_, argument2_) : 0;
}

kelBitmapItem::kelBitmapItem(int32_t pictureId, int32_t id, Handler handler, int32_t argument1,
                             int32_t argument2)
    : kelMenuItem("bitmap", id, 0, 0, handler, argument1, argument2),
      pictureId_(pictureId),
      picture_(win_LoadBitmap(static_cast<int16_t>(pictureId))) {}

kelBitmapItem::~kelBitmapItem() {
    win_DeleteGdiObject(picture_);
}

kelSeparatorItem::kelSeparatorItem() : kelMenuItem("-", 0) {
    // Set directly, since Enable does nothing for a separator.
    enabled_ = 0;
}

// ---- menus ----

namespace {
// Starts above 0, the count of a bar that has no index yet.
uint64_t gMenuChanges = 1;
}  // namespace

uint64_t kelMenu::Changes() {
    return gMenuChanges;
}

// Walks in the same order as FindItem and FindSubMenu; emplace ignores an id already present, so
// the first match wins as it does there. Separators share id 0, so at most one of them is held.
void kelMenu::AddToIndex(Index* index) const {
    for (const Entry& e : entries_) {
        if (e.item)
            index->items.emplace(e.item->GetId(), e.item);
        if (e.menu) {
            index->subMenus.emplace(e.menu->GetId(), e.menu);
            e.menu->AddToIndex(index);
        }
    }
}

kelMenu::kelMenu(int32_t number) : handle_(win_CreateMenu()), id_(number) {}

kelMenu::kelMenu(const char* title, int32_t id)
    : handle_(win_CreatePopupMenu(title)), id_(id), title_(title ? title : "") {}

kelMenu::~kelMenu() {
    // Bar indexes hold plain pointers to items and menus, so the count must move before the next
    // lookup.
    ++gMenuChanges;
    for (const Entry& e : entries_)
        DeleteEntry(e);
    entries_.clear();
    win_DestroyMenu(handle_);
}

void kelMenu::DeleteEntry(const Entry& entry) {
    delete entry.item;
    delete entry.menu;
}

void kelMenu::SetText(const char* text) {
    if (parent_) {
        // The parent's row shows this title. A root or a menu not yet appended has no parent and
        // only keeps the copy.
        if (int32_t p = parent_->IndexOfSubMenu(this); p > 0)
            win_SetMenuItemText(parent_->GetHandle(), static_cast<int16_t>(p), text ? text : "");
    }
    title_ = text ? text : "";
}

bool kelMenu::AppendItem(kelMenuItem* item) {
    ++gMenuChanges;
    if (!item)
        return false;
    // A refused item is deleted here, so the caller must not use its pointer after a false answer.
    if (!win_AppendMenuItem(handle_, item->GetId(), item->GetText(), static_cast<int8_t>(item->key_),
                            item->modifiers_)) {
        delete item;
        return false;
    }
    item->owner_ = this;
    entries_.push_back(Entry{kItem, item, nullptr});
    return true;
}

bool kelMenu::AppendBitmapItem(kelBitmapItem* item) {
    ++gMenuChanges;
    if (!item)
        return false;
    if (!win_AppendBitmapItem(handle_, item->GetId(), item->GetPicture())) {
        delete item;
        return false;
    }
    item->owner_ = this;
    entries_.push_back(Entry{kPictureItem, item, nullptr});
    return true;
}

bool kelMenu::AppendSubMenu(kelMenu* menu) {
    ++gMenuChanges;
    if (!menu)
        return false;
    // A refusal deletes the sub-menu together with everything already appended to it.
    if (!win_AppendSubMenu(handle_, menu->GetHandle(), menu->GetId(), menu->GetTitle())) {
        delete menu;
        return false;
    }
    menu->parent_ = this;
    entries_.push_back(Entry{kSubMenu, nullptr, menu});
    return true;
}

bool kelMenu::AppendSeparator() {
    ++gMenuChanges;
    if (!win_AppendSeparator(handle_))
        return false;
    // Created only after the native line exists, so a refusal leaves nothing to delete.
    auto* separator = new kelSeparatorItem;
    separator->owner_ = this;
    entries_.push_back(Entry{kSeparator, separator, nullptr});
    return true;
}

kelMenuItem* kelMenu::FindItem(int32_t id) const {
    for (const Entry& e : entries_) {
        if (e.item && e.item->GetId() == id)
            return e.item;
        if (e.menu)
            if (kelMenuItem* found = e.menu->FindItem(id))
                return found;
    }
    return nullptr;
}

// Compares exactly, case included, with the text each item keeps, not with the native row's text.
kelMenuItem* kelMenu::FindItemByText(const char* text) const {
    if (!text)
        return nullptr;
    for (const Entry& e : entries_) {
        if (e.item && std::strcmp(e.item->GetText(), text) == 0)
            return e.item;
        if (e.menu)
            if (kelMenuItem* found = e.menu->FindItemByText(text))
                return found;
    }
    return nullptr;
}

kelMenu* kelMenu::FindSubMenu(int32_t number) const {
    for (const Entry& e : entries_) {
        if (!e.menu)
            continue;
        // Menu number 3 matches id 3 x 256 = 768. The menu being searched is not tested itself, so
        // a bar's root is not found this way.
        if (e.menu->GetId() == number * 256)
            return e.menu;
        if (kelMenu* found = e.menu->FindSubMenu(number))
            return found;
    }
    return nullptr;
}

kelMenuItem* kelMenu::FindCheckedItem() const {
    for (const Entry& e : entries_) {
        if (e.item && e.item->IsChecked())
            return e.item;
        if (e.menu)
            if (kelMenuItem* found = e.menu->FindCheckedItem())
                return found;
    }
    return nullptr;
}

int32_t kelMenu::IndexOfItem(const kelMenuItem* item) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (item && entries_[i].item == item)
            return static_cast<int32_t>(i + 1);
    return -1;
}

int32_t kelMenu::IndexOfSubMenu(const kelMenu* menu) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (menu && entries_[i].menu == menu)
            return static_cast<int32_t>(i + 1);
    return -1;
}

kelMenuItem* kelMenu::ItemAt(int32_t position) const {
    if (position < 1 || position > GetEntryCount())
        return nullptr;
    return entries_[position - 1].item;
}

kelMenu* kelMenu::SubMenuAt(int32_t position) const {
    if (position < 1 || position > GetEntryCount())
        return nullptr;
    return entries_[position - 1].menu;
}

bool kelMenu::RemoveAt(int32_t position) {
    if (position < 1 || position > GetEntryCount())
        return false;
    ++gMenuChanges;
    // Copied because erase drops the slot while the object is still to be deleted. With entries A,
    // B and C, removing position 2 leaves C at position 2.
    Entry e = entries_[position - 1];
    entries_.erase(entries_.begin() + (position - 1));
    win_DeleteMenuItem(handle_, static_cast<int16_t>(position));
    DeleteEntry(e);
    return true;
}

int32_t kelMenu::GetItemCount() const {
    return win_GetMenuItemCount(handle_);
}

bool kelMenu::EnableItem(int32_t position, bool flag) {
    // ItemAt gives null for a sub-menu, so its flag passes through unchanged. An item's own
    // enabled flag is left as it was.
    if (const kelMenuItem* item = ItemAt(position); item != nullptr && !item->IsAvailable())
        flag = false;
    return win_EnableMenuItem(handle_, static_cast<int16_t>(position), flag ? 1 : 0) != 0;
}

bool kelMenu::CheckItem(int32_t position, bool flag) {
    return win_CheckMenuItem(handle_, static_cast<int16_t>(position), flag ? 1 : 0) != 0;
}

// ---- bars ----

kelMenuBar::kelMenuBar(int32_t number) : number_(number), root_(new kelMenu(number)) {}

kelMenuBar::~kelMenuBar() {
    delete root_;
}

void kelMenuBar::SetActive(bool flag) {
    active_ = flag ? 1 : 0;
    if (flag)
        win_SetMenuBar(root_->GetHandle());
}

void kelMenuBar::Redraw() {
    win_DrawMenuBar();
}

const kelMenu::Index& kelMenuBar::CurrentIndex() {
    // The count covers all menus, so a change in another bar or a context menu also rebuilds this
    // index. That costs one walk at the next lookup and keeps pointers to deleted entries from
    // being used.
    if (indexedAt_ != kelMenu::Changes()) {
        index_.items.clear();
        index_.subMenus.clear();
        root_->AddToIndex(&index_);
        indexedAt_ = kelMenu::Changes();
    }
    return index_;
}

kelMenuItem* kelMenuBar::FindItem(int32_t id) {
    const kelMenu::Index& index = CurrentIndex();
    const auto it = index.items.find(id);
    return it != index.items.end() ? it->second : nullptr;
}

kelMenu* kelMenuBar::FindSubMenu(int32_t number) {
    const kelMenu::Index& index = CurrentIndex();
    const auto it = index.subMenus.find(number * 256);
    return it != index.subMenus.end() ? it->second : nullptr;
}

int16_t kelMenuBar::Invoke(int32_t commandId) {
    kelMenuItem* item = FindItem(commandId);
    // An answer of 0 may mean no item, no handler, or a handler that answered 0.
    return item ? item->CallHandler() : 0;
}

int16_t kelMenuBar::InvokeAt(int32_t menuNumber, int32_t position) {
    kelMenu* menu = FindSubMenu(menuNumber);
    kelMenuItem* item = menu ? menu->ItemAt(position) : nullptr;
    return item ? item->CallHandler() : 0;
}

void kelMenuBar::CheckItem(int32_t menuNumber, int32_t itemNumber, bool flag) {
    // For menu 3 and item 5 the id is 5 + 768 = 773. Check on the item also keeps the flag; the
    // fallback takes 5 as a position and changes only the native mark.
    if (kelMenuItem* item = FindItem(kel_CommandId(menuNumber, itemNumber)))
        item->Check(flag);
    else if (kelMenu* menu = FindSubMenu(menuNumber))
        menu->CheckItem(itemNumber, flag);
}

void kelMenuBar::EnableItem(int32_t menuNumber, int32_t itemNumber, bool flag) {
    if (kelMenuItem* item = FindItem(kel_CommandId(menuNumber, itemNumber)))
        item->Enable(flag);
    else if (kelMenu* menu = FindSubMenu(menuNumber))
        menu->EnableItem(itemNumber, flag);
}

void kelMenuBar::SetItemText(int32_t menuNumber, int32_t itemNumber, const char* text) {
    if (kelMenuItem* item = FindItem(kel_CommandId(menuNumber, itemNumber)))
        item->SetText(text);
    else if (kelMenu* menu = FindSubMenu(menuNumber))
        menu->SetText(text);
}

void kelMenuBar::GetItemText(int32_t menuNumber, int32_t itemNumber, char* buffer, std::size_t size) {
    if (!buffer || size == 0)
        return;
    // Terminated first so that an unknown item yields an empty string.
    buffer[0] = '\0';
    if (kelMenuItem* item = FindItem(kel_CommandId(menuNumber, itemNumber)))
        STR_CopyN(buffer, item->GetText(), size);
}

void kelMenuBar::UncheckAll(int32_t menuNumber) {
    kelMenu* menu = FindSubMenu(menuNumber);
    if (!menu)
        return;
    const int32_t count = menu->GetItemCount();
    // Positions holding sub-menus give null and are skipped, so items inside them keep their
    // marks.
    for (int32_t p = 1; p <= count; ++p)
        if (kelMenuItem* item = menu->ItemAt(p))
            item->Check(false);
}

int32_t kelMenuBar::TruncateMenu(int32_t menuNumber, int32_t firstPosition) {
    kelMenu* menu = FindSubMenu(menuNumber);
    if (firstPosition < 1)
        firstPosition = 1;
    // Without the menu the answer is the adjusted first position itself, not the one below it.
    if (!menu)
        return firstPosition;
    int32_t p = menu->GetEntryCount();
    // Runs backwards so that a removal does not shift the positions still to go. With 5 entries
    // and first position 3 it removes 5, 4 and 3 and answers 2; with only 2 entries it removes
    // nothing and also answers 2.
    for (; p >= firstPosition; --p)
        menu->RemoveAt(p);
    return p;
}

void kelMenuBar::RemoveLast(int32_t menuNumber) {
    // An empty menu gives position 0, which RemoveAt rejects.
    if (kelMenu* menu = FindSubMenu(menuNumber))
        menu->RemoveAt(menu->GetEntryCount());
}

// ---- context menus ----

PopupMenu::PopupMenu(int32_t base) : menu_(new kelMenu("popup", base * 256)), base_(base) {}

PopupMenu::~PopupMenu() {
    delete menu_;
}

bool PopupMenu::AddItem(int32_t itemNumber, const char* text) {
    // Base 2 and item 3 give id 3 + 512 = 515. The menu keeps the new item or deletes it on
    // refusal, so nothing is left to free here.
    return menu_->AppendItem(new kelMenuItem(text, kel_CommandId(base_, itemNumber)));
}

bool PopupMenu::AddSubMenu(kelMenu* menu) {
    return menu_->AppendSubMenu(menu);
}

bool PopupMenu::AddSeparator() {
    return menu_->AppendSeparator();
}

void PopupMenu::EnableItem(int32_t position, bool flag) {
    if (kelMenuItem* item = menu_->ItemAt(position))
        item->Enable(flag);
}

void PopupMenu::CheckItem(int32_t position, bool flag) {
    if (kelMenuItem* item = menu_->ItemAt(position))
        item->Check(flag);
}

void PopupMenu::GetItemText(int32_t position, char* buffer, std::size_t size) {
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (kelMenuItem* item = menu_->ItemAt(position))
        STR_CopyN(buffer, item->GetText(), size);
}

int32_t PopupMenu::GetItemCount() const {
    return menu_->GetItemCount();
}

int32_t PopupMenu::Track(HWND owner, int16_t x, int16_t y, int32_t reserved, int32_t* menuNumber) {
    // Must come before the tracking call, which does not return until the menu is finished with.
    dlg_Services().HideToolTip(false);
    // The native call reports the menu number in 16 bits, so a local receives it before it is
    // widened into the caller's optional 32-bit variable.
    int16_t number = 0;
    int16_t item = win_TrackPopupMenu(owner, menu_->GetHandle(), x, y, reserved, &number);
    if (menuNumber)
        *menuNumber = number;
    return item;
}

int32_t PopupMenu::TrackAt(kelUserObj* object, int16_t x, int16_t y, int32_t reserved, int32_t* menuNumber) {
    return Track(object ? object->GetHwnd() : nullptr, x, y, reserved, menuNumber);
}

int32_t PopupMenu::TrackInWindow(int16_t windowNumber, int16_t x, int16_t y, int32_t reserved,
                                 int32_t* menuNumber) {
    HWND window = win_TableWindow(windowNumber);
    // Leaves before Track, so menuNumber is not written and an open tip is not hidden.
    if (!window)
        return -1;
    return Track(window, x, y, reserved, menuNumber);
}
