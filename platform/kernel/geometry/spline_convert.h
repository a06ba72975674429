// Turning every curve and surface of a body into its NURBS form.
//
// Deformations (a warp, a non-uniform scale, free-form edits) need the geometry as
// splines. The converted body has the same faces and edges in the same places; each
// continues the one it was converted from, so ids and attributes come through.
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// A copy of the body whose curves and surfaces are all NURBS. An empty body fails
// with Code::invalidArgument.
OpResult convertToSplines(const Body& body);

}  // namespace tvk
