// Contact between curves: whether two curves touch or cross, whether a list of
// profile curves has such a pair, whether one curve lies on another (duplicates)
// and which curve of a list made afresh stands for a given curve, and where two
// picked curves meet (end against end, or an end lying on the other curve).
//
// Pairs whose world boxes lie apart (by more than the contact tolerance) never
// touch and are never duplicates; the boxes come from the entities' extents,
// computed when missing, so the answers do not depend on any view.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// Boxes farther apart than this do not touch.
inline constexpr double CURVE_CONTACT_TOLERANCE = 1e-5;
// A sample of a duplicate lies on the other curve within this distance.
inline constexpr double CURVE_DUPLICATE_TOLERANCE = 1e-5;

// 1 when the curves touch or cross: their boxes meet and the kernel finds a's edge
// within its contact tolerance of b.
int16_t curve_Touches(EntData* a, EntData* b);
// 1 at the first pair of list curves (p before q in the scan, q != p) that touch;
// with `highlight` set q is drawn highlighted.
int16_t curve_ListHasCrossing(kelList* list, int16_t highlight);
// Draws the curve once with twice its pen weight (the weight is restored).
void curve_Highlight(EntData* curve);
// 1 when b lies on a: another entity of the same type and line pattern whose points
// at t = 0, 0.25, 0.5, 0.75 and 1 all lie on a.
int16_t curve_IsDuplicate(EntData* a, EntData* b);
// 1 when the entity is a duplicate of some list entry.
int16_t curve_ListHasDuplicate(kelList* list, EntData* entity);
// The list curve that stands for the given curve: for an edge id of 0 the first
// unmarked curve without an edge id that the curve duplicates; otherwise (or when
// none) the first unmarked list curve with the same edge id. Null when none.
// "Unmarked" reads the entity's mark word.
EntData* curve_FindMatch(EntData* curve, kelList* list);

// Where two curves meet: curve_EndToEnd, else curve_EndOnCurve. 1 with t (a
// parameter of c1 at or next to an end) and the point.
int16_t curve_MeetingPoint(EntData* c1, EntData* c2, const Pt3D* pick, double* t, Pt3D* point,
                           double tolerance);
// The ends of c1 against those of c2 (S1-S2, S1-E2, E1-S2, E1-E2), each a candidate
// when closer than the tolerance; the one nearest the pick point (without one, the
// closest pair; the earlier on ties) gives t (0 or 1) and c1's end. 1 when there is
// a candidate.
int16_t curve_EndToEnd(EntData* c1, EntData* c2, const Pt3D* pick, double* t, Pt3D* point, double tolerance);
// An end of an open c2 lying on c1 at one of c1's ends (t and the foot on c1), else
// an end of c1 lying on c2 (t names c1's end, the point is the foot on c2). 1 when found.
int16_t curve_EndOnCurve(EntData* c1, EntData* c2, double* t, Pt3D* point, double tolerance);
