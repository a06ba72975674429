// Shortcut key dispatch: a typed key runs the command of the row that holds
// it, and a palette item's command tells which key it has.
//
// A row runs either as a tool selection on a palette (the row's palette is a
// tool palette: the tool and sub-tool become current and the running tool is
// left) or as a menu command (menu id x 256 + item) offered to the active
// menu bar and, when no bar ran it, to the menu-command dispatcher. Nothing
// runs while the "ShortCutKeys" preference is off or there is no set.
#pragma once

#include <cstdint>

// Runs the command of the first row (in row order) that holds the key and is
// not blocked; true when a command ran.
bool KEY_HandleKey(uint8_t key);
// Runs the command of one row of the current set.
void KEY_RunRow(int16_t index);
// The key of the first row whose command is (menu, item, option) and that has
// a key. Note the order: option before item.
bool KEY_GetShortcutKey(int16_t menu, int16_t option, int16_t item, uint8_t* key);
// Whether the key is one of the current set's blocked keys.
bool KEY_IsBlocked(uint8_t key);
