// Keyboard shortcut sets: the current set of shortcut rows, key codes and
// their texts, the stored sets of "Shortcuts.ini", the edit snapshot the
// shortcut manager works on, conflicts between rows, and the enumeration of
// menu and item parts.
//
// The program keeps one current set. It holds one row for every command a key
// can run (the command catalogue, key_catalogue.h fills the rows), each row
// with at most one key. A key code is one byte: a printable character stands
// for itself, exactly as typed ("a" and "A" are different keys), 0xF0 to 0xFE
// stand for F1 to F15, and 0 is no key.
//
// The stored form lives in the settings file "Shortcuts.ini": the section
// "Shortcuts" holds "CurKeySetName", the name of the set in use, and each
// stored set is a section named after it whose entries map a row's key name
// to its key text ("Redraw Screen=r"). The default set is named "Shortcuts",
// so its entries share that section with "CurKeySetName".
//
// Every operation acts on the current set and answers false without doing
// anything while there is none. Texts are single-byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The catalogue's size: rows beyond it are refused with a log line.
inline constexpr int KEY_MAX_ROWS = 512;
inline constexpr int KEY_BLOCKED_COUNT = 20;
// Key codes of the function keys F1 to F15.
inline constexpr uint8_t KEY_CODE_F1 = 0xF0;
inline constexpr uint8_t KEY_CODE_F15 = 0xFE;
// Limits of the stored form: the set name read and written, and the value of an entry read.
inline constexpr std::size_t KEY_SET_NAME_MAX = 63;
inline constexpr std::size_t KEY_VALUE_MAX = 7;
// The name of the default set, also the section that holds "CurKeySetName".
inline constexpr const char* KEY_DEFAULT_SET = "Shortcuts";
inline constexpr const char* KEY_CUR_SET_ENTRY = "CurKeySetName";
// The settings file of the shortcut sets ("Shortcuts.ini").
inline constexpr short KEY_FILE_ID = 12;

// One command that a key can run.
struct KeySetRow {
    // "menu part:item part" in the user's language; unique among the rows.
    std::string displayName;
    // The language-independent name under which the row's key is stored.
    std::string keyName;
    // The item's tooltip for palette rows; empty for most menu rows.
    std::string hint;
    uint8_t key = 0;
    // The key captured by KEY_BeginEdit.
    uint8_t savedKey = 0;
    // The command: a menu id and item number, or a palette's MenuId and item
    // index with the chosen flyout item (option, -1 none) and the palette's
    // tool-palette flag (non-zero: the row selects a tool).
    int16_t menu = 0;
    int16_t item = 0;
    int16_t option = 0;
    int16_t toolPalette = 0;
};

class KeySet {
  public:
    explicit KeySet(const char* name = nullptr);

    // The set's name, at most 63 characters ("Shortcuts" for an empty one).
    const std::string& Name() const { return name_; }
    void SetName(const char* name);

    int16_t Count() const { return count_; }
    // A row in use (0 <= index < Count()); null otherwise.
    KeySetRow* Row(int16_t index);
    const KeySetRow* Row(int16_t index) const;
    // Clears every row and the count.
    void Clear();
    // A new row at the end; null (with a log line) when the table is full.
    KeySetRow* Append();
    // The rows in use, for sorting in place.
    std::vector<KeySetRow>& Rows() { return rows_; }

    // The first row in use whose key name, then display name, equals the text exactly.
    bool FindRow(const char* text, int16_t* index) const;
    // The row whose display name is "menu part:item part".
    bool FindMenuItem(const char* menuPart, const char* itemPart, int16_t* index) const;
    // Gives a row a key without checking for conflicts (index 0..511).
    bool SetRowKey(int16_t index, uint8_t key);
    // A row's display name, key and hint; each output may be null.
    bool GetRow(int16_t index, std::string* displayName, uint8_t* key, std::string* hint) const;

    bool IsBlocked(uint8_t key) const;
    bool Editing() const { return editing_ != 0; }
    void SetEditing(bool on) { editing_ = on ? 1 : 0; }

