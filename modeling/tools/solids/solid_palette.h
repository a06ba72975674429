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
// The group items of "Solids:", then the items of each group's sub-palette.
// Every list is in palette order (an enumerator is its palette row) and ends
// with its count.
enum SolidsGroupItem : int16_t {
    SOLIDS_ITEM_PRIMITIVES,
    SOLIDS_ITEM_PROFILES,
    SOLIDS_ITEM_FEATURES,
    SOLIDS_ITEM_UTILS,
    SOLIDS_ITEM_FACE_OPTS,
    SOLIDS_ITEM_COUNT
};
// "SolPrim:"
enum SolPrimItem : int16_t {
    SOLPRIM_SPHERE,
    SOLPRIM_SLAB,
    SOLPRIM_BLOCK,
    SOLPRIM_CYLINDER,
    SOLPRIM_CONE,
    SOLPRIM_TORUS,
    SOLPRIM_PRISM,
    SOLPRIM_PYRAMID,
    SOLPRIM_ELLIPSOID,
    SOLPRIM_COUNT
};
// "SolProf:"
enum SolProfItem : int16_t {
    SOLPROF_LATHE,
    SOLPROF_EXTRUDE,
    SOLPROF_SWEEP,
    SOLPROF_SWEEP_2_RAIL,
    SOLPROF_CUTOUT,
    SOLPROF_ADD,
    SOLPROF_SKINNED,
    SOLPROF_PIPE,
    SOLPROF_COUNT
};
// "SolFeat:"
enum SolFeatItem : int16_t {
    SOLFEAT_BLEND,
    SOLFEAT_CHAMFER,
    SOLFEAT_HOLE,
    SOLFEAT_BOSS,
    SOLFEAT_SHELL,
    SOLFEAT_BEND,
    SOLFEAT_TWIST,
    SOLFEAT_COUNT
};
// "SolMisc:", the Utils group
enum SolMiscItem : int16_t {
    SOLMISC_UNION,
    SOLMISC_SUBTRACT,
    SOLMISC_INTERSECT,
    SOLMISC_TRIM,
    SOLMISC_SPLIT,
    SOLMISC_STITCH,
    SOLMISC_THICKEN,
    SOLMISC_LOFT,
    SOLMISC_RIB,
    SOLMISC_LIP,
    SOLMISC_COUNT
};
// "SolLocal:", the Face Opts group
enum SolLocalItem : int16_t {
    SOLLOCAL_DRAFT,
    SOLLOCAL_MATCH,
    SOLLOCAL_MOVE,
    SOLLOCAL_OFFSET,
    SOLLOCAL_REMOVE,
    SOLLOCAL_REPLACE,
    SOLLOCAL_PARTING_LINE,
    SOLLOCAL_DEFORM,
    SOLLOCAL_STRETCH,
    SOLLOCAL_COUNT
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

// The group loops of the five group items (the shell's tool-130 entries): each
// runs the tool of the item selected in its group's sub-palette once (or waits
// for a click without one). Primitives, Features, Utils and Face Opts clear
// the selection first; Profiles clears it only for Cutout, Add, Skinned Solid
// and Pipe, so the lathe, extrude and sweeps start with what the user
// selected. Features also forgets the feature being edited.
void soltool_RunPrimitives();
void soltool_RunProfiles();
void soltool_RunFeatures();
void soltool_RunUtils();
void soltool_RunFaceOpts();
// The group loop of a group item, in palette order; null for no group.
SolGroupTool soltool_GroupLoop(int16_t group);
