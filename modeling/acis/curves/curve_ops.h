// Kernel answers the curve utilities ask of curve entities: where a curve crosses a
// plane and whether a curve touches another entity (two curves joined into one
// kernel curve: GEI_JoinCurvesToSpline, spline_edges.h).
//
// Curves get their kernel edges on demand (curve_edges.h); a curve without one answers
// as a kernel failure (0, no points). Nothing here reports to the user.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class kelList;

// The default capacity of a plane slice.
inline constexpr int GEI_SLICE_CAPACITY = 10;
// Within this distance a curve touches another entity.
inline constexpr double GEI_CONTACT_TOLERANCE = 1e-6;

// The points where the curve crosses the plane through `point` with `normal`. The
// capacity is |*count| when *count is negative on entry, else GEI_SLICE_CAPACITY; at
// most capacity - 1 points are stored (out has room for them). On return *count is
// the number stored; 1 when it is positive.
int16_t GEI_SlicePointsByPlane(EntData* curve, const Pt3D& point, const Pt3D& normal, Pt3D* out,
                               int16_t* count);

// The edge-to-entity contact query: 1 when the first curve's kernel edge comes within
// GEI_CONTACT_TOLERANCE of the second entity's kernel object (a curve's edge is made
// when it has none); 0 when it does not or when either has no kernel object.
int16_t GEI_CurveTouches(EntData* curve, EntData* other);
