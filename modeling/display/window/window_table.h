// The drawing-window table gWindows: one record for every window the program
// draws through (drawing windows, palettes, the trackball panel, the journal
// note, the status window and the edit-bar window), at most 100.
//
// The used entries are the first count entries, in creation order, without
// gaps. A window is known everywhere by its id, the slot the window system
// gave it, never by its table position; lookups by id are linear scans. Ids 0
// and below are never found (slot 0 is the status window's, which is always
// addressed through its own global).
//
// The document operations of drawing windows are in window_document.h, the
// geometry in window_geometry.h, the edit-bar window's status area in
// window_status.h.
#pragma once

#include <array>
#include <cstdint>

#include "modeling/display/window/window_record.h"

inline constexpr int16_t WIN_MAX_WINDOWS = 100;
// The File menu and its New and Open items, which follow the table's room.
inline constexpr int16_t WIN_FILE_MENU = 129;
inline constexpr int16_t WIN_FILE_NEW = 1;
inline constexpr int16_t WIN_FILE_OPEN = 2;
inline constexpr int16_t WIN_FILE_SAVE = 5;

struct WindowTable {
    std::array<TableWindowRecord*, WIN_MAX_WINDOWS> records{};
    int16_t count = 0;
};

extern WindowTable gWindows;
// The ids of the edit-bar window and of the status window; -1 while they do not exist.
extern int16_t gEditBarWindow;
extern int16_t gStatusWindow;

// Empties the table (start-up, before any window).
void win_InitWindowTable();
// A record of the kind with the rectangle and owner, and its window; its id
// into outId. 0 when the table is full (message "gWindows[] Array FULL!"),
// the record cannot be made or the window system refuses; File items New and
// Open follow the table's room in every case.
int16_t win_CreateWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t kind,
                         PaletteOwner* owner, int16_t* outId);
// Takes the record with the id out of the table (the later ones move down) and
// destroys its window; the record itself is the caller's.
void win_RemoveWindow(int16_t id);
// The record with the id (id > 0); false, out untouched, for other ids.
bool win_FindWindow(int16_t id, TableWindowRecord** out);
// The current drawing window's record; *out is cleared first.
bool win_GetCurrentWindow(TableWindowRecord** out);
// The record's client size; 400 x 400 at (0, 0) for an id without a record.
void view_GetWindowSize(int16_t id, int16_t* x, int16_t* y, int16_t* width, int16_t* height);
int16_t win_CountDrawingWindows();
// Deletes every record (exit, after the windows are gone).
void win_DeleteAllWindows();

// Makes window id the drawing port (mode 4 hides it, 2, 3 and 5 show it);
// nothing for id -1 (answer 0) or while an output pass runs (answer 1).
int16_t win_ActivateWindow(int16_t id, int16_t mode);
// Repaints one window by its kind; a drawing window other than the current
// one is made current for the redraw and the current one restored after it.
void win_RedrawWindow(TableWindowRecord* record);
// Repaints every window, drawing windows only with the argument set.
void win_RedrawAllWindows(int16_t withDrawingWindows);
// Fills the current drawing window with its background (not during an
// OpenGL pass or an output pass).
void win_EraseCurrentWindow();
// Journal playback: shows or hides every window and palette.
void win_ShowAllWindows();
void win_HideAllWindows();
// A click (button released near where it went down) in a window, client coordinates.
void win_WindowClicked(TableWindowRecord* record, int16_t clicked, int16_t x, int16_t y);
// The pointer over a window that is no drawing window, client coordinates.
void win_PointerOver(TableWindowRecord* record, int16_t x, int16_t y);
