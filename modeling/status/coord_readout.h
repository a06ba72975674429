// The cursor coordinate readout: three boxes labelled "X=", "Y=" and "Z=" in
// the edit-bar window, right of x 300, that show where the cursor is while the
// user works in a drawing window: the point under the mouse carried into the
// current work plane, or the snapped cursor point of the snap state.
//
// The boxes' rectangles are kept in the bar object (xBox, yBox, zBox), so
// nothing is drawn before it exists. Values are written in the document's
// length unit with the display decimals (the units settings), each in a field
// 7 characters wide followed by the unit's symbol; a zero as "0.0" alone.
#pragma once

#include <cstdint>
#include <string>

// Lays out and draws the labels and the empty boxes: with D decimals each box
// is 10 * (D + 6) pixels wide, 20 pixels right of its label; the labels stand
// at x 305 and 3 pixels right of each box.
void ui_DrawCoordLabels();
// Mode 2 draws labels and boxes again (callers pass 0, 0); mode 10 shows the
// snapped cursor point; mode 1 the point under (x, y) of the current drawing
// window. A mode other than 2 at the point shown last draws nothing, and
// (0, 0) never shows values.
void ui_ShowCursorCoords(int16_t mode, int16_t x, int16_t y);
// The text one box shows for a model length.
std::string ui_CoordText(double value);
// The readout's last point back to (-1, -1) (a new run, tests).
void ui_ResetCoordReadout();
