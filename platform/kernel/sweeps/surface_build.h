// Sheets made by moving curves or faces: the offset of a sheet's faces, a wire swept
// straight along a vector, a wire revolved about an axis, and the tube of circular
// section along a path; and the test that a profile crosses the axis it would be
// revolved about.
//
// Every result is a new sheet whose faces carry no ids until it is given to an entity;
// its placement is model space whatever the input's (bodies carry no transform apart
// from their geometry).
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// Every face of the body moved along its normal by `distance` (negative: against it),
// joined again into one sheet; a distance of 0 gives a copy of the faces. Fails for a
// body without faces or faces that cannot be offset or joined by that distance.
OpResult offsetSheet(const Body& body, double distance);
// The same for one face of the body (by position).
OpResult offsetFace(const Body& body, int face, double distance);

// The wire body's edges swept straight along `vector` (direction and length) into a
// sheet. Fails for a zero vector or a body without edges.
OpResult extrudeWire(const Body& wire, const Point3& vector);

// The wire body's edges revolved by `angleRadians` about the axis through `axisPoint`
// along `axisDir` (a whole turn at 2 pi) into a sheet. Fails for a zero axis or angle.
OpResult revolveWire(const Body& wire, const Point3& axisPoint, const Point3& axisDir, double angleRadians);

// True when the wire body meets the line through a and b (extended by 2 beyond each
// end) anywhere but at the ends of its chain: revolving it would make a surface that
// passes through itself.
bool profileCrossesAxis(const Body& wire, const Point3& a, const Point3& b);

// The tube of `radius` about the path (a wire body of connected edges): a circle square
// to the path at its start, swept along it into a sheet. Fails for a radius that is not
// more than 0, or a path without edges.
OpResult tubeAlongPath(const Body& path, double radius);

// Whether the path (a wire body) is one edge whose tangent turns continuously all
// along it: the tube about it is then exactly the circles square to the path at each
// of its points. Cautious: a B-spline with a knot of full multiplicity answers false
// even where its two sides happen to meet smoothly; so does anything that cannot be
// asked.
bool isSmoothPath(const Body& path);

}  // namespace tvk
