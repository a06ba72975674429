// The window table and the window records.
//
// The table holds 102 window handles by a 16-bit window index: 0 to 99 the
// program's table windows (drawing windows, palettes, the status and
// data-entry bars), filled and cleared by the creators of those windows; 100
// the frame window and 101 the MDI client, stored by the frame when it is
// created. Every window layer finds windows through it, and journals name
// drawing windows by their index.
//
// A table window carries its WindowRecord in its extra words: word 0 the tag
// "WCAD", word 4 the record, whose first field is the magic 12345. The window
// procedures look the record up on every message and do nothing
// window-specific without one. The records themselves (what a drawing window,
// a palette or a bar does when it is activated, repainted, resized, ...) are
// built by the drawing-window and palette layers, which derive from
// WindowRecord; the defaults here do nothing.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

inline constexpr int16_t WIN_TABLE_SIZE = 102;
inline constexpr int16_t WIN_TABLE_WINDOWS = 100;  // indices 0..99
inline constexpr int16_t WIN_FRAME_INDEX = 100;
inline constexpr int16_t WIN_MDICLIENT_INDEX = 101;

// Record kinds.
inline constexpr int16_t WIN_KIND_DRAWING = 1;
inline constexpr int16_t WIN_KIND_PALETTE_BAR = 4;  // kind 4: a palette that captures the pointer while shown
inline constexpr int16_t WIN_KIND_STATUS = 12;
inline constexpr int16_t WIN_KIND_EDITBAR = 13;

// The tag in a table window's extra word 0 ("WCAD" as four bytes).
inline constexpr intptr_t WIN_RECORD_TAG = 0x44414357;

class WindowRecord {
  public:
    static constexpr int16_t kMagic = 12345;

    virtual ~WindowRecord() = default;

    // Makes the record's window the current drawing window (kinds 1 and 5).
    virtual void Activate(int16_t /*refresh*/) {}
    // Closes the record's window.
    virtual void Close() {}
    // Command 1025 of a bar or palette window.
    virtual void Command() {}
    // A double click at the client point (flag 1; flag 0 does nothing).
    virtual void DoubleClick(int16_t /*flag*/, int16_t /*x*/, int16_t /*y*/) {}
    // The pointer at a screen point over the window.
    virtual void Hover(int32_t /*x*/, int32_t /*y*/) {}
    // The window moved; it stores its new screen rectangle.
    virtual void Moved() {}
    // Repaints the window by its kind.
    virtual void Repaint() {}
    // The window was resized; it stores the rectangle and refits its view.
    virtual void Resized() {}

    int16_t magic = kMagic;
    // The wanted client rectangle in screen pixels (left, right, top, bottom).
    int16_t left = 100;
    int16_t right = 300;
    int16_t top = 100;
    int16_t bottom = 300;
    int16_t index = -1;  // the window-table index
    int16_t kind = 0;
    int16_t closing = 0;
    int32_t handlerValue = 0;
};

// ---- the table ----
// The window at an index; null for an empty entry or an index outside 0..101.
HWND win_TableWindow(int16_t index);
// Stores (or, with null, clears) an entry; false for an index outside 0..101.
bool win_SetTableWindow(int16_t index, HWND hwnd);
// True when 0 <= index <= 101 and the table holds a live window for it.
bool win_IsValidWindow(int16_t index);
// Empties entries 0 to 99.
void win_ClearWindowTable();
// The index of a window: a linear search of entries 0 to 101; -1 when absent.
int16_t win_TableIndexOf(HWND hwnd);
// The frame window (entry 100) and the MDI client (entry 101), or null.
HWND win_FrameWindow();
HWND win_MdiClient();

// ---- records ----
// The record of a table window: extra word 0 holds the tag and word 4 a
// record whose magic is 12345; null otherwise.
WindowRecord* win_GetWindowRecord(HWND hwnd);
// Stores the tag and the record in the window's extra words (the window's
// class must have at least 8 extra bytes); null clears both. False when the
// window cannot hold them.
bool win_SetWindowRecord(HWND hwnd, WindowRecord* record);
// Invalidates a rectangle of a table window (the whole client area when the
// rectangle is empty: right < left or bottom < top); inclusive edges.
void win_InvalidateRect(int16_t index, int16_t left, int16_t top, int16_t right, int16_t bottom);
