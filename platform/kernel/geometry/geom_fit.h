// Free-form curve and surface bodies: cubic interpolation through points, curves
// and sheets fitted to sampled functions (law curves and surfaces), helices and
// spirals, and the space curve where two swept curves meet.
//
// Every result is a new body; inputs never change. This header carries no
// OpenCASCADE types.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/ops.h"
#include "platform/kernel/geometry/geom.h"

namespace tvk::geom {

// A wire of one cubic B-spline edge through the points, in order, parameterised
// by chord length. An end direction, when given, fixes the tangent there (its
// length does not matter). Fails for fewer than two points, for consecutive
// points closer than the tolerance, or when the kernel cannot interpolate them.
OpResult interpolateCubic(std::span<const Point3> points, const Point3* startDirection,
                          const Point3* endDirection, double tolerance);
// A function of one parameter: false when it cannot be evaluated there.
using CurveFunction = std::function<bool(double t, Point3* point)>;
// A wire of one B-spline edge that follows the function over [t0, t1] within the
// tolerance: the function is sampled at equal steps (starting from `samples`
// points) and interpolated at its own parameters, and the steps are halved until
// every point halfway between two samples lies within the tolerance of the
// edge's point there. Fails when the function fails somewhere, when the range is
// empty, or when 16385 samples are not enough.
OpResult fitCurveFunction(const CurveFunction& f, double t0, double t1, double tolerance, int samples = 17);

// A function of two parameters.
using SurfaceFunction = std::function<bool(double u, double v, Point3* point)>;
// A sheet body of one face on a B-spline surface that follows the function over
// [u0, u1] x [v0, v1] within the tolerance (a grid of samples refined until the
// points halfway between them lie within the tolerance of the surface). Fails as
// fitCurveFunction does, or after a grid of 257 x 257.
OpResult fitSurfaceFunction(const SurfaceFunction& f, double u0, double u1, double v0, double v1,
                            double tolerance);

// A sheet body of one face on a B-spline surface through a grid of countU x countV
// points (u-major: point (i, j) at i * countV + j): approximated within the
// tolerance when it is above 0, else interpolated. Fails for fewer than 2 points
// along either way, a grid of the wrong size or a point that is not finite.
OpResult fitSurfacePoints(int countU, int countV, std::span<const Point3> grid, double tolerance);

// A helix, a flat spiral or a tapered spring about the axis from axisStart to
// axisEnd, starting at startPoint (on the start circle of the given diameter):
// - height > 0, taper 0: a helix rising by `pitch` per turn for `height`;
// - height 0: a flat spiral in the plane of the start circle, winding inwards
//   by `pitch` per turn from the start circle to the axis;
// - height > 0, taper != 0: a spring whose radius shrinks by tan(taper) per unit
//   of height (a negative taper widens it).
// Turns run counterclockwise about the axis when rightHanded is set. Fails for a
// pitch or diameter not above 0, an axis shorter than 1e-9 (any height), a start
// point on the axis, or a spring whose radius would reach 0 before its end.
struct HelixRecord {
    Point3 axisStart;
    Point3 axisEnd;
    Point3 startPoint;
    double pitch = 1.0;
    double diameter = 1.0;
    double taperDegrees = 0.0;
    double height = 0.0;
    bool rightHanded = true;
};
OpResult makeHelix(const HelixRecord& record);

// The display points of a B-spline edge within the request's chord height and
// a turn of at most 0.35 radians between neighbouring chords: its Bezier pieces
// are halved until their control points lie that close to the chord. More points
// than the budget retry at twice the chord height (three times at most), then
// the budget is sampled at equal parameter steps. Edges of other curves, a
// part of a B-spline, and requests for equal arc lengths go to CurveEdge::facet.
bool facetByFlattening(const CurveEdge& edge, const FacetRequest& request, std::vector<Point3>& out);

// Where two curves meet when each is swept along its own direction: the section
// edges of the two swept sheets, in one body (empty of edges when the sweeps do
// not meet). Fails for a direction of zero length, a curve without edges or a
// section the kernel cannot make.
OpResult spaceCurve(const Body& first, const Point3& firstDirection, const Body& second,
                    const Point3& secondDirection);

}  // namespace tvk::geom
