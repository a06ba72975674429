// The constraint palette's "Sketch Mode" item: a new sketch in the plane of
// the selected curves, on a picked face of a solid or kernel surface, on a
// picked plane surface or on the active work plane; the selected sketch
// (or the sketch of a selected entity) opened instead when there is one.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// String ids of the tool's refusals and prompts.
inline constexpr uint32_t SKETCH_STR_NOTHING_TO_START = 6140;
inline constexpr uint32_t SKETCH_STR_NOT_COPLANAR = 6141;
inline constexpr uint32_t SKETCH_STR_DRAWING_VIEW = 6142;
inline constexpr uint32_t SKETCH_STR_PICK_FROM_TOOL = 6145;
inline constexpr uint32_t SKETCH_STR_PICK = 6146;

// The palette item: the Offset tool's default set once per run from the
// document's unit, then sketch_Start.
void sketch_ToolStart();
// 0.25 in, or 10 mm on a millimetre or centimetre document (in inches).
void sketch_InitOffsetDefault();
// The Offset tool's default distance (inches).
double sketch_OffsetToolDefault();
// Sets it (the last distance typed into the Offset tool's field).
void sketch_SetOffsetToolDefault(double value);
// Starts a new sketch or opens the selected one; nothing while sketch mode is on.
void sketch_Start();
// From the selected entities: 1 when a sketch was opened or created.
int16_t sketch_FromSelection();
// From a list of entities: the sketch one of them is or belongs to opened,
// else a new sketch in the plane of their curves that adopts them. 0 when
// the curves give no plane or (more than one) do not lie in one plane (a
// message, nothing changed).
int16_t sketch_FromList(const kelList& list);
// The picking path: a face, a surface, curves, or (nothing picked) the work plane.
void sketch_PickPlane(bool fromTool);
// A sketch on the picked face (solid, kernel surface) or plane surface; 1 when made.
int16_t sketch_OnPickedBody(EntData* entity, int32_t faceId, const Pt3D& pickPoint);
// The normal of the plane of the listed curves; 0 when they give none.
int16_t sketch_SelectionNormal(const kelList& list, Pt3D* normal);
// The point at parameter 0 of the list's last curve ((0, 0, 0) without curves).
Pt3D sketch_SelectionPoint(const kelList& list);
// The plane offset typed on the data-entry bar ("%lf"; text that does not parse gives 0).
void sketch_ParseOffset(const std::string& text);
// The plane offset on the data-entry bar while the plane is picked: one
// length field showing the state's offset, which each commit sets.
void sketch_ShowOffsetField();
// The bar's callback for that field: its first text through sketch_ParseOffset.
int16_t sketch_OffsetFieldTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t changedField,
                                int16_t live);
