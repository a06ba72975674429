// Window geometry: the client rectangle each record keeps in step with its
// window, placing windows from stored coordinates inside the desktop, palettes
// that roll up to a 12-pixel strip at a chosen edge when the pointer leaves
// them, the small window options menu of palettes and dialogs, and what the
// layout preferences read of the palettes.
//
// While a palette is rolled up its stored rectangle keeps the unrolled one, so
// the layout saved is always where the palette is when open.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/display/window/window_record.h"

// The width of a rolled-up palette's strip.
inline constexpr int16_t WIN_ROLLUP_STRIP = 12;
// Language texts of the options menu (items 1, 2, 4..7) and of the trackball panel.
inline constexpr uint32_t WIN_STR_OPTIONS_FIRST = 4621;
inline constexpr uint32_t WIN_STR_TRACKBALL = 607;

// Stores the rectangle unless the window is rolled up; a palette's owner
// follows to the new top-left corner; the window becomes the drawing port.
void win_StoreWindowRect(TableWindowRecord* record, int16_t left, int16_t top, int16_t right, int16_t bottom);
// After a resize: the real rectangle stored; a drawing window lays the
// data-entry bar out again and sends view command 110 to its view; repainted.
void win_WindowSized(TableWindowRecord* record);
// After a move: a drawing window becomes current with refresh; the real
// rectangle is stored (not while a palette is rolled up).
void win_WindowMoved(TableWindowRecord* record);
// Window commands of palettes: a custom-drawn popup lays itself out again, the
// trackball panel takes the command.
void win_WindowMenuCommand(TableWindowRecord* record);
// Places the client area at (x, y) with the size, stores it and refits the views.
void win_PlaceWindow(TableWindowRecord* record, int16_t x, int16_t y, int16_t width, int16_t height);
// Keeps a client rectangle inside the desktop work area.
void win_KeepInsideDesktop(int16_t* x, int16_t* y, int16_t* width, int16_t* height);
// Places the palette or trackball window at table position index at (x, y).
void win_PlacePalette(int16_t index, int16_t x, int16_t y, int16_t show, int16_t keepInside);
void win_CollapsePalette(TableWindowRecord* record);
void win_ExpandPalette(TableWindowRecord* record);
// The pointer is over window id (0: the frame or a dialog): that window
// unrolls, every other rolls up; with id not 0 the open dialogs roll up too.
void win_ExpandOnlyWindow(int16_t id);
bool win_GetFirstDrawingWindowRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom,
                                   int16_t* index);
// The palette at table position index for the layout preferences: its title
// (or key), position and shown state; false for hidden palettes unless
// evenHidden, palettes without a title, and other kinds.
bool win_GetPaletteTitle(int16_t index, int16_t* x, int16_t* y, std::string* title, int16_t evenHidden,
                         int16_t* shown);
bool win_GetPaletteKey(int16_t index, int16_t* x, int16_t* y, std::string* key, int16_t evenHidden,
                       int16_t* shown);

// The options menu's working record.
struct WindowMenuState {
    int16_t kindItemsEnabled = 0;
    int16_t kindIsFlyout = 0;
    int16_t kindIsPalette = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    int16_t left = 0;
    void* dialog = nullptr;
    int16_t windowId = 0;

    static WindowMenuState ForWindow(int16_t id);
    static WindowMenuState ForDialog(void* dialog);
};

// The options menu of a table window at a screen point (a right press in a palette's frame).
void win_WindowOptionsMenu(int16_t id, int16_t x, int16_t y);
// Shows the options menu for the state; toggles the chosen item's field and
// answers the item (0 for none).
int16_t win_TrackOptionsMenu(WindowMenuState* state, int16_t x, int16_t y);
