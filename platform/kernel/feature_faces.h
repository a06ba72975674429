// Taking a feature out of a solid: the faces a feature made (a boss, a pocket, a hole)
// removed, and the gap closed by extending the faces around them.
#pragma once

#include <vector>

#include "platform/kernel/ops.h"

namespace tvk {

// The solid without the faces at the given positions, their neighbours grown or shrunk to
// close the gap. The faces the removal keeps continue in the result with their ids; the
// result is a valid closed solid. Fails for a body that is not a solid, a face position out
// of range, or faces whose neighbours cannot close the gap.
OpResult removeFeatureFaces(const Body& body, const std::vector<int>& faces);

}  // namespace tvk
