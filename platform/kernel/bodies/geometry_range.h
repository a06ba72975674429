// The check that a body's geometry is finite and within the model's range.
//
// Bodies read from other systems' files carry whatever numbers the file held:
// a coordinate written as 1.E400 reads as infinity, a face whose loops the
// translator dropped becomes a plane without bounds (reaching OpenCASCADE's
// 1e100). Such a body measures nothing (a volume of 0, extents of NaN), draws
// nothing and cannot be saved or written again. Every importer asks this check
// before a body becomes an entity and names the bodies it refuses.
#pragma once

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

// Success when every vertex, every curve and surface of the body (their poles,
// weights, knots, centres, axes and radii, and the points of each edge's range)
// and every face's parameter bounds are finite numbers within the model's range
// (model_range.h); otherwise Code::badData saying what is not, in a phrase that
// follows the body's name ("has a vertex at (inf, 0, 0)").
Outcome checkGeometryRange(const Body& body);

}  // namespace tvk