  private:
    std::string name_;
    int16_t count_ = 0;
    std::vector<KeySetRow> rows_;
    // Keys that never run a command; all 0 and never changed, so code 0 never runs one.
    uint8_t blocked_[KEY_BLOCKED_COUNT] = {};
    // The refusal of a row beyond the table is logged once until the next Clear.
    bool fullReported_ = false;
    int16_t editing_ = 0;
};

// The current set; null before KEY_Init, after KEY_Exit, or when it could not be made.
KeySet* KEY_CurrentSet();
// Installs a set as the current one (tests; KEY_Init makes its own). The
// caller keeps ownership of a set installed here; null removes it.
void KEY_SetCurrentSet(KeySet* set);

// ---- life cycle ----
// Creates the current set, takes the name stored as "CurKeySetName" and loads it.
void KEY_Init();
// Deletes the current set.
void KEY_Exit();

// ---- stored sets ----
// Names the set (when a name is given), rebuilds the catalogue with reset and
// applies the stored keys of the section of that name; true when a key was applied.
bool KEY_LoadSet(const char* name);
// Writes the keys under the name (the set's own when null) and records the
// name as "CurKeySetName".
bool KEY_SaveSet(const char* name);
// Deletes the stored section; false only without a set or a name.
bool KEY_DeleteSet(const char* name);
void KEY_SetCurSetName(const char* name);
bool KEY_GetCurSetName(char* buffer, std::size_t size);
// The index-th section name of "Shortcuts.ini" in the file's order ("Shortcuts" included).
bool KEY_GetSetName(int16_t index, char* buffer, std::size_t size);
// Every section name of "Shortcuts.ini" in the file's order, read with one look at the
// file (empty without a current set).
std::vector<std::string> KEY_SetNames();
bool KEY_FirstSetName(int16_t* iterator, char* buffer, std::size_t size);
bool KEY_NextSetName(int16_t* iterator, char* buffer, std::size_t size);
// The path of "Shortcuts.ini".
std::string KEY_SettingsPath();

// ---- editing (the shortcut manager) ----
bool KEY_BeginEdit();
// While editing: whether any row's key differs from the key captured at the begin.
bool KEY_IsEdited();
// Ends the edit: accepted keys stay; otherwise every key returns to its captured one.
void KEY_EndEdit(bool accept);
// The first row holding the key: with ask the user is asked whether to take
// it away (a No, or a silenced box, clears allow); with allow that row loses
// the key. Answers allow, or true when no row holds the key. With ask and
// allow both false it is the plain test whether a key is free.
bool KEY_CheckKey(uint8_t key, bool ask, bool allow);
bool KEY_SetKeyOfMenuItem(const char* menuPart, const char* itemPart, uint8_t key);
// The row's key and, when hint is given, its hint.
bool KEY_GetKeyOfMenuItem(const char* menuPart, const char* itemPart, uint8_t* key, std::string* hint);
// The distinct menu parts of the display names in row order, and the item parts of one menu part.
bool KEY_FirstMenu(int16_t* iterator, char* buffer, std::size_t size);
bool KEY_NextMenu(int16_t* iterator, char* buffer, std::size_t size);
bool KEY_FirstItemOfMenu(int16_t* iterator, const char* menuPart, char* buffer, std::size_t size);
bool KEY_NextItemOfMenu(int16_t* iterator, char* buffer, std::size_t size);
// The menu and item parts of a row's display name (split at its first ':').
bool KEY_SplitRowName(int16_t index, char* menuBuffer, std::size_t menuSize, char* itemBuffer,
                      std::size_t itemSize);

// ---- key codes ----
// "F1".."F15" in any case, or one printable character; 0 for every other text.
uint8_t KEY_ParseKeyText(const char* text);
// The key's text into a buffer of at least 4 bytes: "F1".."F15" or the character.
const char* KEY_KeyText(uint8_t key, char* buffer);
std::string KEY_KeyText(uint8_t key);

// The shortcut manager (File menu item 15); saves the set when it ends with OK.
void KEY_ShortcutManager();
