// The "Solids:" palette (tool 130) with its five group items, the five
// sub-palettes that pop out of them ("SolPrim:", "SolProf:", "SolFeat:",
// "SolMisc:", "SolLocal:") and the group loops the shell's Solids loop runs
// for the selected group item.
//
// A group loop reads the item selected in its sub-palette and runs the tool
// registered for that item once; the tools themselves live with their
// subsystems, and the program registers them at start-up
// (soltool_SetGroupTool). An item without a tool shows prompt 1583 and waits
// for a click, so every palette item is live before its tool exists.
#pragma once

#include <cstdint>

class PopUpClass;

inline constexpr int16_t SOLIDS_PALETTE_ID = 130;
// The menu ids of the five sub-palettes, group item i owning SOLPRIM + i.
inline constexpr int16_t SOLPRIM_PALETTE_ID = 25;
inline constexpr int16_t SOLPROF_PALETTE_ID = 26;
inline constexpr int16_t SOLFEAT_PALETTE_ID = 27;
inline constexpr int16_t SOLMISC_PALETTE_ID = 28;
inline constexpr int16_t SOLLOCAL_PALETTE_ID = 29;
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
// The items of "SolProf:".
enum SolProfItem : int16_t {
    SOLPROF_LATHE = 0,
    SOLPROF_EXTRUDE = 1,
    SOLPROF_SWEEP = 2,
    SOLPROF_SWEEP_2_RAIL = 3,
    SOLPROF_CUTOUT = 4,
    SOLPROF_ADD = 5,
    SOLPROF_SKINNED = 6,
    SOLPROF_PIPE = 7,
    SOLPROF_COUNT = 8,
};
// The items of "SolFeat:".
enum SolFeatItem : int16_t {
    SOLFEAT_BLEND = 0,
    SOLFEAT_CHAMFER = 1,
    SOLFEAT_HOLE = 2,
    SOLFEAT_BOSS = 3,
    SOLFEAT_SHELL = 4,
    SOLFEAT_BEND = 5,
    SOLFEAT_TWIST = 6,
    SOLFEAT_COUNT = 7,
};
// The items of "SolMisc:" (the Utils group).
enum SolMiscItem : int16_t {
    SOLMISC_UNION = 0,
    SOLMISC_SUBTRACT = 1,
    SOLMISC_INTERSECT = 2,
    SOLMISC_TRIM = 3,
    SOLMISC_SPLIT = 4,
    SOLMISC_STITCH = 5,
    SOLMISC_THICKEN = 6,
    SOLMISC_LOFT = 7,
    SOLMISC_RIB = 8,
    SOLMISC_LIP = 9,
    SOLMISC_COUNT = 10,
};
// The items of "SolLocal:" (the Face Opts group).
enum SolLocalItem : int16_t {
    SOLLOCAL_DRAFT = 0,
    SOLLOCAL_MATCH = 1,
    SOLLOCAL_MOVE = 2,
    SOLLOCAL_OFFSET = 3,
    SOLLOCAL_REMOVE = 4,
    SOLLOCAL_REPLACE = 5,
    SOLLOCAL_PARTING_LINE = 6,
    SOLLOCAL_DEFORM = 7,
    SOLLOCAL_STRETCH = 8,
    SOLLOCAL_COUNT = 9,
};
// The prompt of a group loop without a tool for the chosen item.
inline constexpr uint32_t SOLIDS_TEXT_NO_ITEM = 1583;

// What runs a sub-palette item: the tool runs its own input loop until the
// user leaves it, then returns.
using SolGroupTool = void (*)();
// Registers (null removes) the tool of an item of a group's sub-palette;
// a group or item outside its palette is ignored.
void soltool_SetGroupTool(int16_t group, int16_t item, SolGroupTool tool);
// The registered tool; null when none.
SolGroupTool soltool_GroupTool(int16_t group, int16_t item);
// The number of items of a group's sub-palette (0 for no group).
int16_t soltool_GroupItemCount(int16_t group);

// Builds "Solids:" below the surfaces palette, then the five sub-palettes
// under its items in order; true when all six are open. Meant once, at the
// palette step of start-up.
bool soltool_BuildPalettes();
// The step soltool_BuildPalettes runs last, once all six palettes are open
// (the feature tools' metric defaults, installed by the program); null: none.
using SolPalettesBuiltStep = void (*)();
void soltool_SetPalettesBuiltStep(SolPalettesBuiltStep step);
PopUpClass* soltool_SolidsPalette();
// The sub-palette of a group item; null when it is not open.
PopUpClass* soltool_GroupPalette(int16_t group);
PopUpClass* soltool_PrimitivesPalette();

// The group loops: each runs the tool of the item selected in its
// sub-palette once (or waits for a click without one). Primitives, Features,
// Utils and Face Opts clear the selection first; Profiles clears it only for
// Cutout, Add, Skinned Solid and Pipe, so the lathe, extrude and sweeps start
// with what the user selected.
void soltool_RunPrimitives();
void soltool_RunProfiles();
void soltool_RunFeatures();
void soltool_RunUtils();
void soltool_RunFaceOpts();
// The group loop of a group item (the shell's tool-130 entry for that item).
void soltool_RunGroup(int16_t group);
