// Activating drawing views and editing their frames with the pointer: the click that
// activates or deactivates a view, drags of its handles and edges, and the projected
// view a Control drag makes, turned by 90 degrees in the direction of the drag.
#pragma once

#include <cstdint>

class AuxViewClass;

// Cursor of a frame handle (Control with the button down: the copy cursor).
int16_t auxview_HandleCursor(int16_t handle, bool controlDrag);

// While the pointer rests over a handle of the active view, that handle's cursor shows.
// Answers the handle when the primary button is (or goes) down on one, with x, y and
// button then those of the press and the handle's cursor left for the drag; otherwise 0,
// the cursor put back once the pointer leaves the handles.
int16_t auxview_TrackHandles(int16_t* button, int16_t* x, int16_t* y);

// Whether a window point lies in the view's frame while the window looks straight along z.
bool auxview_HitFrame(AuxViewClass& view, int16_t x, int16_t y);
// The last visible drawing view of the model list whose frame holds the point, or null.
AuxViewClass* auxview_FindViewAt(int16_t x, int16_t y);
// Makes the view the active one (null: none is active); the window draws and picks
// through the active view's camera.
void auxview_Activate(AuxViewClass* view);

// One drag step of a handle from (a, b) to (c, d) in window pixels: corners and edge
// middles resize the frame, keeping the scale; edges move the view across them, handle
// 13 freely. A step that would leave the frame without width or height is refused
// (false, nothing changed).
bool auxview_MoveFrame(AuxViewClass& view, int16_t a, int16_t b, int16_t c, int16_t d, int16_t handle);

// Drags a handle while the button is held, in one undo step recorded before the first
// change. True when the frame changed (or, with Control, a projected view was made).
bool auxview_EditFrame(AuxViewClass& view, int16_t x, int16_t y, int16_t handle);

// The projected view of a drag from (x, y) while the button is held, locked to its
// dominant direction: a copy of the source that follows the pointer, shown turned away
// from the source and lined up with it at every step, active where the drag ends and
// recorded for undo. 1 when the copy was made; 0 when the tool was left during the drag
// (the copy is taken out again), the drag never left the press or no copy can be made.
int16_t auxview_DragProjectedView(AuxViewClass& source, int16_t x, int16_t y);
// Turns a projected copy's camera by 90 degrees about the source's vertical axis (a
// drag to the side) or its horizontal axis (up or down); other directions leave it.
void auxview_OrientProjectedView(AuxViewClass& source, AuxViewClass& copy);

// A click in a drawing window (button 1: down). True when a drawing view used it. With
// dragMoves a press on a view that is not the active one and a drag move the view on the
// sheet (see auxview_move.h); a press released where it went down activates it.
bool auxview_HandleClick(int16_t x, int16_t y, int16_t window, int16_t button, bool dragMoves = false);
// A click on the active view's tab (x >= 0, window pixels) or a context click inside its
// frame (x < -1: the negated screen point) opens its menu and runs the chosen item.
bool auxview_TitleClick(AuxViewClass& view, int16_t x, int16_t y);
// The operations menu of the view at a window point: its eight items (1 properties ...
// 8 scale to fit, menu base 33); the chosen item, 0 when dismissed.
int16_t auxview_ViewMenu(AuxViewClass& view, int16_t x, int16_t y);
// The view menu's item on the view (1 properties ... 8 scale to fit).
void auxview_RunMenuItem(AuxViewClass& view, int16_t item);
