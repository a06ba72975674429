// Align and distribute: the nine commands of the Align menu (menu 182) and the
// Align tool, item 9 of the "XForm:" palette, which runs them with the method
// chosen on its data-entry bar.
//
// Items 1 to 6 line the selected entities up with one clicked point along the
// axes of the work plane (left, right, top and bottom edges, the centre along
// X or Y), item 7 moves each entity's box corner onto the work plane's snap
// grid, items 8 and 9 space the entities evenly along the plane's Y or X axis
// between the first and the last of the model list. Boxes are measured in
// work-plane coordinates, so in a turned work plane an entity's edges are its
// extremes along the plane's own axes. Each command that moves something is
// one undo command; entities with point marks stay where they are. Main
// thread only.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// The menu and its items.
inline constexpr int16_t XFORM_MENU_ALIGN = 182;
inline constexpr int16_t XFORM_ALIGN_LEFT = 1;
inline constexpr int16_t XFORM_ALIGN_RIGHT = 2;
inline constexpr int16_t XFORM_ALIGN_TOP = 3;
inline constexpr int16_t XFORM_ALIGN_BOTTOM = 4;
inline constexpr int16_t XFORM_ALIGN_CENTRE_X = 5;
inline constexpr int16_t XFORM_ALIGN_CENTRE_Y = 6;
inline constexpr int16_t XFORM_ALIGN_GRID = 7;
inline constexpr int16_t XFORM_DISTRIBUTE_Y = 8;
inline constexpr int16_t XFORM_DISTRIBUTE_X = 9;
inline constexpr int16_t XFORM_ALIGN_ITEMS = 9;
// String ids: nothing selected, the undo name, the point prompt, the menu's
// title, the prompts of items 1 to 8 (4225 on) and of item 9.
inline constexpr uint32_t XFORM_TEXT_ALIGN_NOTHING = 696;
inline constexpr uint32_t XFORM_TEXT_ALIGN_UNDO = 898;
inline constexpr uint32_t XFORM_TEXT_ALIGN_POINT = 903;
inline constexpr uint32_t XFORM_TEXT_ALIGN_MENU = 1839;
inline constexpr uint32_t XFORM_TEXT_ALIGN_FIRST_ITEM = 1840;
inline constexpr uint32_t XFORM_TEXT_ALIGN_FIRST_PROMPT = 4225;
inline constexpr uint32_t XFORM_TEXT_DISTRIBUTE_X_PROMPT = 4449;
// The Align tool's bar: field 0, a choice of option list 10, its label and help.
inline constexpr uint8_t XFORM_BAR_ALIGN_METHOD = 0;
inline constexpr uint8_t XFORM_LIST_ALIGN_METHOD = 10;
inline constexpr uint32_t XFORM_TEXT_ALIGN_LABEL = 364;
inline constexpr uint32_t XFORM_TEXT_ALIGN_HELP = 5173;

// The work plane's frame that align measures in: the active plane's effective
// origin and axes, the world's without an active plane.
struct XFormAlignFrame {
    Pt3D origin{0, 0, 0};
    Pt3D x{1, 0, 0};
    Pt3D y{0, 1, 0};
    Pt3D normal{0, 0, 1};
};
XFormAlignFrame xform_AlignFrame();

// The entity's world box: for texts what their extents give from an empty
// box, for all others their extents cache. False when it has none.
bool xform_EntityBox(EntData* entity, Pt3D* min, Pt3D* max);
// The entity's box in the frame's coordinates (x, y along the plane's axes,
// z along its normal): a curve measured from its own geometry, any other
// entity from the corners of its world box. False when it has no box.
bool xform_EntityPlaneBox(EntData* entity, const XFormAlignFrame& frame, Pt3D* min, Pt3D* max);
// The move of item 1 to 7 for a box given in the frame's coordinates and the
// clicked point (world): a translation; the identity for other items.
Matrix3D xform_AlignMatrix(int16_t item, const XFormAlignFrame& frame, const Pt3D& min, const Pt3D& max,
                           const Pt3D& point);
// The spacing of distribute item 8 (along Y) or 9 (along X): the distance
// between the box centres of the list's first and last entity along the axis,
// divided by the number of gaps.
double xform_DistributeStep(const kelList& entities, int16_t item, const XFormAlignFrame& frame);
// The move that puts the entity at the step from the previous one along the
// axis, on the side where it is; the identity when either has no box.
Matrix3D xform_DistributeMatrix(EntData* entity, EntData* previous, int16_t item, double step,
                                const XFormAlignFrame& frame);

// The status prompt of an item (status kind 1; nothing for other items), and
// the prompt for the reference point (kind 4).
void xform_AlignPrompt(int16_t item);
void xform_AlignPointPrompt();

// Item 1 to 7 applied to the selection (the shown entities that are selected
// or carry point marks, in model-list order) with the clicked point, as one
// undo command. False (with the message) when nothing is selected.
bool xform_AlignSelection(int16_t item, const Pt3D& point);
// Item 8 or 9 applied to the selection, as one undo command; false (with the
// message, nothing moved) for fewer than three entities.
bool xform_DistributeSelection(int16_t item);

// The command of an item: the prompt, a pick when nothing is selected, the
// reference point, then the work. 1 when distribute moved entities, else 0.
int16_t xform_AlignCommand(int16_t item);
// Distribute with its pick and point wait (item 8 or 9); 1 when it moved entities.
int16_t xform_Distribute(int16_t item);
// The method the Align tool runs: "AlignMethod" with its fraction cut off.
int16_t xform_AlignMethod();
// The Align tool (palette item 9).
void xform_AlignTool();
// The handler of menu 182 (app_SetMenuHandler): xform_AlignCommand (item).
void xform_AlignMenuCommand(int16_t menu, int16_t item);
