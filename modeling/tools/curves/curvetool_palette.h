// The "CrvUtls:" palette: Offset Curve, Extrude Curve, Revolve Curve, Project
// Curve and Explode curve, one row of 30 x 24 buttons hanging under the Tools
// palette's CrvUtils button, and its loop, which runs the chosen item's tool
// once (the select-palette loop calls it again while the item stays
// current). Item 8 has no button: it runs Curve to spline.
#pragma once

#include <cstdint>

class PopUpClass;

// The palette's id, which is also its item of the Tools palette.
inline constexpr int16_t CRVUTIL_PALETTE_ID = 11;

enum CurveToolItem : int16_t {
    CRVUTIL_ITEM_OFFSET = 0,
    CRVUTIL_ITEM_EXTRUDE = 1,
    CRVUTIL_ITEM_REVOLVE = 2,
    CRVUTIL_ITEM_PROJECT = 3,
    CRVUTIL_ITEM_EXPLODE = 4,
    CRVUTIL_ITEM_COUNT = 5,
    CRVUTIL_ITEM_TO_SPLINE = 8,
};

// Builds the palette under the Tools palette's CrvUtils item and sets the
// unit-dependent start values (10 mm in millimetre documents). False when the
// palette cannot open.
bool crvutil_BuildPalette();
PopUpClass* crvutil_Palette();
// Runs the chosen item's tool once (an index without a tool waits for a click).
void crvutil_PaletteLoop();
void crvutil_RunItem(int16_t item);
// Registers (and removes) the palette's start-up builder.
void crvutil_RegisterPalette();
void crvutil_UnregisterPalette();
