// Questions the curve utilities ask of curve edges beyond geom.h: where a curve
// crosses a plane, whether a curve touches another body, and two curves joined into
// one B-spline edge.
//
// Curves are prepared edges (geom.h); plane and body arguments are in model space.
// Nothing here changes its inputs; failures are answered as outcomes.
#pragma once

#include <vector>

#include "platform/kernel/geom.h"

namespace tvk::geom {

// The points where the curve (within its range) crosses or touches the plane through
// `point` with `normal`, in curve order; a stretch lying in the plane gives its two
// ends. Fails for a zero normal.
Outcome slicePlane(const CurveEdge& curve, const Point3& point, const Point3& normal,
                   std::vector<Point3>& out);

// Whether the curve comes within `tolerance` of the body (any of its faces, edges or
// vertices): `touches` is set when the nearest distance is at most the tolerance.
Outcome curveTouches(const CurveEdge& curve, const Body& other, double tolerance, bool& touches);

// One B-spline edge running along `a` and then along `b`: the two are taken in
// whichever directions make an end of `a` meet an end of `b` (within `tolerance`),
// `a` keeping its own direction where it can. With `check` set the joined edge must
// also pass the kernel's validity check. Fails when no ends meet.
OpResult joinCurves(const CurveEdge& a, const CurveEdge& b, double tolerance, bool check);

}  // namespace tvk::geom
