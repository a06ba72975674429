// Scroll bars of windows made with WS_HSCROLL or WS_VSCROLL.
//
// The bars sit beside the window's client area, never inside it, so the
// client rectangle is what is left between them.
// They are Qt's own scroll bars and take Qt's input directly; what the user
// does with them reaches the window as WM_HSCROLL and WM_VSCROLL, posted to
// the queue (low word the SB_ code, high word the position of a thumb drag),
// so the program's loops take them through the event getter and journals
// record them. The thumb stays where the program put it: a line or page step
// moves it only through SetScrollPos.
#pragma once

#include <cstdint>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

class QWidget;

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_BOTH = 3;
inline constexpr UINT ESB_ENABLE_BOTH = 0;
inline constexpr UINT ESB_DISABLE_BOTH = 3;

// For window factories: the surface inside a frame that holds the bars the
// style asks for, whose actions are posted to the window; the surface itself
// when the style asks for none.
QWidget* qwin_ScrollFrame(QWidget* surface, HWND hwnd, uint32_t style);

// Each answers its failure value (false, 0) for a window without that bar.
bool SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, bool redraw);
// Answers the previous position.
int SetScrollPos(HWND hwnd, int bar, int position, bool redraw);
int GetScrollPos(HWND hwnd, int bar);
// ESB_ENABLE_BOTH or ESB_DISABLE_BOTH on one bar or SB_BOTH.
bool EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
bool qwin_ScrollBarEnabled(HWND hwnd, int bar);
