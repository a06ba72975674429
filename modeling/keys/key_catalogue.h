// The command catalogue: every command to which a keyboard shortcut can be
// given, written into the rows of the current shortcut set. One row for each
// item of each open palette, then one row for each command of a fixed menu
// table of 221 commands, of which 15 carry a built-in default key.
//
// Each row gets a display name in the user's language ("menu part:item
// part"), a language-independent key name under which its key is stored, a
// hint, the command it runs and its default key (0 for palette rows). The
// catalogue is rebuilt with reset whenever a set is loaded, and without reset
// by the shortcut manager's action that restores the default keys: a rebuild
// without reset gives every row its default key again and keeps the edit
// snapshot, so that action can be undone.
#pragma once

#include <cstdint>
#include <string>

// One command of the menu table.
struct KeyMenuEntry {
    uint32_t menuTitleId;  // string id of the display name's menu part
    int16_t menu;
    int16_t item;
    uint32_t itemTitleId;  // string id of the display name's item part
    const char* keyName;   // null: the display name is the key name (the File menu)
    char defaultKey;       // 0: none
    uint32_t hintId;       // 0: no hint
};

inline constexpr int KEY_MENU_TABLE_SIZE = 221;
// The table in its order.
const KeyMenuEntry* KEY_MenuTable();

// Rebuilds the rows; with reset every row is first cleared and the count set to 0.
void KEY_BuildCatalogue(bool reset);
// Adds a row, or rewrites the first row whose key name or display name equals
// the new display name. An empty display name adds nothing; a full table
// refuses the row with a log line. The saved key of a rewritten row stays.
void KEY_AddRow(int16_t menu, int16_t item, int16_t option, int16_t toolPalette, uint8_t key,
                const std::string& displayName, const std::string& keyName, const std::string& hint);
// The rows of the menu table, in table order.
void KEY_AddMenuRows();
// Sorts the rows in use by display name without regard to case; rows whose
// names compare equal keep their order.
void KEY_SortRows();
