// Shared by the window procedures' sources; not for other modules.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

class WindowRecord;

// Whether the last dispatched message, a press, pairs with the previous press
// (its time and screen point) into a double click.
bool win_IsDoubleClick(int64_t pressTime, POINT previous);
// The button state of a mouse move from its key-state flags (logical
// buttons): the buttons held when the move was made, so that a move queued
// just before a release reports the held button live as in playback.
int16_t win_MoveButtons(WPARAM keyFlags);
// BeginPaint with the paint context as the drawing port, the record's
// repaint when asked, EndPaint.
void win_PaintRecord(HWND hwnd, WindowRecord* record, bool repaint);
