// The line palette: Single Line, MidPoint Lines, Connected Line, Parallel and
// Point, one row of 30 x 24 buttons hanging under the Tools palette's Line
// button, and its loop, which runs the chosen item again and again until the
// user leaves the palette (a choice within the palette switches tools
// without leaving it).
#pragma once

#include <cstdint>

class PopUpClass;

// The palette's id, which is also its item of the Tools palette and its
// number among the select-palette loops.
inline constexpr int16_t LINE_PALETTE_ID = 1;
// Its items.
enum LinePaletteItem : int16_t {
    LINE_ITEM_SINGLE = 0,
    LINE_ITEM_MIDPOINT = 1,
    LINE_ITEM_CONNECTED = 2,
    LINE_ITEM_PARALLEL = 3,
    LINE_ITEM_POINT = 4,
    LINE_ITEM_COUNT = 5,
};

// What runs an item; the Point item's is installed by the program (the point
// tool belongs to the curve entities above this library's reach).
using LineItemTool = void (*)();
void line_SetPointTool(LineItemTool tool);

// Builds the palette under the Tools palette's Line item and opens it; sets
// the line bar's start values (10 mm or 1 cm in metric documents).
bool line_BuildPalette();
// The line bar's start values: all 0 but dY and Length, 1 inch (10 mm, 1 cm).
void line_InitBarValues();
// The palette (null before the build and after the palettes went).
PopUpClass* line_Palette();
// Runs the palette while it is the current tool (the Tools palette's Line item).
void line_PaletteLoop();
// Runs one item's tool once (an index outside the items waits for a click).
void line_RunItem(int16_t item);
// Registers (and removes) the palette's start-up builder.
void line_RegisterPalette();
void line_UnregisterPalette();
