// Questions the curve utilities ask of curve edges beyond geom.h: where a curve
// crosses a plane or meets the faces of a body, whether a curve touches another
// body, two curves joined into one B-spline edge, knots that change nothing taken
// out again, and the places where a curve is not smooth.
//
// Curves are prepared edges (geom.h); plane and body arguments are in model space.
// Nothing here changes its inputs; failures are answered as outcomes.
#pragma once

#include <vector>

#include "platform/kernel/geometry/geom.h"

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

// The curve as one B-spline edge over its range with every interior knot lowered
// (taken out, where it can) as far as the curve stays within `tolerance` of itself.
OpResult removeExtraKnots(const CurveEdge& curve, double tolerance);

// A place at an interior knot of a curve's B-spline form where the curve is less
// smooth than its degree makes it elsewhere.
enum class Irregularity : int {
    tangentBreak = 0,   // the tangent direction jumps (a corner)
    curvatureJump = 1,  // the tangent is continuous, the curvature jumps
};
struct CurveIrregularity {
    double parameter = 0.0;  // the curve parameter of the knot
    Irregularity kind = Irregularity::tangentBreak;
};
// The irregularities of the curve, in parameter order: a knot of multiplicity at least
// the degree is tested for a tangent break (directions more than 1e-6 radians apart),
// one of multiplicity at least the degree less 1 for a curvature jump (curvature
// vectors farther apart than 1e-6 of their size, at least 1e-6). Curves without
// interior knots (lines, circles) have none.
Outcome curveIrregularities(const CurveEdge& curve, std::vector<CurveIrregularity>& out);

// Whether the curve (sampled along its range) lies in one plane, a straight curve
// included; within 1e-7 of its size.
bool curveLiesInPlane(const CurveEdge& curve);

// The points where the curve (within its range) meets the faces of the body, in the
// kernel's order of intersections; a point where the curve meets two faces (on an
// edge of the body) is met by both. Fails for a body without faces.
Outcome curveFacePoints(const CurveEdge& curve, const Body& body, std::vector<Point3>& out);

}  // namespace tvk::geom
