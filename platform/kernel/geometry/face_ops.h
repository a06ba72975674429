// Face questions and planar regions for the curve utilities: surface derivatives,
// iso-parameter curves and plane sections of a body's faces, planar faces covering
// closed wires (with holes), how two planar faces lie to each other, a face cut out
// of a surface by a closed wire on it, and holes subtracted from a planar face.
//
// Faces are named by position in the body's face list; wires are bodies of edges.
// Inputs never change; new shapes come back as new bodies.
#pragma once

#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The point of the face's surface at (u, v) and its first derivatives along u and v.
Outcome faceDerivatives(const Body& body, int face, double u, double v, Point3& point, Point3& du,
                        Point3& dv);

// The curve of constant u (constantU) or constant v on the face, at the fraction of the
// face's parameter range, cut to the pieces lying on the face: a body of their edges.
// Fails when the iso line misses the face.
OpResult faceIsoCurve(const Body& body, int face, bool constantU, double fraction);

// How a point lies to the faces of a body: on one of them (inside its bounds or
// on them, within the tolerance of its surface), or off every face.
enum class PointFaceRelation : int {
    onFace = 0,
    offFace = 2,
};
PointFaceRelation pointFaceRelation(const Body& body, const Point3& point, double tolerance);

// The section of the body by the plane through `point` with `normal`: a body of the
// section edges. Fails when the plane misses the body.
OpResult planarSection(const Body& body, const Point3& point, const Point3& normal);

// How planar face b lies to planar face a (the first face of each body).
enum class PlanarRelation : int {
    notCoplanar = -1,  // not planar, or in different planes
    apart = 0,         // no common point
    overlap = 1,       // the boundaries touch or cross
    aInsideB = 2,      // a lies inside b
    bInsideA = 3,      // b lies inside a
};
PlanarRelation planarFaceRelation(const Body& a, const Body& b, double tolerance);

// A sheet of planar faces bounding the closed wires made of the given edges (in any
// order; ends matched within `tolerance`): each wire inside another wire's face
// becomes that face's hole, the faces turned to the side of `normal` (a zero normal
// keeps each face as the kernel made it). Fails when an
// edge is left over in no closed wire, or the wires are not planar.
OpResult coverPlanarEdges(std::span<const BodyPtr> edges, const Point3& normal, double tolerance);

// The face `face` of `body` with the holes cut out: each hole is a planar face lying
// strictly inside the face and apart from the face's other holes and from each other,
// so the outer wire of each becomes an inner wire of the result. Fails otherwise.
OpResult subtractInnerFaces(const Body& body, std::span<const Body* const> holes);

// The region of the face's surface bounded by the closed wire (edges lying on the
// surface within `tolerance`): a sheet of one face.
OpResult trimFaceByWire(const Body& body, int face, const Body& wire, double tolerance);

}  // namespace tvk
