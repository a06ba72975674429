// The windows of the window table: the window a record gets by its kind, its
// destruction, and the small operations the program performs on a window by
// its index (validity, rectangles, sizes, moving, resizing, the drawing port,
// capture, coordinates, scroll bars, title).
//
// Kinds of record and the window each gets:
//   1            a drawing window: an MDI child ("KEL-VODA Child", title
//                "Untitled") with scroll bars, maximized when the active one is
//   2, 3, 6, 9   a palette: a frameless tool window ("KEL-VODA Menu") owned by
//                the frame, with the small caption of its kind (2 on the left,
//                3 and 9 on top, 6 on top with an extra button)
//   4            a frameless popup owned by the frame
//   11, 12, 13   a child of the frame (12 and 13, the top and bottom bars, are
//                placed by the frame itself)
// Any other kind gets no window. New windows stay hidden until
// win_SetPortWindow shows them. The window keeps its record in its extra
// words (see wintable.h), so the record is found from the window and the
// window from the record's index.
//
// Coordinates and sizes are 16-bit pixels; an index is valid when it is 0 to
// 101 and its slot holds a live window. Operations on an index that is not
// valid answer 0 or false and change nothing.
#pragma once

#include <cstdint>

#include "modeling/windows/wintable.h"
#include "platform/win/wintypes.h"

// The margins of a window's outer rectangle around its client area: the
// small caption and the border that the palette windows draw in their own
// area. The palette windows install the answer; without them there is none
// (the window manager's frame is outside what the program places).
using WinFrameMarginsHook = RECT (*)(HWND hwnd, int16_t kind);
void win_SetFrameMarginsHook(WinFrameMarginsHook hook);
RECT win_FrameMargins(HWND hwnd, int16_t kind);

// ---- table and records ----
// Same as win_IsValidWindow; the second value is ignored.
bool win_WindowExists(int16_t index, int16_t ignored = 0);
bool win_GetWindowHandle(int16_t index, HWND* out);
// The first empty slot 0..99; -1 when all are in use.
int16_t win_FindFreeIndex();
// The index written in the window's record; -1 without a record.
int16_t win_GetWindowIndex(HWND hwnd);
// Makes the window of the record's kind in the first empty slot, writes the
// slot into the record; false (the record unchanged) when there is no slot,
// the kind has no window or the window could not be made.
bool win_CreateTableWindow(WindowRecord* record);
// A drawing window through the MDI client at the given place (the system's
// place when another drawing window is active); null on failure.
HWND win_CreateMDIChild(int16_t x, int16_t y, int16_t width, int16_t height);
// Unlinks the window from its record and destroys it; the slot is emptied.
void win_DestroyTableWindow(int16_t index);

// ---- queries and changes by index ----
bool win_SetWindowTitle(int16_t index, const char* text);
bool win_IsIconic(int16_t index);
bool win_IsZoomed(int16_t index);
// A paint for the window waits in the queue (looked at, not removed).
bool win_HasPendingPaint(int16_t index);
struct WinScreenRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};
// The outer rectangle on the screen (the index must be valid).
void win_GetScreenRect(int16_t index, WinScreenRect* rect);
// From 100 on the outer rectangle; below, the client area on the screen.
// Outputs may be null (right only with left, bottom only with top).
void win_GetWindowRect(int16_t index, int16_t* left, int16_t* top, int16_t* right, int16_t* bottom);
// Below 100 the client size, from 100 on the outer size; both outputs are
// needed; an index that is not valid gives 0 and 0.
void win_GetWindowSize(int16_t index, int16_t* width, int16_t* height);
// Moves the outer window's corner to (x, y), or (outer false) so that the
// client area's corner lands there; the window comes to the top.
void win_MoveWindow(int16_t index, int16_t x, int16_t y, bool outer);
// Sets the client size: 0 x 0 maximizes, -1 x -1 minimizes. Index 100 shows
// the frame first. 0 for an index that is not valid.
int16_t win_SizeWindow(int16_t index, int16_t width, int16_t height);
// Makes the window's context the drawing port; mode 4 hides the window, 2, 3
// and 5 show it (a drawing window also takes the focus). While printing it
// changes nothing and answers 1; 0 for an index that is not valid.
int16_t win_SetPortWindow(int16_t index, int16_t mode);
// Captures the mouse for a valid window, or releases the capture.
void win_CaptureMouse(int16_t index, bool on);
void win_ScreenToClient(int16_t index, int16_t* x, int16_t* y);
void win_ClientToScreen(int16_t index, int16_t* x, int16_t* y);

// ---- scroll bars of drawing windows ----
// Enables or disables both bars.
void win_EnableScrollBars(int16_t index, bool on);
// Range 0..100 and position 50 on both bars.
void win_ResetScrollBars(HWND hwnd);
// Kind 2 resets both bars; 4 notes the setup and resets; 1 only notes it.
void win_SetupScrollBars(int16_t kind, int16_t index, int16_t, int16_t);
// Bar 1 horizontal, 2 vertical: range 0..100 and the position.
void win_SetScrollPos(int16_t index, int16_t bar, int16_t position);

// Puts a window above every other and shows it, without moving it.
void win_SetTopmost(HWND hwnd);

// ---- screen and desktop ----
// With whole: the work area (right and bottom less 1); else the MDI client's
// client area with left + 7 and right - 3. ok is set to 1.
void win_GetDesktopRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom, int16_t* ok,
                        bool whole);
// Pixels per inch across of the current drawing window's screen (96 without one).
float win_GetScreenDpi();
inline int16_t win_GetScreenDepth() {
    return 8;
}
inline int16_t win_CheckScreen(int16_t) {
    return 1;
}

// Hooks called at these moments; they do nothing.
inline void win_NoteActive(int16_t, int16_t) {}
inline void win_NoteActiveDone(int16_t, int16_t) {}
inline void win_NoteScrollSetup(HWND) {}
