// Drilling: straight cylindrical holes cut into a solid by adding their walls to it
// directly, where a Boolean would intersect every hole with every face.
//
// A hole here is a cylinder from a start point to an end point. It can be drilled
// directly when its side meets the solid only in planar faces square to its axis, each
// in a circle lying inside the face clear of the face's edges, and no two holes meet.
// The faces it crosses get the circles as inner loops, the stretches of the axis inside
// material get cylindrical walls, and a hole ending inside material gets a flat bottom.
// The result is what subtracting the cylinders would give; when any hole is not of this
// kind, nothing is made and the caller subtracts them with a Boolean instead.
#pragma once

#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

struct DrillHole {
    Point3 start;
    Point3 end;
    double radius = 0.0;
};

// The blank with every hole drilled. The history's input 0 is the blank: each face
// continues unchanged or, when holes cross it, in the face with their circles; walls
// and bottoms are new (without ids). Fails with Code::invalidArgument when a hole is not
// one that can be drilled directly (see above) or the blank is not one solid, and with
// Code::invalidResult when the drilled body does not pass the check. The interrupt hook
// is polled before each hole; when it asks to stop, the outcome is Code::interrupted.
OpResult drillHoles(const Body& blank, const std::vector<DrillHole>& holes);

}  // namespace tvk
