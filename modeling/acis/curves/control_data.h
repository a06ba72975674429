// The B-spline control data of a curve's kernel edge, as the program's NURBS record
// (GEI_EdgeToSplineArray) or as three lists (GEI_EdgeToSplineLists).
//
// Both take the edge the curve stands for (GEI_GetCurveEdge), the B-spline it lies
// on (any other curve is converted to one first), in model space and in the curve's
// own direction, and read degree, rational flag, control points, weights and knots.
// The edge range is always the range on the curve: an edge that runs against its
// curve gives the curve's range, and the data is not reversed. Knots follow the
// records' convention (nurbdata.h: n + degree - 1 of them).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/geometry/geom.h"

class EntData;
class NurbDataClass;
class kelList;

// Two ends of an edge closer than this close it.
inline constexpr double GEI_CLOSED_EDGE_TOLERANCE = 1e-5;

// The part of the B-spline from t0 to t1, as a new record in *out (the given one is
// not changed). The whole B-spline comes back when its range is (t0, t1), when the
// edge is closed (its curve's points at t0 and t1 within GEI_CLOSED_EDGE_TOLERANCE;
// no edge skips this test), or when its range is (t0, t1) negated within 1e-6. False
// when the range does not lie within the B-spline's.
bool GEI_TrimSplineToRange(const KernelObject& edge, const tvk::geom::BSplineRecord& spline, double t0,
                           double t1, tvk::geom::BSplineRecord* out);

// The B-spline the edge lies on, whole or cut to the edge range, its knots in the
// records' convention and the edge range on it (an edge of another curve is
// converted first, and the converted edge's range is its own). False when it has none.
bool acis_SplineOfEdge(const tvk::geom::CurveEdge& edge, bool trim, tvk::geom::BSplineRecord* spline,
                       std::vector<double>* knots, double* first, double* last);

// Fills the record from the curve's edge: degree, rational flag, control points,
// weights (the kernel's for a rational spline, else 1.0 each), knots and the
// parameter range. With `trim` the B-spline is cut to the edge range first and the
// range is its smallest and largest knot; without, the range is the edge range. The
// busy indicator and the Escape interrupt are off meanwhile. 0, the record
// unchanged, when the curve has no edge.
int16_t GEI_EdgeToSplineArray(EntData* entity, NurbDataClass* record, int16_t trim);

// The same data cut to the edge range, as new lists the caller owns: control points
// (Pt3D by value), knots (doubles by value) and, for a rational spline only, weights
// (doubles by value; the weight output is left alone otherwise). 0 at once when any
// of the rational, control-point, weight or knot outputs is null, and when the curve
// has no edge.
int16_t GEI_EdgeToSplineLists(EntData* entity, int16_t* degree, int16_t* rational,
                              std::unique_ptr<kelList>* controlPoints, std::unique_ptr<kelList>* weights,
                              std::unique_ptr<kelList>* knots);
