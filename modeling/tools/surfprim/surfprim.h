// The surface primitive tools: the "SurfPrim:" palette under the first item
// of the "Surfaces:" palette, and its sphere, block, cylinder and pyramid
// tools, which place ready-made surfaces from two picked points or from
// values typed on the data-entry bar.
//
// A primitive is made of ordinary entities: copies of curves, kernel
// surfaces linked to those curves (planar covers, skins, a revolution), and
// for the block, cylinder and pyramid one instance of each surface gathered
// in a group, so that the primitive moves as one object while its surfaces
// stay editable through their curves. The block, cylinder and pyramid take
// their curves from a temporary primitive solid that never joins the model;
// the curves are chosen by where they lie (the ends, the base polygon, the
// lateral edges), not by their place in the kernel's edge list.
//
// Everything one build adds is one undo command. A build that cannot be
// completed (no body for the temporary solid, a surface the kernel refuses)
// leaves the model and the undo history as they were.
//
// Typed values confirmed on the bar rebuild the primitive the tool made last:
// while the command that built it is still the most recent one it is undone
// and the new primitive replaces it (one undo step); once another command
// came between, the old primitive's entities are deleted inside the new
// primitive's command, so the user's later command is never undone.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class PopUpClass;

// ---- the palette ----
inline constexpr int16_t SURFPRIM_PALETTE_ID = 16;
inline constexpr int16_t SURFPRIM_PARENT_ID = 120;
inline constexpr int16_t SURFPRIM_PARENT_ITEM = 0;
enum SurfPrimItem : int16_t {
    SURFPRIM_PLANE,
    SURFPRIM_SPHERE,
    SURFPRIM_BLOCK,
    SURFPRIM_CYLINDER,
    SURFPRIM_PYRAMID,
    SURFPRIM_COUNT
};
inline constexpr uint32_t SURFPRIM_TEXT_TITLE = 5318;

// Texts: prompts, undo command names and entity names.
inline constexpr uint32_t SURFPRIM_TEXT_SPHERE_PROMPT = 1352;
inline constexpr uint32_t SURFPRIM_TEXT_BLOCK_PROMPT = 3354;
inline constexpr uint32_t SURFPRIM_TEXT_CYLINDER_PROMPT = 1094;
inline constexpr uint32_t SURFPRIM_TEXT_PYRAMID_PROMPT = 1131;
inline constexpr uint32_t SURFPRIM_TEXT_CYLINDER_UNDO = 3709;
inline constexpr uint32_t SURFPRIM_TEXT_CYLINDER_NAME = 3710;
inline constexpr uint32_t SURFPRIM_TEXT_BLOCK_UNDO = 3711;
inline constexpr uint32_t SURFPRIM_TEXT_BLOCK_NAME = 3712;
inline constexpr uint32_t SURFPRIM_TEXT_SPHERE_UNDO = 3713;
inline constexpr uint32_t SURFPRIM_TEXT_SPHERE_NAME = 3714;
inline constexpr uint32_t SURFPRIM_TEXT_PYRAMID_UNDO = 3715;
inline constexpr uint32_t SURFPRIM_TEXT_PYRAMID_NAME = 3716;
// The refusals of typed values and of a point input that ended early.
inline constexpr uint32_t SURFPRIM_TEXT_ZERO_DIAMETER = 6257;
inline constexpr uint32_t SURFPRIM_TEXT_ZERO_AXIS = 6258;
inline constexpr uint32_t SURFPRIM_TEXT_ZERO_SIZE = 6259;
inline constexpr uint32_t SURFPRIM_TEXT_FEW_SIDES = 6260;
inline constexpr uint32_t SURFPRIM_TEXT_ZERO_VECTOR = 6261;
inline constexpr uint32_t SURFPRIM_TEXT_TWO_POINTS = 6262;
inline constexpr uint32_t SURFPRIM_TEXT_NOT_BUILT = 6263;

// The group labels.
inline constexpr const char* SURFPRIM_CYLINDER_LABEL = "SurfCyl";
inline constexpr const char* SURFPRIM_BLOCK_LABEL = "SurfBlk";
inline constexpr const char* SURFPRIM_PYRAMID_LABEL = "SurfPyr";

// Surface kinds and the smallest size the tools take.
inline constexpr uint8_t SURFPRIM_REVOLVED = 12;
inline constexpr uint8_t SURFPRIM_SKIN = 13;
inline constexpr uint8_t SURFPRIM_COVER = 14;
inline constexpr double SURFPRIM_TINY = 1e-6;
inline constexpr int16_t SURFPRIM_MIN_SIDES = 3;
inline constexpr int16_t SURFPRIM_MAX_SIDES = 1000;

// The sizes the tools remember while the program runs (inches), never saved.
struct SurfPrimSizes {
    double Radius = 1.0;
    double Height = 1.0;
    double BlockWidth = 1.0;
    double BlockDepth = 1.0;
    int16_t PyramidSides = 6;
    bool CylinderFirstUse = true;
    bool BlockFirstUse = true;
    bool PyramidFirstUse = true;
};
SurfPrimSizes& surfprim_Sizes();
// Back to the built-in values of a program start (tests).
void surfprim_ResetSizes();

// Creates "SurfPrim:" under item 0 of the "Surfaces:" palette (which must be
// open): one column of five 30 x 24 buttons. False when it could not be made.
bool surfprim_BuildPalette();
PopUpClass* surfprim_Palette();
// The tool of the palette's selected item (nothing selected: the plain click
// wait); the selection is cleared first. Returns when the user leaves the tool.
void surfprim_RunTool();

// The first start of the block, cylinder or pyramid tool: in a millimetre or
// centimetre document its sizes become 10 mm or 1 cm; once per program run.
void surfprim_CylinderFirstUse();
void surfprim_BlockFirstUse();
void surfprim_PyramidFirstUse();

// The tools: each runs until the user leaves it.
void surfprim_SphereTool();
void surfprim_BlockTool();
void surfprim_CylinderTool();
void surfprim_PyramidTool();

// The data-entry bar callbacks: the field texts (inches, world coordinates),
// the kinds, the count and 0 when the user confirmed (anything else: values
// taken over only, which changes the remembered sizes and builds nothing).
int16_t surfprim_SphereEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t count, int16_t flag);
int16_t surfprim_BlockEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t count, int16_t flag);
int16_t surfprim_CylinderEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t count, int16_t flag);
int16_t surfprim_PyramidEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t count, int16_t flag);

// The builders. Each adds its primitive as one undo command and shows it on
// the bar; the answer is the entity attached to the bar (the sphere surface,
// or the group), null when nothing was made (model and history unchanged).
EntData* surfprim_MakeSphere(const Pt3D& centre, const Pt3D& point);
EntData* surfprim_MakeCylinder(const Pt3D& base, const Pt3D& top, double radius);
EntData* surfprim_MakeBlock(const Pt3D& base, const Pt3D& top, double width, double depth);
EntData* surfprim_MakePyramid(const Pt3D& base, const Pt3D& top);

// The entities the last build added, in the order it added them, and
// whether the last primitive is still the one the bar holds.
const std::vector<EntData*>& surfprim_LastMade();

// A side count as typed: refused below 3 (false), else truncated toward
// zero and kept within 3 .. 1000.
bool surfprim_SideCount(double typed, int16_t* sides);
