// Automatic constraints: new geometry drawn in sketch mode joins the open
// sketch and receives the constraints its position implies (a line from an
// arc's end coincident there, a level line horizontal, a circle on another's
// centre concentric); the same rules run on a picked set for the Auto tool;
// and offsets, fillets, trims and mirrors keep the sketch's constraints in
// step. The objects are made by the creators of sketch_constrain.h.
//
// The rules for new geometry and the offset and fillet upkeep run only while
// sketch mode is on (globals->SketchMode, the automatic-constraints switch)
// and a drawing palette loop runs (globals->InPaletteLoop).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class DCMClass;
class kelList;

// Rule tolerances ("within" is strict).
inline constexpr double AUTOCON_THROUGH = 0.001;
inline constexpr double AUTOCON_LAST_TOUCH = 0.01;
inline constexpr double AUTOCON_TOUCH = 0.005;
inline constexpr double AUTOCON_ON_POINT = 0.0001;
inline constexpr double AUTOCON_SAME_CENTRE = 0.001;
inline constexpr double AUTOCON_SAME_RADIUS = 0.001;
inline constexpr double AUTOCON_TANGENT_COS = 0.9659;
inline constexpr double AUTOCON_AXIS_COS = 0.9999999;
inline constexpr double AUTOCON_PERPENDICULAR_COS = 0.00001;

// Whether both the switch and the palette flag are set.
bool autocon_Enabled();

// Every entity whose creation is recorded for undo: onto the sketch layer of
// its kind, a member of the open sketch, and through the rules.
void sketch_AttachNewEntity(EntData* entity);
// 1 when the entity is a member of the open sketch afterwards.
int16_t sketch_AddMember(EntData* entity);
// The rules for one new entity.
void autocon_ForEntity(EntData* entity);

int16_t autocon_Coincident(EntData* n);
int16_t autocon_SplinePoints(EntData* n);
int16_t autocon_ArcPoints(EntData* n);
int16_t autocon_LinePoints(EntData* n);
void autocon_Horizontal(EntData* n);
void autocon_Vertical(EntData* n);
void autocon_Perpendicular(EntData* n);
void autocon_Tangent(EntData* n);
void autocon_Concentric(EntData* n);
void autocon_LineEndAtCentre(EntData* n);
EntData* constr_FindCurveThrough(EntData* n, const Pt3D& point, Pt3D* closest, double* t);
int16_t constr_TangentsAgree(EntData* a, EntData* b, const Pt3D& point);
int16_t constr_SameCentre(EntData* a, EntData* b);

// The rules for a set. Tolerance -1 asks for the Auto tolerance (0.01 of the
// diagonal of the set's box). With record, CoincidentAmong opens its own
// command (string 4868) and ends with the sketch's re-solve; TangentAmong and
// ConcentricAmong record the entries' data into the caller's command.
// edgeIds, when given, holds one edge id per entry.
double autocon_SetTolerance(const kelList& list);
void constr_CoincidentAmong(const kelList& list, bool record, double tolerance);
void constr_TangentAmong(const kelList& list, bool record, const std::vector<int32_t>* edgeIds = nullptr);
void constr_ConcentricAmong(const kelList& list, bool record);
void constr_AxisRulesAmong(const kelList& list);
void constr_EqualRadiusAmong(const kelList& list);

// Upkeep. autocon_Offset: a distance constraint between the source (a curve,
// or a solid with its edge id) and the curve made from it, or the existing
// one updated; distance 0 is measured. Recorded in the open command.
DCMClass* autocon_Offset(EntData* source, int32_t edgeId, EntData* made, double distance);
// After a fillet arc was made: the neighbours' coincidences replaced with
// undo, coincidences inferred again and tangents made. The sketch axes are
// left as they are and are no neighbours.
void autocon_AfterFillet(EntData* arc, int16_t cornerMode);
void autocon_FindTouching(EntData* entity, EntData** first, EntData** last);
void constr_DeleteAllOf(EntData* entity, bool withUndo);
void autocon_RefitCoincidences(EntData* entity);
int16_t autocon_RefitCoincidence(DCMClass* c);
// After a mirror made copies (same order as the originals): a fixed centre
// line as axis and a symmetric constraint per curve pair, all recorded.
void autocon_Mirror(const Pt3D& point, const Pt3D& normal, const kelList& originals, const kelList& copies);
EntData* autocon_SymmetryAxis(const Pt3D& point, const Pt3D& normal);
// The dash pattern a symmetry axis takes (the centre-line pattern of the
// pattern table); none installed: the axis keeps its pen's pattern.
void autocon_SetCentreLinePattern(int16_t (*pattern)());
