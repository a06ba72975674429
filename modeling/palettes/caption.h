// Small-caption palette windows.
//
// The floating palette windows (kinds 2, 3, 6 and 9) carry a caption strip
// about half as thick as a normal title bar, along their top or down their
// left side, with a small close box at its start and, on request, one extra
// button at its end. No window manager draws such a caption, so the palette
// windows are frames of our own: the strip lies in the frame's margin,
// outside the client area (the palette's drawing never sees it). ib_WndProc
// is the default procedure of those windows: it sizes the margin, answers
// the hit test, paints the strip and tracks presses on it. Dragging the strip
// moves the window by a dashed outline (a transparent overlay, since the
// screen has no XOR drawing) that snaps to the other palettes and the work
// area's edges; the close box closes the window; the extra button sends the
// window command 1025. The tracking loops read the central event getter, so
// journals record and replay them.
//
// The caption size s is half the caption height plus one: 10 for the
// height of 18 that the windows use.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

// The caption height the strip is made from (the height of the system's
// caption the palettes were designed against).
inline constexpr int IB_CAPTION_HEIGHT = 18;
// The window command the extra button sends.
inline constexpr int IB_EXTRA_COMMAND = 1025;

// The caption height in use (tests change it; IB_CAPTION_HEIGHT otherwise).
void ib_SetCaptionHeight(int height);
int ib_CaptionHeight();
// s, the strip's thickness.
int ib_CaptionSize();
// s + 1: the client area's offset on the caption side (strip and border).
int16_t ib_GetCaptionSize(HWND hwnd);

// The margins of the window's outer rectangle around its client area (the
// window layer's frame-margins hook): the border and the strip; none for a
// window without a caption style.
RECT ib_FrameMargins(HWND hwnd, int16_t kind);
// The outer rectangle of a wanted client rectangle.
void ib_ClientToWindowRect(HWND hwnd, RECT* rect);
// Screen rectangles of the strip, the close box, the extra button and the
// n-th square from the strip's far end (1 the extra button); false and an
// empty rectangle when the part does not exist.
bool ib_GetCaptionRect(HWND hwnd, RECT* rect);
bool ib_GetCloseBoxRect(HWND hwnd, RECT* rect);
bool ib_GetExtraButtonRect(HWND hwnd, RECT* rect);
bool ib_GetButtonRect(HWND hwnd, int n, RECT* rect);

// Painting into a context over the whole window (window coordinates). A null
// context marks the button's state and repaints the window's margin.
void ib_PaintCaption(HDC dc, HWND hwnd, const RECT& caption);
void ib_PaintCloseBox(HDC dc, HWND hwnd, bool pressed);
void ib_PaintExtraButton(HDC dc, HWND hwnd, bool pressed);

// Press tracking until the left button comes up: whether it came up inside
// the rectangle (screen coordinates).
bool ib_TrackCloseBox(HWND hwnd, const RECT& rect);
bool ib_TrackExtraButton(HWND hwnd, const RECT& rect);
// Drags the window's outline from its rectangle (screen) held at the grab
// offset, then moves the window where the outline was dropped.
void ib_DragWindow(HWND hwnd, RECT* rect, int grabX, int grabY);

// The default procedure of the palette and bar windows.
LRESULT ib_WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
