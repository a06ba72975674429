// Window geometry over Qt widgets: window and client rectangles, coordinate
// mapping, positioning, hit testing and the screen metrics.
//
// A window's rectangle is its outer widget's frame geometry (screen
// coordinates); its client rectangle is the client widget's. Non-client areas
// belong to the window manager, so AdjustWindowRectEx adds nothing: what the
// program calls a window rectangle is the rectangle of the widget it places.
// Positions of child windows are in their parent's client coordinates.
//
// SetWindowPos first offers the proposed position to the procedure with
// WM_WINDOWPOSCHANGING, then applies it; WM_SIZE and WM_MOVE follow whenever
// the client size or position changed, from here or from Qt.
#pragma once

#include <cstdint>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

bool GetWindowRect(HWND hwnd, RECT* rect);
bool GetClientRect(HWND hwnd, RECT* rect);
bool ClientToScreen(HWND hwnd, POINT* point);
bool ScreenToClient(HWND hwnd, POINT* point);
// Maps points from one window's client coordinates to another's (null: the
// screen). Answers the offset as (dy << 16) | dx in 16-bit halves, or 0.
int MapWindowPoints(HWND from, HWND to, POINT* points, int count);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
// Brings a window to the top of its siblings.
bool BringWindowToTop(HWND hwnd);
// The deepest visible registered window under a screen point, or null.
HWND WindowFromPoint(POINT point);
// The deepest visible descendant under a point in the parent's client
// coordinates; the parent itself when no descendant is there; null outside it.
HWND qwin_ChildFromPoint(HWND parent, POINT point);
// Adds the non-client area of the styles (none: see above). Always true.
bool AdjustWindowRectEx(RECT* rect, uint32_t style, bool menu, uint32_t exStyle);

// Screen size, metrics of frames and captions, double-click box, swapped buttons.
int GetSystemMetrics(int index);
// Replaces the screen and work area the layer reports (tests); null restores Qt's.
void qwin_SetScreenOverride(const RECT* screen, const RECT* work);
// The desktop work area (screen minus panels), right and bottom exclusive.
RECT qwin_WorkArea();
// Screen dots per inch used for point sizes (96).
int qwin_LogPixelsY();
