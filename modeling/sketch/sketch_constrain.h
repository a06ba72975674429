// Making constraint entities between sketch geometry: each creator builds one
// DCMClass of one kind, fills the fields that tell the driver which geometry
// and which point of it is meant, appends it to the model, links it below its
// geometries in order, updates it, records it as new in the open undo command
// and draws it. Nothing here solves; the caller re-solves after its change.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class DCMClass;

// The fitting tolerance of tangents, perpendiculars and the coincidence rules.
inline constexpr double CONSTR_FIT_TOLERANCE = 0.005;

// out = a + b componentwise; out is also answered.
Pt3D* Pt3D_Add(Pt3D* out, const Pt3D& a, const Pt3D& b);

// Whether a touches b: an end of a (the one nearer `hint` when given) lies
// closer than tol to b, else an end of b lies closer than tol to a. *t is the
// parameter on a of the touch and *point the touch point on a.
bool constr_TouchPoint(EntData* a, EntData* b, const Pt3D* hint, double* t, Pt3D* point, double tol);

// 1 when no live constraint of the kind (dcmkind::any: every kind) joins the
// two entities (second null: when the first has none of the kind), else 0.
int16_t constr_NoneOfKind(EntData* first, EntData* second, int16_t kind);

// Help parameters and point selectors of the constraint from where its two
// geometries meet (see the .cpp); 0 when a geometry's category is refused.
int16_t constr_FitParameters(DCMClass* c, EntData* g1, EntData* g2, const Pt3D* p1, const Pt3D* p2,
                             double tol);

// Kind 20, fitted with the points (or none) and tolerance.
DCMClass* constr_AddCoincident(EntData* g1, EntData* g2, const Pt3D* p1, const Pt3D* p2, double tol);
// Kind 20 at the points the user gave on each geometry; null (nothing made)
// for a refused category or a stale edge id. Drawn, not selected.
DCMClass* constr_AddCoincidentAt(EntData* g1, EntData* g2, const Pt3D& p1, const Pt3D& p2,
                                 const double* help1, const double* help2, int32_t edge1, int32_t edge2);
// Kind 42 (horizontal) or 43 (vertical) between two points, as the above
// but without surfaces.
DCMClass* constr_AddPointPair(int16_t kind, EntData* g1, EntData* g2, const Pt3D& p1, const Pt3D& p2,
                              const double* help1, const double* help2, int32_t edge1, int32_t edge2);
DCMClass* constr_AddTangent(EntData* g1, EntData* g2, int32_t edge1, int32_t edge2);
DCMClass* constr_AddConcentric(EntData* g1, EntData* g2, int32_t edge1, int32_t edge2);
// Kind 22 between two lines, else kind 34.
DCMClass* constr_AddPerpendicular(EntData* g1, EntData* g2, int32_t edge1, int32_t edge2);
// Kind 28 (29) on the line unless it has a live one; the reference point is
// the active work plane's X (Y) axis. Null when nothing was made.
DCMClass* constr_AddHorizontal(EntData* line);
DCMClass* constr_AddVertical(EntData* line);
// Kind 30 linked axis, first, second; appended and updated but neither
// recorded for undo nor drawn (the caller does both).
DCMClass* constr_AddSymmetric(EntData* axis, EntData* first, EntData* second, int32_t axisEdge,
                              int32_t secondEdge);

// The tail of the common sequence for an object the caller built with its
// fields: appended, linked below the geometries in order, updated; then,
// with record, recorded as new and, when visible, drawn (selected with select).
void constr_Commit(DCMClass* c, EntData* const* geometries, int count, bool record, bool select);
