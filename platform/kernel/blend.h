// Constant-radius fillets of a body's edges.
#pragma once

#include <span>

#include "platform/kernel/ops.h"

namespace tvk {

// Rounds the edges at the given positions with a fillet of `radius`; faces and edges that
// continue the body's keep their ids and attributes. Fails for an empty list, a position
// out of range, a radius that is not positive, or when the kernel cannot round an edge.
OpResult filletEdges(const Body& body, std::span<const int> edges, double radius);

}  // namespace tvk
