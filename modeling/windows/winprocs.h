// The window procedures of the frame, its MDI client, the drawing windows, the
// palettes and bars, and the tooltip; the key-down mapping, dropped files, the
// tooltip operations and the start and stop of the window layer.
//
// The procedures keep the MDI machinery working, feed the event state of the
// getter (button state, key code, press time, cursor tracking) from mouse and
// keyboard messages, and hand window events (paint, move, size, close,
// activation, double click, dropped files, scrolling) to the window records.
// Messages for windows without a record get default processing only.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

LRESULT win_FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT win_MDIClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT win_ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT win_MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT win_ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Maps a key press to the toolkit's key code (arrows, Delete always; F1..F15
// only when not auto-repeated), setting KeyCode and the application state's
// last-key field. 1 when a key code resulted.
int16_t win_MapKeyDown(WPARAM vk, LPARAM lParam);
// Activates the window's record when it is not the current drawing window.
void win_MakeCurrentWindow(HWND hwnd);
// Opens dropped files: mode 1 on the frame with Shift down (one new drawing
// window that keeps its name), 2 on the frame (a new window per file), 3 on a
// drawing window. Frees the drop.
void win_DropFiles(HDROP drop, int16_t mode);
// The tooltip: 0 hide, 1 show the text near the screen point, 2 create, 3 destroy.
int16_t win_ToolTip(int16_t operation, int32_t x, int32_t y, const char* text);
// The tooltip window, or null.
HWND win_ToolTipWindow();
// Creates the frame over the desktop work area and shows it; the frame makes
// the MDI client and stores both in the window table.
HWND win_CreateFrame();
// Start and stop of the window layer (reserve, patterns, table, fonts,
// printer, cursors; and back).
void win_StartBaseSystem();
void win_StopBaseSystem();
// Validates one pending paint of a table window without drawing it.
void win_DiscardPaint(int16_t index);
// Paints a shown table window at once when part of it is invalid: all the
// invalidations since its last paint make this one paint. Nothing when none
// is pending.
void win_PaintNow(int16_t index);
