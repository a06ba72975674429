// The "Solids:" palette (tool 130) with its five group items, and the
// "SolPrim:" palette of the primitive tools that pops out of its Primitives
// item, with the Primitives group loop. The other groups' palettes and loops
// belong to the Solids tools that run them; until they are built their items
// wait for a click.
#pragma once

#include <cstdint>

class PopUpClass;

inline constexpr int16_t SOLIDS_PALETTE_ID = 130;
inline constexpr int16_t SOLPRIM_PALETTE_ID = 25;
// The Window menu's row (and application palette slot) of the Solids palette.
inline constexpr int SOLIDS_PALETTE_SLOT = 4;
// The group items of "Solids:".
enum SolidsGroupItem : int16_t {
    SOLIDS_ITEM_PRIMITIVES = 0,
    SOLIDS_ITEM_PROFILES = 1,
    SOLIDS_ITEM_FEATURES = 2,
    SOLIDS_ITEM_UTILS = 3,
    SOLIDS_ITEM_FACE_OPTS = 4,
    SOLIDS_ITEM_COUNT = 5,
};
// The items of "SolPrim:".
enum SolPrimItem : int16_t {
    SOLPRIM_SPHERE = 0,
    SOLPRIM_SLAB = 1,
    SOLPRIM_BLOCK = 2,
    SOLPRIM_CYLINDER = 3,
    SOLPRIM_CONE = 4,
    SOLPRIM_TORUS = 5,
    SOLPRIM_PRISM = 6,
    SOLPRIM_PYRAMID = 7,
    SOLPRIM_ELLIPSOID = 8,
    SOLPRIM_COUNT = 9,
};
// The prompt of a group loop without a chosen item.
inline constexpr uint32_t SOLIDS_TEXT_NO_ITEM = 1583;

// What runs a primitive item (installed by the program at start-up).
using SolPrimTool = void (*)();
void soltool_SetPrimitiveTool(int16_t item, SolPrimTool tool);

// Builds "Solids:" below the surfaces palette and "SolPrim:" under its
// Primitives item; true when both are open.
bool soltool_BuildPalettes();
PopUpClass* soltool_SolidsPalette();
PopUpClass* soltool_PrimitivesPalette();
// The Primitives group loop: the selection cleared, the tool of the item
// chosen in "SolPrim:" run once (a wait for a click without one).
void soltool_RunPrimitives();
