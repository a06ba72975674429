// Spline edges of curves: two curves joined into one kernel-held B-spline, the join
// of two B-spline edges with its superfluous knots taken out, the smoothness of an
// edge at its knots, and arc-length copies of curves.
//
// Curves get their kernel edges on demand (curve_edges.h). The joins and checks report
// nothing: the curve join of the curve utilities falls back to a fit when they
// answer 0. The curve split, the B-spline edge from control data and the transform
// of a curve's control points are in curve_edges.h and freeform.h.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"

class CurveClass;
class EntData;
class kelList;

// Ends of two edges closer than this meet for a join.
inline constexpr double GEI_JOIN_TOLERANCE = 1e-4;
// Knots of a joined edge whose removal keeps it within this of itself are taken out.
inline constexpr double GEI_JOIN_KNOT_TOLERANCE = 0.001;
// The tolerance of the arc-length form the arc-length check measures.
inline constexpr double GEI_ARC_LENGTH_CHECK_TOLERANCE = 0.001;

// One B-spline edge running along the first edge and then along the second (the
// two turned where that makes their ends meet within GEI_JOIN_TOLERANCE), its
// knots cleaned at GEI_JOIN_KNOT_TOLERANCE. 1 with *out the new edge; 0 and *out
// empty when either is missing or they do not meet.
int16_t GEI_JoinSplineEdges(const KernelObject& first, const KernelObject& second, KernelObject* out);

// The kernel edges of exactly two listed curves joined (GEI_JoinSplineEdges) and
// given to `target` (ids numbered afresh), which is then updated. With
// `smoothCheck` set a join with a tangent break (GEI_EdgeIsSmooth) is refused. 1 on
// success; 0 with the target untouched.
int16_t GEI_JoinCurvesToSpline(kelList* curves, CurveClass* target, int16_t smoothCheck);

// 1 when the edge has no tangent break at any interior knot (curvature jumps are
// allowed), 0 when it has one or cannot be checked.
int16_t GEI_EdgeIsSmooth(const KernelObject& edge);

// A new program curve of a fresh edge of the curve re-parameterised by arc length
// within the tolerance (conversion mode 3, display mode 2). 1 with *out set; 0 and
// *out null when the curve has no edge or the kernel cannot make the form.
int16_t GEI_ArcLengthCurve(EntData* curve, double tolerance, EntData** out);

// How far an edge strays from an arc-length parameterisation: the ratio of the
// largest to the smallest speed |C'| over 33 samples of its range, less 1 (0 for an
// arc-length edge); -1 when it cannot be measured (a speed of 0).
double GEI_ArcLengthMetric(const KernelObject& edge);

// The first edge of the entity's body whose metric is at least 1 is re-parameterised
// by arc length at GEI_ARC_LENGTH_CHECK_TOLERANCE and measured again; when that form
// still measures above 1 the platform beeps. The entity's body is not changed. 1
// when such an edge was found; 0 otherwise or without a body.
int16_t GEI_CheckArcLengthParam(EntData* entity);
