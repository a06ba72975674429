// Interactive feedback drawn by inverting pixels, so that drawing the same
// figure again removes it: the rubber-band rectangle that follows the mouse
// while a button is held, the outline that follows the mouse over the whole
// screen while a popup palette is dragged, and the snap mark at the cursor.
//
// The two drag loops are modal: they read input through the central event
// getter until the button is released, so journals record and play them like
// every other loop. The rubber band draws on the port's image with a dashed
// not-xor pen; the whole-screen outline is a frameless window of its own that
// shows only its dashed border (there is no drawing context of the screen).
#pragma once

#include <cstdint>

// A rectangle of the tracking operations.
struct Win2dRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Draws a rectangle from the anchor to the mouse until no mouse button is
// held; the outputs get the last mouse point in client coordinates of the
// window that received it (the anchor when no mouse message came). Without a
// port it returns at once with the outputs unchanged.
void win2d_TrackRubberBand(int16_t anchorX, int16_t anchorY, int16_t* outX, int16_t* outY);

// Drags a dashed outline of width x height over the screen from its top-left
// corner (left, top, screen coordinates) until the left button is released;
// right releases are ignored. The corner follows the cursor, less the grab
// offset (where in the outline the pointer holds it), and is snapped to the
// other palettes (Win2dServices::SnapOutline); the outputs hold the final
// corner. The current drawing window's context is the port again afterwards.
void win2d_DragOutline(int16_t popupId, int16_t* left, int16_t* top, int16_t width, int16_t height,
                       int16_t grabX = 0, int16_t grabY = 0);

// Draws an inverted snap mark at the point: a diamond, or an X whose diagonals
// are drawn with win2d_DrawLine (so their end pixels take the current colour
// rather than being inverted). The pen and mix mode are re-created afterwards.
void win2d_DrawSnapMark(int16_t x, int16_t y, bool diamond);

// left = min(x1, x2), right = max(x1, x2), top = min(y1, y2), bottom = max(y1, y2);
// nothing for a null rectangle.
void win2d_NormalizeRect(Win2dRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
