// The primitive solids: sphere, block, cylinder and cone, prism, pyramid, torus,
// ellipsoid and slab, built from the sizes the solid entities keep.
//
// Lengths are in model units, angles in degrees. Each maker checks its sizes and
// answers a failed outcome with a message for sizes it cannot build (zero or negative
// radii, fewer than three sides, a degenerate outline), never an exception. The new
// body carries no ids yet.
#pragma once

#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// A sphere of `radius` about `centre`: one face, no edges.
OpResult makeSphere(const Point3& centre, double radius);

// A cuboid of |sizeX| x |sizeY| x |sizeZ| along the frame's axes, centred on its origin.
OpResult makeBlock(const Frame& centre, double sizeX, double sizeY, double sizeZ);

// A cylinder or cone frustum from `base` to `top`: the base ellipse has the radius
// `radiusX` along `xDirection` (made square to the axis) and `radiusY` across it; the top
// is the base scaled by topRadius / radiusX (0: a pointed cone).
OpResult makeCylinderCone(const Point3& base, const Point3& top, double radiusX, double radiusY,
                          double topRadius, const Point3& xDirection);

// The most sides a prism or pyramid may have. The kernel sews a pyramid's sides one
// by one, and the cost grows much faster than their number (a pyramid of 30,000
// sides takes minutes and a gigabyte); the prism and pyramid tools take no more,
// and a solid's record asking for more is refused when it is read.
inline constexpr int kMaxPolygonSides = 1000;

// A prism of `sides` sides and height |height| along the frame's third axis, centred on
// the frame's origin; its base polygon has one corner on the x axis at `radiusX`, the
// corners lying on the ellipse of radii radiusX, radiusY. From 3 to kMaxPolygonSides sides.
OpResult makePrism(const Frame& centre, double height, double radiusX, double radiusY, int sides);

// A pyramid like the prism, whose top is the base scaled by topRadius / radiusX (0: an apex).
OpResult makePyramid(const Frame& centre, double height, double radiusX, double radiusY, double topRadius,
                     int sides);

// A torus about the frame's origin, its ring in the frame's x-y plane, of tube radius
// |minorRadius|, which must be below the ring radius (itself taken as it is).
OpResult makeTorus(const Frame& centre, double majorRadius, double minorRadius);

// An ellipsoid about the frame's origin with the radii along its three axes.
OpResult makeEllipsoid(const Frame& centre, double radiusX, double radiusY, double radiusZ);

// The planar face bounded by the closed polygon `outline` (a last point equal to the
// first is dropped), swept along `sweep` with a draft angle: positive angles let the
// section grow along the sweep, negative ones shrink it.
OpResult makeSlab(const std::vector<Point3>& outline, const Point3& sweep, double draftDegrees);

}  // namespace tvk
