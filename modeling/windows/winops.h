// The small window operations the toolkit's objects and the rest of the
// program stand on: text, visibility, enabling, focus, position and size in
// 16-bit rectangles, z-order, redraw, cursor position, mouse and modifier
// state, coordinate mapping, centring and the conversions between client and
// window rectangles of dialogs.
//
// Every operation takes the window first, does nothing for a null or dead
// window and answers its failure value (0 or none) then; results are 16-bit
// flags unless said otherwise. Rectangles are inclusive: width = right - left
// + 1, and the empty rectangle is 0, 0, -1, -1.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/wintypes.h"

struct WinPoint {
    int16_t x = 0;
    int16_t y = 0;
};

struct WinRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = -1;
    int16_t bottom = -1;
    bool IsEmpty() const { return right < left || bottom < top; }
};

// The toolkit's mouse and modifier flags (win_GetMouseButtons).
inline constexpr uint32_t WIN_MOUSE_PRIMARY_DOWN = 0x1;
inline constexpr uint32_t WIN_MOUSE_SECONDARY_DOWN = 0x2;
inline constexpr uint32_t WIN_MOUSE_MIDDLE_DOWN = 0x4;
inline constexpr uint32_t WIN_MOUSE_CONTROL = 0x18;
inline constexpr uint32_t WIN_MOUSE_SHIFT = 0x60;
inline constexpr uint32_t WIN_MOUSE_PRIMARY_UP = 0x80;
inline constexpr uint32_t WIN_MOUSE_SECONDARY_UP = 0x100;
inline constexpr uint32_t WIN_MOUSE_MIDDLE_UP = 0x200;

// WM_SETREDRAW(on); on also invalidates the whole window. 1.
int16_t win_SetRedraw(HWND hwnd, bool on);
// Not for dialog windows; nothing without a face or a size. A font of the face
// at -size pixels (style 1 bold, 2 italic, 4 underline) given to the control;
// the caller owns the answered font.
HFONT win_SetControlFont(HWND hwnd, const char* face, int16_t size, int16_t style);
// The face of an entry of the program's font table; none outside the table.
HFONT win_SetControlFontByIndex(HWND hwnd, int16_t index, int16_t size, int16_t style);
// Deletes the object when it is a font.
void win_DeleteFont(HFONT font);
int16_t win_GetTextLength(HWND hwnd);
int16_t win_SetText(HWND hwnd, const char* text);
int16_t win_SetTextRaw(HWND hwnd, const char* text);
int16_t win_GetText(HWND hwnd, char* buffer, int16_t size);
// The whole window text, its length in a size_t; empty for no window.
std::string win_GetWholeText(HWND hwnd);
int16_t win_SetFocus(HWND hwnd, bool on);
int16_t win_HasFocus(HWND hwnd);
// Shows without activating, or hides (a hidden dialog gives the focus to its
// parent); whether it was visible.
int16_t win_Show(HWND hwnd, bool show);
int16_t win_IsVisible(HWND hwnd);
// 1 when the window was disabled before.
int16_t win_Enable(HWND hwnd, bool enable);
int16_t win_MoveTo(HWND hwnd, WinPoint point);
int16_t win_Resize(HWND hwnd, int16_t width, int16_t height);
// Valid when left <= right and top <= bottom; with the client flag a dialog's
// rectangle is its client rectangle. Places the window and invalidates it. 1.
int16_t win_SetWindowRect(HWND hwnd, const WinRect& rect, bool client);
// The window rectangle on the screen, or with the map flag in the client
// coordinates of the parent dialog (unchanged when the parent is no dialog).
int16_t win_GetWindowRectIn(HWND hwnd, WinRect* rect, bool map);
// Invalidates the rectangle (the whole window when empty) and updates at once.
int16_t win_RedrawRect(HWND hwnd, const WinRect& rect, bool erase);
int16_t win_Redraw(HWND hwnd, bool erase);
int16_t win_BringToTop(HWND hwnd);
int16_t win_SendToBottom(HWND hwnd);
void win_SetCursorPos(int16_t x, int16_t y);
// The live mouse buttons (through the swap) and modifiers as the toolkit's flags.
uint32_t win_GetMouseButtons();
// The pointer on the screen, the button state and the window-table index of
// the window under it (-1 none); while recording, a 22227 record when a
// button is held (else an all-zero one with the point). Whether the pointer
// position could be read.
int16_t win_GetMousePos(int16_t* x, int16_t* y, int16_t* buttons, int16_t* window);
int16_t win_GetMousePoint(WinPoint* point, int16_t* buttons, int16_t* window);
int16_t win_MapPoint(WinPoint* point, HWND from, HWND to);
int16_t win_MapRect(WinRect* rect, HWND from, HWND to);
void win_WindowNoOp(HWND hwnd);
// Centres the window over the reference window (the frame when none) and
// keeps it on the screen. 1 when both rectangles could be read.
int16_t win_CenterWindow(HWND over, HWND hwnd);
// Client <-> window rectangles of a window with a dialog object; 0 otherwise
// (the output untouched).
int16_t win_ClientToWindowRect(HWND dialog, const WinRect& client, WinRect* window);
int16_t win_WindowToClientRect(HWND dialog, const WinRect& window, WinRect* client);
