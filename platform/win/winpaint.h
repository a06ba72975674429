// Painting: one backing image per window as its device context.
//
// Each window draws into its own image (QImage, ARGB32, the
// client size); the client widget's paintEvent only copies it out. A device
// context (HDC) names an image: a window's own (GetDC; one per window, kept for
// its life) or a memory image (qwin_CreateImageDC). The drawing port draws on
// the image with QPainter and tells the window which part changed
// (qwin_DCChanged) so that Qt shows it.
//
// Invalidation: InvalidateRect adds to the
// window's update region; when no queued message is left the window gets one
// WM_PAINT; BeginPaint hands out the context with the region's bounds (erasing
// first when asked: WM_ERASEBKGND, whose default fills the class background)
// and validates it; EndPaint shows the painted part.
//
// The image is replaced when the window is resized (the old content stays at
// the top left, the rest is filled with the class background), so a painter
// must not be kept across a message.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

class QImage;
class QPoint;
class QRect;

// The window's own context (every window owns one); null for a dead window.
HDC GetDC(HWND hwnd);
// Shows what was drawn through a window's context. Always 1.
int ReleaseDC(HWND hwnd, HDC dc);
// Begins a WM_PAINT: fills the record (context, update bounds, erase flag),
// sends WM_ERASEBKGND when the region asked for erasing, validates the region.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// rect null: the whole client area.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool ValidateRect(HWND hwnd, const RECT* rect);
// The bounds of the update region (empty when none); answers whether there is one.
bool GetUpdateRect(HWND hwnd, RECT* rect, bool erase);
// Sends WM_PAINT at once when the window has an update region.
bool UpdateWindow(HWND hwnd);

// The image of a context (null for a null context).
QImage* qwin_DCImage(HDC dc);
// The window of a context (null for a memory context).
HWND qwin_DCWindow(HDC dc);
// A memory context over an image the caller keeps (or, with null, over an
// image the context owns, of the given size). Free it with DeleteDC.
HDC qwin_CreateImageDC(QImage* image);
HDC qwin_CreateOwnedImageDC(int width, int height);
bool DeleteDC(HDC dc);
// The drawing port changed this part of the context's image (client
// coordinates); a window's widget shows it.
void qwin_DCChanged(HDC dc, const QRect& rect);
// The window's backing image (null for a dead window).
QImage* qwin_WindowImage(HWND hwnd);
// A window's overlay: whenever the window is shown, the shown part of its
// backing image is copied and painter draws over the copy (shown, whose top
// left is the client point origin); the backing image itself is never drawn
// into, so the overlay comes and goes without the window drawing again. An
// empty painter removes it; either way the whole window is shown again.
void qwin_SetOverlay(HWND hwnd, std::function<void(QImage& shown, const QPoint& origin)> painter);
// That part of the overlay changed (client coordinates): the window shows it again.
void qwin_OverlayChanged(HWND hwnd, const QRect& rect);
// What the window shows: a copy of its backing image with the overlay drawn
// over it (null for a dead window).
QImage qwin_ShownImage(HWND hwnd);
