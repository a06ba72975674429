// The owner-drawn control window: a child window of the toolkit's class
// "kelwcOWNERDRAW" inside a dialog window, for the controls that draw
// themselves entirely and read the mouse and keyboard themselves (the owner-
// drawn controls, grids and trees).
//
// Its procedure turns painting, mouse, wheel, character and cursor messages
// into kelEvent records dispatched through the parent dialog to the control
// whose id the window carries; commands and edit focus messages of its own
// children (in-place edit fields) go to the dialog's translations. Painting
// goes through the drawing port on the window's backing image.
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"
#include "platform/win/wintypes.h"

// Only inside a dialog window whose object is attached: kind 17 with a sunken
// edge, a tab stop with flag 0x10000000. Null for any other parent.
HWND win_CreateOwnerDrawWindow(HWND parent, int32_t id, const kelRect& rect, const char* text,
                               uint32_t flags);
// The client rectangle (right and bottom one past the last pixel); 1 on
// success, else 0 with the rectangle untouched.
int16_t win_GetClientRect16(HWND hwnd, kelRect* rect);
LRESULT win_OwnerDrawWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Called before the program draws into a control's window outside a paint
// message; nothing to prepare here. Answers 1.
int16_t win2d_BeginControlDraw(HWND hwnd);
