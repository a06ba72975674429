// Straight sweeps of a circular profile that stop at a face or at a body, as hole and boss
// features build their tools.
//
// A circle swept along a straight path is a cylinder, or with a draft angle a cone
// frustum. Stopping it at a face keeps the part of that solid on the start's side of the
// face's surface, from the start up to where the surface crosses it; stopping it at a body
// keeps the part from the start up to the body's boundary.
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The profile's circle (the only edge of a wire body: a whole circle) swept along
// `sweep` (a vector: direction and length), widening with the draft angle (radians,
// positive grows the section along the path; a cone that closes before the end stops at
// its apex), cut at the surface of `face` (a position of `body`). Fails when the profile
// is no whole circle, the sweep is zero, the start lies on the surface, or the swept
// solid does not reach the surface.
OpResult sweepCircleToFace(const Body& profile, const Point3& sweep, double draftRadians, const Body& body,
                           int face);

// The profile's circle swept along `sweep` up to the boundary of `target`: the piece of
// the cylinder from the start up to where it first crosses the target's faces (the whole
// cylinder when it crosses none). Fails when the profile is no whole circle or the sweep
// is zero.
OpResult sweepCircleToBody(const Body& profile, const Point3& sweep, const Body& target);

}  // namespace tvk
