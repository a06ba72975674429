// The offset of a planar wire: curve edges joined end to end into one wire and offset
// in its plane as a whole, so that the gaps that open at its corners are closed (by
// arcs about the corners, or by the neighbouring edges extended until they meet).
// This header carries no OpenCASCADE types.
#pragma once

#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk::geom {

// How the corner gaps are closed.
enum class WireGap : int { arc = 0, natural = 2 };

// The edges of the bodies, joined end to end in order into one planar wire, offset in
// its plane by `distance` (its sign picks the side as the kernel orients the wire's
// plane: callers test the side of the result). An open wire gives one open offset on
// that side, a closed one a closed offset. The result's edges, each as a one-edge wire
// body, in order along the offset; empty on failure (edges that do not join, a wire
// that is not planar or is straight, a zero distance).
Outcome offsetPlanarWire(const std::vector<BodyPtr>& edges, double distance, WireGap gap,
                         std::vector<BodyPtr>& pieces);

}  // namespace tvk::geom
