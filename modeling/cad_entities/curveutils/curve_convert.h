// Conversions of curves: kernel-backed curves made NURBS-held, a curve simplified to
// the circle or line it is, neighbouring curves that run on smoothly joined into
// one, and the fairing of a B-spline's control points.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class kelList;

// Passes of curve_Fair at most.
inline constexpr int CURVE_FAIR_PASSES = 11;

// A kernel-backed curve becomes NURBS-held (subtype 20, def points its control
// points): 1; any other entity is left alone: 0.
int16_t curve_MakeNurbs(EntData* entity);
// curve_MakeNurbs on every entry; the number converted.
int curve_MakeNurbsList(kelList* list);
// A new circle or arc (recognised within the tolerance) or line (a straight curve)
// standing for the curve, with its attributes: 1 with *result set. A line is not
// simplified; the curve itself never changes.
int16_t curve_Simplify(EntData* curve, EntData** result, double tolerance);
// Joins neighbours of the list that run on smoothly (ends within 1e-4, unit
// tangents with a dot product above 0.999) until none do. `out` receives the
// survivors: the joined curves (new, the caller's) and the inputs not joined, in
// order; `consumed` (when given) the inputs that went into joined curves. Inputs
// are never deleted; intermediate joins made here are. 1.
int16_t curve_JoinTangentChains(kelList* in, kelList* out, kelList* consumed);
// The curve as a through-points B-spline within 0.001 of it (curve_ToBSpline
// without its line option): the simpler entity that writers and conversions
// use for kinds they cannot keep (conics). A new curve, the caller's, in no
// list; null for an entity that is not a curve or that cannot be fitted.
EntData* curve_ToSimplerEntity(EntData* curve);

// Fairs the control points of a control-points B-spline or a NURBS kernel curve:
// smoothing passes, each point moving at most maxMove in all, while the curve crosses
// its control polygon (CURVE_FAIR_PASSES at most); the curve is updated after every
// pass. 0 for other curves and for fewer than three control points.
int16_t curve_Fair(EntData* curve, double maxMove);
// One smoothing pass over n points (n >= 3; else 0), each limited to its allowance.
int16_t curve_FairPass(int n, Pt3D* points, double* moved, double maxMove);
// Moves a point towards the target within what is left of its allowance maxMove.
void curve_MoveLimited(Pt3D* point, const Pt3D& target, int index, double* moved, double maxMove);
// 1 when the curve crosses a segment of the polygon away from the segment's ends.
int16_t curve_CrossesControlPolygon(EntData* curve, int n, const Pt3D* points);
