// Building blocks for window classes with their own widget factory.
#pragma once

#include <Qt>

#include "platform/win/wintypes.h"

class QWidget;

// A surface widget: it shows its window's backing image and nothing else.
QWidget* qwin_MakeSurface(QWidget* parent, Qt::WindowFlags flags);
// A frame widget: the outer widget of a top-level window whose client area
// is a child widget inside it. The margin around the client is the window's
// non-client area, as a Win32 window's caption and border are:
//   - its extent is the window procedure's answer to WM_NCCALCSIZE (lParam: a
//     RECT of the whole window in its own coordinates, to be shrunk to the
//     client rectangle; default processing leaves it, so no margin);
//   - it is painted by WM_NCPAINT (wParam: a device context over an image of
//     the whole window, black before the procedure draws; the client area
//     covers its middle);
//   - pointer input there comes as the non-client mouse messages (wParam the
//     procedure's WM_NCHITTEST answer for the point, lParam the screen point),
//     except while some window has the capture, which gets ordinary mouse
//     messages as always.
QWidget* qwin_MakeFrame(Qt::WindowFlags flags);
// Repaints a frame window's non-client area (a new WM_NCPAINT).
void qwin_RedrawFrame(HWND hwnd);

// Keeps a top-level widget above its owner window without making it the
// owner's Qt child (a Qt child would be disabled with its owner). A widget not
// shown yet gets its owner when it is first shown, so that it needs no native
// window before then.
void qwin_SetOwner(QWidget* widget, HWND owner);
