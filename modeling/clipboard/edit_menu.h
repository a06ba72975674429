// The Edit menu's states and its Regenerate command.
//
// The states hold no data of their own: they are recomputed from the
// selection, the clipboard and the document on every call. Cut and Copy are
// not switched here; Paste is only ever enabled here and by copying.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int16_t EDIT_MENU = 130;

// Regenerates every entity whose links are dirty; tells the user when that
// failed (string ids 868, 869); in either case repairs runaway coordinates.
void edit_RegenerateCommand();
// Brings the menus in line: 1 from the selection (the outermost end of every
// selection update while a drawing window is current), 0 at start-up and when
// no document is open. Nothing when there is no model list.
void menu_UpdateEditStates(int16_t fromSelection);
// Enables (1 with at least one selected entity) or disables (2, or 1 with
// nothing selected) the items that need a selection.
void menu_UpdateSelectionItems(int16_t mode);
// True when a visible selected entity has bit 0x8000000 of its flag word set.
bool menu_SelectionBlocksPen();
// Enables or disables each listed item of a menu.
void menu_EnableItems(int16_t menu, std::vector<int16_t> items, bool on);
