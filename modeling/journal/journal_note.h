// What a demonstration journal shows on the screen while it plays: note
// windows (a yellow box of text lines), notes drawn into the current drawing
// port, and the tooltip window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/wintypes.h"

// Opens a note window (a journal note of the drawing-window table) over the
// screen rectangle (left, top, right, bottom), fills it yellow and draws the
// text in the font table entry at the size, plain, one line per '/'-separated
// piece: line n at x 5, y n x (size + 6). Its window id; 0 when the window
// cannot be made.
int16_t journal_OpenNoteWindow(const RECT& rect, const std::string& text, int16_t font, int16_t size);
// Takes a note window out of the table and destroys it (0 does nothing).
void journal_CloseNoteWindow(int16_t id);

// Draws a note into the current port in font entry 0 at the size, plain, with
// its baseline at (x, y); x -1 centres it in the current drawing window.
void journal_DrawNote(int32_t x, int32_t y, const std::string& text, int16_t size);

// Sleeps n x 10 ms (n <= 0: not at all). Windows repaint meanwhile, so what a
// journal just drew shows during its pause, but no message is dispatched:
// input, timers and posted messages wait in the queue.
void journal_Pause(int32_t n);

// Shows the tooltip window with the text at (x, y); an empty text shows nothing.
void journal_ShowTip(int32_t x, int32_t y, const std::string& text);
void journal_HideTip();
