// The "Spline:" palette: BSpline, Vector, Bezier, Sketch, Helix, Add Point,
// Remove Point, Set Slope, Elevate Curve and Fair Spline, one row of 30 x 24
// buttons hanging under the Tools palette's Spline button, and its loop,
// which runs the chosen item again and again until the user leaves the
// palette (a choice within the palette switches tools without leaving it).
// Item 10 has no button: it runs the curve bridge.
#pragma once

#include <cstdint>
#include <string>

class PopUpClass;

// The palette's id, which is also its item of the Tools palette and its
// number among the select-palette loops.
inline constexpr int16_t SPLINE_PALETTE_ID = 6;
// Its items.
enum SplinePaletteItem : int16_t {
    SPLINE_ITEM_BSPLINE = 0,
    SPLINE_ITEM_VECTOR = 1,
    SPLINE_ITEM_BEZIER = 2,
    SPLINE_ITEM_SKETCH = 3,
    SPLINE_ITEM_HELIX = 4,
    SPLINE_ITEM_ADD_POINT = 5,
    SPLINE_ITEM_REMOVE_POINT = 6,
    SPLINE_ITEM_SET_SLOPE = 7,
    SPLINE_ITEM_ELEVATE = 8,
    SPLINE_ITEM_FAIR = 9,
    SPLINE_ITEM_COUNT = 10,
    SPLINE_ITEM_BRIDGE = 10,
};

// Builds the palette under the Tools palette's Spline item and opens it with
// item 0 chosen; in millimetre and centimetre documents the Helix values
// start at 2, 10 and 20 mm. False when the palette cannot open.
bool spline_BuildPalette();
// The Helix start values by the document unit (code 4 millimetres, 5
// centimetres: 2, 10 and 20 mm; any other unit keeps them as they are).
void spline_MetricHelixDefaults(int16_t unitCode);
// The palette (null before the build and after the palettes went).
PopUpClass* spline_Palette();
// Runs the palette while it is the current tool (the Tools palette's Spline item).
void spline_PaletteLoop();
// Runs one item's tool once (an item without a tool waits for a click).
void spline_RunItem(int16_t item);
// The bridge has no button. The shortcut catalogue lists it as the
// palette's item SPLINE_ITEM_BRIDGE under this name and key name, so a key
// the user gives it in the shortcut manager makes it the palette's current
// item and runs it.
std::string spline_BridgeDisplayName();
inline constexpr const char* SPLINE_BRIDGE_KEY_NAME = "Curve Bridge";
// Registers (and removes) the palette's start-up builder.
void spline_RegisterPalette();
void spline_UnregisterPalette();
