// Sweeps of profile faces: straight along a vector (with a draft angle), about an axis,
// and along a path wire; and the path wire itself, joined end to end from curve bodies.
//
// The profile is one face of a body (a covered profile sheet, or a face of a solid or
// surface). The swept solid's first face is the profile face where the sweep keeps it;
// the faces the sweep makes carry no ids until the result is given to an entity.
#pragma once

#include <span>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The face at position `face` swept along `vector` (direction and length). With a draft
// angle (radians, positive lets the section grow along the sweep) the vector must be
// square to the planar face; the sides then lean by the angle. Fails for a zero vector,
// a vector in the face's plane, a draft of 90 degrees or more, or a drafted sweep that
// closes before its end.
OpResult sweepFaceAlongVector(const Body& body, int face, const Point3& vector, double draftRadians);

// The face swept along `vector` until it meets the surface of `target`'s face at
// position `targetFace` (the surface taken whole, not the bounded face): the part of the
// long sweep between the profile and the surface. Fails when the sweep does not reach
// the surface.
OpResult sweepFaceToFace(const Body& body, int face, const Point3& vector, const Body& target,
                         int targetFace);

// The face revolved by `angleRadians` about the axis through `axisPoint` along `axisDir`
// (a whole turn when the angle reaches 2 pi). Fails for a zero axis or angle, or an axis
// crossing the face.
OpResult revolveFace(const Body& body, int face, const Point3& axisPoint, const Point3& axisDir,
                     double angleRadians);

// One wire from the edges of the given wire bodies, joined end to end in the order given
// (each edge as its body holds it). Fails when an edge does not meet the chain so far.
OpResult joinPathWire(std::span<const BodyPtr> wires);

// The face swept along the path (a wire body of connected edges), its section kept
// square to the path. The result is a solid for a closed profile.
OpResult sweepFaceAlongPath(const Body& body, int face, const Body& path);

// True when a solid of the body faces inwards (its volume would come out negative):
// for a solid of planar faces and straight edges, from the sign of its volume summed
// over its faces' area vectors; otherwise by where a point at infinity lies, without
// measuring the volume. A prism or revolution made by the sweeps above is known to face
// outward and is not tested. False for a body without solids.
bool insideOut(const Body& body);

// The start point and the unit start tangent of a wire body's first edge, in the wire's
// own direction.
Outcome wireStart(const Body& wire, Point3& point, Point3& tangent);

}  // namespace tvk
