// Open palettes: the table of the palettes that have a window, the operations
// that show, hide and redraw them by id or by window, the snapping of a
// palette window that is being dragged, and the start-up and shut-down of the
// whole palette set.
//
// Every palette in use has a window of its own in the drawing-window table
// (window kind = the palette's orientation, owner = the palette) and a slot
// in a table of 45. Lookups scan the slots in order and take the first
// palette whose id (or window) matches. The table refers to the palettes; it
// deletes them only at shut-down (popup_DeleteAll). PopUpClass::Open, Close,
// Reopen and SetOrientation are in popup_table.cpp too.
#pragma once

#include <cstdint>

class kelDialog;
class PopUpClass;

inline constexpr int POPUP_TABLE_SIZE = 45;

// popup_ManageWindows operations.
enum PopupWindowOp : int16_t {
    POPUP_OP_CLOSE = 0,        // by id: hide, clear shown and highlight, close callback (its answer)
    POPUP_OP_DRAW = 1,         // by id: draw at (x, y) (x -1 in place), set shown
    POPUP_OP_HIDE = 2,         // by id or all (-1): hide, clear shown
    POPUP_OP_SHOW = 3,         // by id: show and draw at (x, y), set shown
    POPUP_OP_HIDE_WINDOW = 4,  // by window: clear shown and highlight, hide
    POPUP_OP_RESTORE = 5,      // every shown palette shown again, then the current tool highlighted
    POPUP_OP_MARK_SHOWN = 6,   // by window: set shown only
    POPUP_OP_TEMP_HIDE = 7,    // by id or all (-1): hide, keep shown
    POPUP_OP_SHOW_WINDOW = 8,  // by window: show, set shown
};

// The palette in a slot (0..44); null for an empty slot or a slot outside.
PopUpClass* popup_Slot(int slot);
// The first open palette with the id: true, the palette (and its slot) out;
// false and null when none.
bool popup_FindById(int16_t id, PopUpClass** out, int* slot = nullptr);
// The first open palette shown in the window; null when none.
PopUpClass* popup_FindByWindow(int16_t window);
// Enters a palette in the first free slot (a palette already in the table
// keeps its slot); the slot, -1 when the table is full.
int popup_Register(PopUpClass* palette);
// Clears the slot that holds the palette (nothing when none does).
void popup_Unregister(PopUpClass* palette);

// The operations of the table above; the close callback's answer for
// operation 0, else 0.
int16_t popup_ManageWindows(int16_t id, int16_t x, int16_t y, int16_t operation);

// A modeless tool window without a place of its own: moved, like a palette
// shown for the first time, clear of the palettes, the other tool windows
// and the drawing window's title bar when where it was built is not.
void popup_PlaceToolWindow(kelDialog* dialog);
// Redraws the selected item of the palette of the current tool highlighted.
void popup_HighlightCurrentTool();

// Adjusts a dragged palette window's proposed top-left screen point against
// the other shown palettes, the tool windows of palette slots 12 and 16 and
// the work area's edges.
void popup_SnapWindow(int16_t window, int16_t* x, int16_t* y, int16_t width, int16_t height);

// Start-up: the tooltip timer and the sub-palettes of the other subsystems
// (palette_services.h), after the Tools bar, the solid and the pen palettes.
void popup_BuildAll();
// Shut-down: the tooltip timer, every palette of the table, the shared
// flyout window and what the light, text and dimension builders made.
void popup_DeleteAll();
