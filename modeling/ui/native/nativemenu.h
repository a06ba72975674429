// The native menu layer under the toolkit's menu classes (kelMenu, kelMenuBar,
// kelMenuItem): menus and their rows over Qt menus, the frame's menu bar, the
// program's one accelerator table, and popup menus with their journal records.
//
// A menu is a QMenu whose actions are its rows; a menu bar is a menu whose
// rows are shown in the frame's QMenuBar once it is installed. Positions are
// 1-based over the rows, separators and sub-menus counted. A row's text is
// "label\tkey text"; Qt shows the part after the tab as the key text, but the
// keys themselves are never Qt shortcuts: the accelerator table is matched in
// the event getter (win_TranslateAccelerator), so accelerators are recorded in
// journals and played back like every other input.
//
// A row chosen from the installed bar is posted to the frame as WM_COMMAND
// with the row's command id; a popup answers its choice instead.
//
// Every operation checks the menu handle first and does nothing (result 0)
// for anything that is not a live menu.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/wintypes.h"

// Row states (MFS_ bits).
inline constexpr uint32_t MFS_GRAYED = 0x3;
inline constexpr uint32_t MFS_CHECKED = 0x8;

// Accelerator flags.
inline constexpr uint8_t FVIRTKEY = 0x01;
inline constexpr uint8_t FSHIFT = 0x04;
inline constexpr uint8_t FCONTROL = 0x08;
inline constexpr uint8_t FALT = 0x10;

// One accelerator: a character (or, with FVIRTKEY, a virtual key) and its command.
struct ACCEL {
    uint8_t fVirt = 0;
    uint16_t key = 0;
    uint16_t cmd = 0;
};

// The key value that stands for the F4 key in a row's definition.
inline constexpr int8_t WIN_MENU_KEY_F4 = -13;

// A bitmap of the program's resources shown as a menu row.
struct WinBitmap;

bool IsMenu(HMENU menu);
HMENU win_CreateMenu();
// The name is not used.
HMENU win_CreatePopupMenu(const char* name);
// Destroys the menu and its sub-menus; an installed bar leaves the frame.
int16_t win_DestroyMenu(HMENU menu);

// Appends a row with the text and, for a nonzero key, registers the
// accelerator and appends its key text; exactly one modifier applies, tested
// in the order bit 1 Ctrl (a letter becomes its control character), bit 2
// Alt, bit 4 Shift. WIN_MENU_KEY_F4 is the virtual key F4; any other key stays
// a character. 0 without text.
int16_t win_AppendMenuItem(HMENU menu, int32_t id, const char* text, int8_t key, uint8_t modifiers);
int16_t win_AppendSubMenu(HMENU menu, HMENU sub, int32_t id, const char* text);
int16_t win_AppendBitmapItem(HMENU menu, int32_t id, WinBitmap* bitmap);
int16_t win_AppendSeparator(HMENU menu);
// Removes the row at the position (destroying a sub-menu it opens); 0 for a
// position outside 1..count.
int16_t win_DeleteMenuItem(HMENU menu, int16_t position);
// Sets (on) or clears the state bits of the row; 0 for a position outside 1..count.
int16_t win_SetMenuItemState(HMENU menu, int16_t position, int16_t on, uint32_t bits);
int16_t win_CheckMenuItem(HMENU menu, int16_t position, int16_t checked);
// enabled 0 greys the row.
int16_t win_EnableMenuItem(HMENU menu, int16_t position, int16_t enabled);
// The row's text cut to size - 1; on failure the buffer is made empty.
// Nothing without a buffer or for size 0.
int16_t win_GetMenuItemText(HMENU menu, int16_t position, char* buffer, int16_t size);
int16_t win_SetMenuItemText(HMENU menu, int16_t position, const char* text);
int16_t win_GetMenuItemCount(HMENU menu);
// The row's command id (a sub-menu's id too); -1 for a position outside the menu.
int32_t win_GetMenuItemId(HMENU menu, int16_t position);
// The row's state bits (MFS_GRAYED, MFS_CHECKED).
uint32_t win_GetMenuItemState(HMENU menu, int16_t position);

// Puts the bar on the frame window and makes the accelerator table anew from
// every accelerator registered so far (an empty table when there is none).
// 0 without a frame or for a non-menu.
int16_t win_SetMenuBar(HMENU menu);
// Shows the installed bar's rows again after they were changed; 0 without a frame.
int16_t win_DrawMenuBar();
// The installed bar, or null.
HMENU win_InstalledMenuBar();

// Shows the popup at the screen point and answers the chosen item number
// (the low byte of the command id), 0 when nothing was chosen; menuId gets
// bits 8 to 15. While a journal plays nothing is shown: the recorded choice
// is answered. While one is recorded, the choice is written.
int16_t win_TrackPopupMenu(HWND owner, HMENU menu, int16_t x, int16_t y, int32_t unused, int16_t* menuId);

// Does nothing; answers 0.
int16_t win_ReleaseMenuHandle(void* object);
// The program's bitmap resource, or null when there is none; freed with win_DeleteGdiObject.
WinBitmap* win_LoadBitmap(int16_t resourceId);
void win_DeleteGdiObject(WinBitmap* bitmap);

// ---- the accelerator table ----
// The accelerators registered so far, in order (the list only grows), and
// the table made at the last installation of a bar.
size_t win_AcceleratorCount();
ACCEL win_AcceleratorAt(size_t index);
size_t win_AcceleratorTableSize();
// Matches a key message against the table: a character accelerator matches
// the typed character (WM_SYSCHAR when it asks for Alt, else WM_CHAR), the
// virtual key F4 a key press with exactly its modifiers; the first entry that
// matches wins. Its command goes to the frame as WM_COMMAND (high word 1)
// unless the installed bar holds it greyed. Nonzero when the message was taken.
int16_t win_TranslateAccelerator(HWND frame, const MSG* msg);
