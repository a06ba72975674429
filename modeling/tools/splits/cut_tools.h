// The Split, Trim Solid and Stitch tools of the Utils group ("SolMisc:"
// items 4, 3 and 5).
//
// Split cuts a solid into separate solids with a plane surface, a kernel
// surface or another solid: the pieces become solids of their own (subtype
// 204) under a hidden split holder (205), one undo command. Trim Solid cuts
// away the part of a solid on one side of a curve, group, surface or solid
// (a shave feature, 228); arrows on the cutting object show the side and a
// Control tap flips it, and after a trim a Control tap flips the side of that
// trim as its own command. Stitch joins surfaces, meshes and solids into one
// solid (223); when they do not close, the user may have the open edges
// shown as red curves.
//
// Each tool loops until the user leaves it. The Stitching Options dialog
// comes through StitchOptionsDialog, installed by the dialogs' subsystem.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// Subtypes.
inline constexpr uint8_t SPLIT_SUBTYPE_PIECE = 204;
inline constexpr uint8_t SPLIT_SUBTYPE_HOLDER = 205;
inline constexpr uint8_t SOLTRIM_SUBTYPE = 228;
inline constexpr uint8_t STITCH_SUBTYPE = 223;

// Texts of the Split tool.
inline constexpr uint32_t SPLIT_TEXT_UNDO = 1167;
inline constexpr uint32_t SPLIT_TEXT_PICK_SOLID = 1236;
inline constexpr uint32_t SPLIT_TEXT_PICK_CUTTER = 1237;
// Texts of the Trim Solid tool.
inline constexpr uint32_t SOLTRIM_TEXT_PICK_CUTTER = 4599;
inline constexpr uint32_t SOLTRIM_TEXT_PICK_CUTTER_AGAIN = 4600;
inline constexpr uint32_t SOLTRIM_TEXT_UNDO = 4601;
inline constexpr uint32_t SOLTRIM_TEXT_FLIP_UNDO = 4606;
inline constexpr uint32_t SOLTRIM_TEXT_TWO_POINTS = 4607;
inline constexpr uint32_t SOLTRIM_TEXT_DIRECTION = 4608;
inline constexpr uint32_t SOLTRIM_TEXT_PICK_SOLID = 4609;
// The popup list of the trim direction.
inline constexpr uint8_t SOLTRIM_DIRECTION_LIST = 29;
// Texts of the Stitch tool.
inline constexpr uint32_t STITCH_TEXT_PICK = 1263;
inline constexpr uint32_t STITCH_TEXT_UNDO = 1177;
inline constexpr uint32_t STITCH_TEXT_EDGES_UNDO = 3367;
inline constexpr uint32_t STITCH_TEXT_SHOW_EDGES = 4952;
inline constexpr uint32_t STITCH_TEXT_TITLE = 4953;
inline constexpr uint32_t STITCH_TEXT_EDGES_SHOWN = 4954;
inline constexpr uint32_t STITCH_TEXT_FAILED = 4955;
// The stitch tolerances are kept within this range.
inline constexpr double STITCH_TOLERANCE_MAX = 5.0;

// ---- Split ----
void soltool_RunSplit();
// Splits the solid by one cutter (the others null): pieces as new solids under
// a new hidden holder, all recorded in the open command. 1, or 0 with nothing
// changed when the kernel fails or leaves fewer than two pieces.
int16_t soltool_SplitSolid(EntData* solid, EntData* kernelSurface, EntData* planeSurface,
                           EntData* cuttingSolid);
// A new hidden split holder (mode 1), appended and recorded as new; null when
// the model refuses it.
SolidClass* soltool_NewSplitHolder();

// ---- Trim Solid ----
void soltool_RunTrim();
// The direction of choice 0 (the Z axis), 1 (the current view's viewing
// direction) or 2 (two points the user gives; the Z axis when the user leaves).
Pt3D soltool_TrimDirection(int16_t choice);
// The arrows of the side the trim keeps, on a curve or a group's chained
// curves along the direction; a kernel surface shows its side by being turned
// over (soltool_RemoveTrimArrows turns it back).
void soltool_ShowTrimArrows(EntData* cuttingObject, const Pt3D& direction);
// Takes the arrows down again; a kernel surface gets its side flag as saved
// and is turned back when it is still turned over.
void soltool_RemoveTrimArrows(EntData* cuttingObject, bool savedSideFlag);
// The Control handler of Trim Solid (on the release): flips the arrows of the
// cutting object, or the side of the trim just made (one command). Answers 1.
int16_t soltool_TrimControlKey(int16_t key);

// ---- Stitch ----
// The stitch options: two tolerances and three switches.
struct StitchOptions {
    double tolerance = 0.1;
    double secondTolerance = 0.1;
    int16_t optionA = 0;
    int16_t optionB = 1;
    int16_t optionC = 1;
};
// The Stitching Options dialog: shows the options and answers true when the
// user accepts, with the options as the user left them.
class StitchOptionsDialog {
  public:
    virtual ~StitchOptionsDialog() = default;
    virtual bool Run(StitchOptions* options) = 0;
};
// The installed dialog; the default answers Cancel. Null restores the default.
StitchOptionsDialog& soltool_StitchOptionsDialog();
void soltool_SetStitchOptionsDialog(StitchOptionsDialog* dialog);
bool soltool_StitchOptionsDialogInstalled();
// The options the next stitch takes (reset at every start of the tool).
StitchOptions& soltool_StitchOptions();

void soltool_RunStitch();
// Step 1: the first pick's attributes to the feature and every picked entity
// linked to it; step 2: every picked entity hidden in the open command.
void soltool_LinkStitchInputs(int16_t step, SolidClass* feature);
// The Control handler of Stitch (on the release): the options dialog. Answers 1.
int16_t soltool_StitchOptionsKey(int16_t key);
// A stitch that stayed open: asks whether to show the open edges (4952); the
// feature is discarded either way, the edges are added as red selected curves
// in one command on yes. Answers whether the selection is to be cleared.
bool soltool_OfferOpenEdges(SolidClass* feature);

// Forgets the tools' state between runs and takes their handlers down.
void soltool_ResetSplitTools();
