// The options-driven sweep: a profile carried along a path wire with a total twist, a
// draft of its walls, a rigid (unturning) section, a stop at a body, or only the part
// of the path between two points; and the two ways a body becomes a sweepable wire.
//
// The profile is a wire body (a chain of edges, swept into a sheet, or into a solid
// when it is closed and planar and a solid is asked for) or a sheet whose every face is
// a profile (each face's boundary swept, a solid when asked for, and the pieces of
// all the faces united). The path is a wire body of connected edges. The faces the sweep makes are new: the
// result carries no ids until it is given to an entity.
//
// How each option is made: the section keeps a fixed frame when rigid (along a
// straight path the section never turns, so rigid changes nothing there); a twist turns
// the section through an auxiliary spine that winds about the path by the angle; a
// draft along a straight path is the drafted prism, along a curved path the scaling of
// a circular section (the drafted shape of a circle), and is refused for other
// sections on curved paths; a stop at a body splits the sweep by the body and keeps
// the pieces that touch the profile (a body it never reaches leaves the whole
// sweep); a portion trims the path between the points
// nearest to the two given ones and carries the profile along to the first of them.
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

struct SweepOptions {
    // The total turn of the section about the path, from the start to the end.
    double twistRadians = 0.0;
    // The lean of the swept walls; positive lets the section grow along the path.
    double draftRadians = 0.0;
    // The section keeps the profile's orientation instead of turning with the path.
    bool rigid = false;
    // A solid of a closed profile; false always gives a sheet (the boundary swept).
    bool solid = true;
    // Stop at this body (null: along the whole path).
    const Body* upTo = nullptr;
    // Sweep only the part of the path between the points nearest to these two.
    bool portion = false;
    Point3 portionStart{}, portionEnd{};
};

// The profile swept along the path with the options. Fails for a path without edges,
// a profile without edges, a profile whose boundary crosses itself, a draft or twist
// this kernel has no form for (Fault::sweepOptionUnbuilt), or a result that does not check valid.
OpResult sweepWithOptions(const Body& profile, const Body& path, const SweepOptions& options);

// One wire of copies of the body's edges in list order, at most `maxEdges` of them
// (the rest are not copied), chained end to end. Fails for a body without edges or
// edges that do not chain.
OpResult wireFromEdges(const Body& body, int maxEdges);

// A one-edge wire of a copy of the first edge of the body's first wire. Fails for a
// body without a wire.
OpResult wireFromFirstEdge(const Body& body);

// The faces of `swept` that touch one of `profile`'s edges, gathered into one sheet
// (each face a copy). Fails when no face touches the profile.
OpResult facesTouchingProfile(const Body& swept, const Body& profile);

// True when the wire body's edges run along one straight line; `vector` is then the
// vector from its start to its end.
bool straightPath(const Body& path, Point3& vector);

}  // namespace tvk
