// The shortcut set object, key codes and texts, the edit snapshot, conflicts
// and the enumeration of menu and item parts (keyset.h). The stored sets are
// in keyset_file.cpp.
#include "modeling/keys/keyset.h"

#include <cstdio>
#include <cstring>

#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "modeling/keys/key_services.h"
#include "modeling/shell/shell_prompts.h"

namespace {

// Borrowed, not owned: KEY_SetCurrentSet replaces the pointer without freeing the former set. It
// may be null, which the functions below test before using it.
KeySet* gCurrent = nullptr;

// String ids of the conflict question: its title and the two parts of its text.
constexpr uint32_t kTextConflictTitle = 4166;
constexpr uint32_t kTextConflictUsedBy = 4167;
constexpr uint32_t kTextConflictQuestion = 4168;

// Copies a text into a caller's buffer, cut to size - 1; false without a buffer.
bool CopyOut(const std::string& text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0)
        return false;
    return STR_CopyN(buffer, text.c_str(), size);
}

// The menu part of a display name: the text before its first ':'.
std::string MenuPart(const std::string& displayName) {
    const std::size_t colon = displayName.find(':');
    return colon == std::string::npos ? displayName : displayName.substr(0, colon);
}

// The item part: the text after the first ':' (empty without one).
std::string ItemPart(const std::string& displayName) {
    const std::size_t colon = displayName.find(':');
    return colon == std::string::npos ? std::string() : displayName.substr(colon + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix simply compares unequal, so no length test is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Moves the row index to the first later row whose menu part differs; false
// (the index past the rows) at the end.
bool NextMenuRow(const KeySet& set, int16_t* index) {
    // A failed search leaves the index at the row count, where Row gives null, so a further call
    // returns false again.
    const KeySetRow* from = set.Row(*index);
    if (from == nullptr)
        return false;
    const std::string start = MenuPart(from->displayName);
    for (int16_t i = static_cast<int16_t>(*index + 1); i < set.Count(); ++i) {
        // Only the first differing row is sought. With rows File:New, File:Open, Edit:Cut, index 0
        // moves to 2. A menu part whose rows were not adjacent would be met more than once.
        if (MenuPart(set.Row(i)->displayName) != start) {
            *index = i;
            return true;
        }
    }
    *index = set.Count();
    return false;
}

}  // namespace

// ---- KeySet ----

KeySet::KeySet(const char* name) {
    // Room for the full table is taken at once and Append refuses rows beyond it, so appending
    // never moves the rows and pointers to earlier rows stay valid until Clear.
    rows_.reserve(KEY_MAX_ROWS);
    SetName(name);
}

void KeySet::SetName(const char* name) {
    name_ = name != nullptr && *name != 0 ? name : KEY_DEFAULT_SET;
    if (name_.size() > KEY_SET_NAME_MAX)
        name_.resize(KEY_SET_NAME_MAX);
}

KeySetRow* KeySet::Row(int16_t index) {
    return index >= 0 && index < count_ ? &rows_[static_cast<std::size_t>(index)] : nullptr;
}

const KeySetRow* KeySet::Row(int16_t index) const {
    return index >= 0 && index < count_ ? &rows_[static_cast<std::size_t>(index)] : nullptr;
}

void KeySet::Clear() {
    rows_.clear();
    count_ = 0;
    // Lets the next filling of the set log a full table once more; Append otherwise reports it a
    // single time.
    fullReported_ = false;
}

KeySetRow* KeySet::Append() {
    if (count_ >= KEY_MAX_ROWS) {
        if (!fullReported_)
            LOGGER_Error("The shortcut set holds 512 rows: further commands get no row.", "keybrd", __LINE__);
        fullReported_ = true;
        return nullptr;
    }
    rows_.emplace_back();
    ++count_;
    return &rows_.back();
}

bool KeySet::FindRow(const char* text, int16_t* index) const {
    if (text == nullptr)
        return false;
    for (int16_t i = 0; i < count_; ++i) {
        const KeySetRow& row = rows_[static_cast<std::size_t>(i)];
        // Both names are tested row by row, so an earlier row matching by display name wins over a
        // later one matching by key name. The comparison respects case.
        if (row.keyName == text || row.displayName == text) {
            if (index != nullptr)
                *index = i;
            return true;
        }
    }
    return false;
}

bool KeySet::FindMenuItem(const char* menuPart, const char* itemPart, int16_t* index) const {
    if (menuPart == nullptr || itemPart == nullptr)
        return false;
    const std::string name = std::string(menuPart) + ":" + itemPart;
    return FindRow(name.c_str(), index);
}

bool KeySet::SetRowKey(int16_t index, uint8_t key) {
    // The limit is the table size, not the number of rows in use. With 300 rows, index 400 returns
    // true but stores nothing, while 512 returns false. Other rows holding the same key are not
    // looked at here.
    if (index < 0 || index >= KEY_MAX_ROWS)
        return false;
    // Rows beyond the ones in use hold nothing, keys included.
    KeySetRow* row = Row(index);
    if (row != nullptr)
        row->key = key;
    return true;
}

bool KeySet::GetRow(int16_t index, std::string* displayName, uint8_t* key, std::string* hint) const {
    const KeySetRow* row = Row(index);
    if (row == nullptr)
        return false;
    if (displayName != nullptr)
        *displayName = row->displayName;
    if (key != nullptr)
        *key = row->key;
    if (hint != nullptr)
        *hint = row->hint;
    return true;
}

bool KeySet::IsBlocked(uint8_t key) const {
    for (uint8_t blocked : blocked_)
        if (blocked == key)
            return true;
    return false;
}

KeySet* KEY_CurrentSet() {
    return gCurrent;
}

void KEY_SetCurrentSet(KeySet* set) {
    gCurrent = set;
}

// ---- editing ----

bool KEY_BeginEdit() {
    KeySet* set = gCurrent;
    // A second begin is refused because it would overwrite the snapshot with keys already changed,
    // and cancelling could no longer bring back the first ones.
    if (set == nullptr || set->Editing())
        return false;
    for (KeySetRow& row : set->Rows())
        row.savedKey = row.key;
    set->SetEditing(true);
    return true;
}

bool KEY_IsEdited() {
    const KeySet* set = gCurrent;
    if (set == nullptr || !set->Editing())
        return false;
    for (int16_t i = 0; i < set->Count(); ++i)
        if (set->Row(i)->key != set->Row(i)->savedKey)
            return true;
    return false;
}

void KEY_EndEdit(bool accept) {
    KeySet* set = gCurrent;
    // This guard matters after an accepted edit: the snapshot is then all zeros, and a second call
    // with accept false would otherwise wipe the key of every row.
    if (set == nullptr || !set->Editing())
        return;
    set->SetEditing(false);
    for (KeySetRow& row : set->Rows()) {
        if (accept)
            row.savedKey = 0;
        else
            row.key = row.savedKey;
    }
}

bool KEY_CheckKey(uint8_t key, bool ask, bool allow) {
    KeySet* set = gCurrent;
    if (set == nullptr)
        return false;
    // Code 0 is no key: no row holds it, however many rows have none.
    if (key == 0)
        return true;
    KeySetRow* holder = nullptr;
    for (int16_t i = 0; i < set->Count() && holder == nullptr; ++i)
        if (set->Row(i)->key == key)
            holder = set->Row(i);
    if (holder == nullptr)
        return true;
    if (ask) {
        std::string text(1, '\'');
        text += KEY_KeyText(key);
        text += "' " + app_Text(kTextConflictUsedBy) + " '" + holder->displayName + "'\n " +
                app_Text(kTextConflictQuestion);
        // The answer can only withdraw permission. With allow false the question is still shown,
        // but agreeing to it does not turn the result into true.
        if (!app_MessageBox(2, text, app_Text(kTextConflictTitle)))
            allow = false;
    }
    // Releasing the key is all that happens to the set. The caller must still store it in the new
    // row, for example through KEY_SetKeyOfMenuItem, which makes no conflict check itself.
    if (allow)
        holder->key = 0;
    return allow;
}

bool KEY_SetKeyOfMenuItem(const char* menuPart, const char* itemPart, uint8_t key) {
    int16_t index = 0;
    if (gCurrent == nullptr || !gCurrent->FindMenuItem(menuPart, itemPart, &index))
        return false;
    return gCurrent->SetRowKey(index, key);
}

bool KEY_GetKeyOfMenuItem(const char* menuPart, const char* itemPart, uint8_t* key, std::string* hint) {
    int16_t index = 0;
    if (gCurrent == nullptr || !gCurrent->FindMenuItem(menuPart, itemPart, &index))
        return false;
    return gCurrent->GetRow(index, nullptr, key, hint);
}

// ---- enumeration ----

bool KEY_FirstMenu(int16_t* iterator, char* buffer, std::size_t size) {
    if (gCurrent == nullptr || iterator == nullptr || gCurrent->Count() == 0)
        return false;
    *iterator = 0;
    return CopyOut(MenuPart(gCurrent->Row(0)->displayName), buffer, size);
}

bool KEY_NextMenu(int16_t* iterator, char* buffer, std::size_t size) {
    const KeySet* set = gCurrent;
    // The iterator is a row index and moves before the text is copied. A missing buffer therefore
    // also gives false, although the iterator already stands on the next menu.
    if (set == nullptr || iterator == nullptr || !NextMenuRow(*set, iterator))
        return false;
    return CopyOut(MenuPart(set->Row(*iterator)->displayName), buffer, size);
}

bool KEY_FirstItemOfMenu(int16_t* iterator, const char* menuPart, char* buffer, std::size_t size) {
    const KeySet* set = gCurrent;
    if (set == nullptr || iterator == nullptr || menuPart == nullptr || set->Count() == 0)
        return false;
    const std::string prefix = std::string(menuPart) + ":";
    // The rows of one menu part are adjacent: step from menu part to menu part.
    int16_t i = 0;
    // Row cannot be null here: the set is not empty, and i changes only to a row NextMenuRow
    // found. The colon in the prefix keeps "Edit" from matching a menu "Editing". The caller's
    // iterator is untouched when no menu matches.
    while (!StartsWith(set->Row(i)->displayName, prefix))
        if (!NextMenuRow(*set, &i))
            return false;
    *iterator = i;
    return CopyOut(ItemPart(set->Row(i)->displayName), buffer, size);
}

bool KEY_NextItemOfMenu(int16_t* iterator, char* buffer, std::size_t size) {
    const KeySet* set = gCurrent;
    if (set == nullptr || iterator == nullptr || set->Row(*iterator) == nullptr)
        return false;
    const std::string prefix = MenuPart(set->Row(*iterator)->displayName) + ":";
    // The iterator advances even when the menu has ended, and then stands on the next menu's first
    // row. Callers must stop at the first false, since another call would go on with that menu's
    // items.
    ++*iterator;
    const KeySetRow* next = set->Row(*iterator);
    if (next == nullptr || !StartsWith(next->displayName, prefix))
        return false;
    return CopyOut(ItemPart(next->displayName), buffer, size);
}

bool KEY_SplitRowName(int16_t index, char* menuBuffer, std::size_t menuSize, char* itemBuffer,
                      std::size_t itemSize) {
    const KeySetRow* row = gCurrent != nullptr ? gCurrent->Row(index) : nullptr;
    if (row == nullptr)
        return false;
    // The copy results are ignored on purpose of the return value, which reports only whether the
    // row exists; a null buffer just skips its part.
    CopyOut(MenuPart(row->displayName), menuBuffer, menuSize);
    CopyOut(ItemPart(row->displayName), itemBuffer, itemSize);
    return true;
}

// ---- key codes ----

uint8_t KEY_ParseKeyText(const char* text) {
    if (text == nullptr || *text == 0)
        return 0;
    const std::size_t length = std::strlen(text);
    // The length test keeps a lone "F" or "f" out of this branch, so it is read below as the
    // letter key. Two digits at most also keep n below 100.
    if ((text[0] == 'F' || text[0] == 'f') && (length == 2 || length == 3)) {
        int n = 0;
        bool digits = true;
        for (std::size_t i = 1; i < length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                digits = false;
            else
                n = n * 10 + (text[i] - '0');
        }
        // "F12" builds n = 1, then 12, and gives KEY_CODE_F1 + 11. "F0", "F05", "F16" and "F1x"
        // fail here and end as 0, because their length is not 1.
        if (digits && text[1] != '0' && n >= 1 && n <= 15)
            return static_cast<uint8_t>(KEY_CODE_F1 + n - 1);
    }
    if (length != 1)
        return 0;
    const auto c = static_cast<uint8_t>(text[0]);
    const bool printable = c >= 0x20 && c <= 0x7E;
    const bool functionCode = c >= KEY_CODE_F1 && c <= KEY_CODE_F15;
    return printable || functionCode ? c : 0;
}

const char* KEY_KeyText(uint8_t key, char* buffer) {
    if (buffer == nullptr)
        return nullptr;
    if (key >= KEY_CODE_F1 && key <= KEY_CODE_F15) {
        // The caller's buffer needs four bytes, enough for "F15" and its terminator. Code
        // KEY_CODE_F1 + 4 gives "F5", which KEY_ParseKeyText turns back into the same code.
        std::snprintf(buffer, 4, "F%d", key - KEY_CODE_F1 + 1);
    } else {
        // Key 0 yields an empty text, which KEY_ParseKeyText reads as 0 again.
        buffer[0] = static_cast<char>(key);
        buffer[1] = 0;
    }
    return buffer;
}

std::string KEY_KeyText(uint8_t key) {
    char buffer[4];
    return KEY_KeyText(key, buffer);
}

// ---- the shortcut manager ----

void KEY_ShortcutManager() {
    // Without a current set the dialog is not opened at all. The set is saved only after OK; any
    // other ending skips the save.
    if (gCurrent != nullptr && key_Services().RunShortcutManager())
        KEY_SaveSet(nullptr);
}
