// MDI over QMdiArea: the "mdiclient" window class, the default procedures of
// MDI frames and children, and the MDI keyboard shortcuts.
//
// The MDI client is a QMdiArea. A window created with WS_CHILD inside it (by
// WM_MDICREATE or CreateWindowEx) becomes a QMdiSubWindow holding the child's
// surface: the sub-window is the child's outer widget, the surface its client.
// When Qt activates another sub-window, the children get WM_MDIACTIVATE
// (wParam the child losing activation, lParam the one gaining it); a press on
// a sub-window's own caption or border activates it.
//
// A child made without a rectangle (CW_USEDEFAULT) gets three quarters of the
// client area, cascaded below the previous one. WM_MDITILE with
// MDITILE_VERTICAL puts the children side by side in columns, with
// MDITILE_HORIZONTAL one above another in rows.
#pragma once

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

// Registers the class "mdiclient" (once).
void qwin_RegisterMdiClientClass();
// The procedure of "mdiclient" windows: WM_MDICREATE (answers the new child),
// WM_MDIDESTROY, WM_MDIACTIVATE, WM_MDIGETACTIVE (lParam, when given, points
// at a bool that receives whether it is maximised), WM_MDINEXT, WM_MDITILE,
// WM_MDICASCADE, WM_MDIICONARRANGE, WM_MDIMAXIMIZE, WM_MDIRESTORE.
LRESULT qwin_MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The frame's default: WM_SIZE fills the client area with the MDI client.
LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam);
// A child's default.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Control+F6 (next child), Control+Shift+F6 (previous) and Control+F4 (close
// the active child). True when the key press was one of them.
bool TranslateMDISysAccel(HWND mdiClient, const MSG* msg);
