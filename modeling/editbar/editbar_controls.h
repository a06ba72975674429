// The child controls of the bottom strip that the tool edit bar is made of:
// "Static" labels (right-aligned, reporting clicks), one-line "Edit" boxes
// holding at most 16 characters, and push buttons, all in one small shared
// font. Every operation ignores a null control.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/wintypes.h"

// A child of the window-table window (null when the index names no window).
HWND win_AddStaticLabel(int16_t window, int id, int x, int y, int w, int h);
HWND win_AddEditBox(int16_t window, int id, int x, int y, int w, int h);
HWND win_AddPushButton(int16_t window, int id, int x, int y, int w, int h, const char* caption);
// Gives the control the shared small font (made on first use and kept).
void win_SetSmallFont(HWND control);
void win_DestroyChild(HWND control);
void win_EnableChild(HWND control, bool on);
// Shows or hides the control, then updates it.
void win_ShowChild(HWND control, bool on);
// w x 15 for a label, w x 20 for an edit box; moving keeps the size.
void win_SizeLabel(HWND control, int w);
void win_SizeEditBox(HWND control, int w);
void win_MoveChild(HWND control, int x, int y);
std::string win_GetChildText(HWND control);
// With a text: sets it and puts the caret at its end; in any case repaints the control when it is visible.
void win_SetChildText(HWND control, const char* text);
// A label is repainted (its colours asked of its parent again); another
// control with on gets the keyboard focus with all its text selected.
void win_FocusChild(HWND control, bool on);
