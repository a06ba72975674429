// Drafting (tapering) faces of a solid about a neutral plane.
#pragma once

#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// Tilts every face whose id is listed (faces matched exactly; an id no face has is
// skipped) about its line on the neutral plane through `neutralPoint` square to `pull`,
// by `angleDegrees`: positive angles narrow the solid along `pull`, as a mould draft
// does. Fails when no listed face is found or the kernel cannot tilt a face; the
// outcome then names the face (culprit id and position).
OpResult taperFaces(const Body& body, const std::vector<Id>& faceIds, const Point3& neutralPoint,
                    const Point3& pull, double angleDegrees);

}  // namespace tvk
