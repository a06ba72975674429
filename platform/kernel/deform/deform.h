// Deforming bodies by maps of space: bends about an axis or onto a curve, twists and
// stretches.
//
// OpenCASCADE has no deformation of its own beyond affine maps, so the body is first
// turned into NURBS; then every surface's and curve's poles are sent through the map and
// the knots refined (spans halved) until, at samples over each face and edge, the mapped
// geometry lies within the tolerance of the mapped points. Parameters stay as they were,
// so the faces' boundary curves stay where they belong. Every face and edge continues in
// its image: ids carry over.
#pragma once

#include <functional>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// A map of model space onto itself.
using SpaceMap = std::function<Point3(const Point3&)>;

// The body deformed by the map within `tolerance`. Fails when the deformed geometry does
// not come within the tolerance after the refinements, or the result is not valid.
OpResult deformBody(const Body& body, const SpaceMap& map, double tolerance = 1e-4);

// How smoothly a deformation starts and ends: 0 a kink (the law linear), 1 tangent, 2 with
// equal curvature (the law's first or first and second derivatives zero at both ends).
double easedFraction(double t, int continuity);

// A twist about the axis from `start` to `end`: points on the plane through `start` square
// to the axis turn by `startRadians`, those through `end` by `endRadians`, those between by
// the eased law; beyond the ends the end angles hold.
SpaceMap twistMap(const Point3& start, const Point3& end, double startRadians, double endRadians,
                  int continuity);

// A stretch along the line from `first` to `second`: points before `first` move by
// `firstDistance`, points beyond `second` by `secondDistance`, those between by the eased
// law between the two, all along the line.
SpaceMap stretchMap(const Point3& first, const Point3& second, double firstDistance, double secondDistance,
                    int continuity);

// A bend: the material along the neutral axis from the root is wrapped round a circle of
// `radius` whose centre lies along `bendDirection`, through `angleRadians`; the part beyond
// the bent length (radius times angle) follows rigidly, the part behind the root stays.
// A centre bend bends the length centred on the root, both ends turning by half the angle.
// With a region point behind the root, the bent side is the one behind it.
struct BendParams {
    Point3 root;
    Point3 neutralAxis{1, 0, 0};
    Point3 bendDirection{0, 0, 1};
    double radius = 1.0;
    double angleRadians = 0.0;
    bool centreBend = false;
    bool hasRegionPoint = false;
    Point3 regionPoint;
};
// Fails (null map) for a zero radius or axes that are zero or parallel.
SpaceMap bendMap(const BendParams& params);

// The straight line from `start` to `end` laid onto the curve of `curve` (an edge or a wire
// body), from the curve's start, length for length; `up` (made square to the line) goes to
// the direction square to the curve that keeps it the same. Points beyond the curve's ends
// follow its end tangents. Fails (null map) for a degenerate line or curve.
SpaceMap bendToCurveMap(const Body& curve, const Point3& start, const Point3& end, const Point3& up);

}  // namespace tvk
