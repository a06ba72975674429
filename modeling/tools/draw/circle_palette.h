// The circle and arc palettes: "Circle:" (Center Point, Opposite Point,
// 3-Point, Tangent Point) under the Tools palette's Circle button and the
// arc palette (Center Point, 3-Point, Tangent Point) under its Arc button,
// each a row of 30 x 24 buttons, and their loops, which run the chosen item
// again and again until the user leaves the palette.
#pragma once

#include <cstdint>

class PopUpClass;

// The palettes' ids, which are also their items of the Tools palette and
// their numbers among the select-palette loops.
inline constexpr int16_t CIRCLE_PALETTE_ID = 3;
inline constexpr int16_t ARC_PALETTE_ID = 2;

enum CirclePaletteItem : int16_t {
    CIRCLE_ITEM_CENTER = 0,
    CIRCLE_ITEM_OPPOSITE = 1,
    CIRCLE_ITEM_THREE = 2,
    CIRCLE_ITEM_TANGENT = 3,
    CIRCLE_ITEM_COUNT = 4,
};
enum ArcPaletteItem : int16_t {
    ARC_ITEM_CENTER = 0,
    ARC_ITEM_THREE = 1,
    ARC_ITEM_TANGENT = 2,
    ARC_ITEM_COUNT = 3,
};

bool circle_BuildPalette();
// Also sets the metric default radius (10 mm, 1 cm).
bool arc_BuildPalette();
// The default radius of a metric document: 10 mm (1 cm) when the document
// unit is millimetres (centimetres); other units keep it.
void circle_InitDefaults();
PopUpClass* circle_Palette();
PopUpClass* arc_Palette();
void circle_PaletteLoop();
void arc_PaletteLoop();
// Runs one item's tool once (an index outside the items waits for a click).
void circle_RunItem(int16_t item);
void arc_RunItem(int16_t item);
// Registers (and removes) the palettes' start-up builders.
void circle_RegisterPalettes();
void circle_UnregisterPalettes();
