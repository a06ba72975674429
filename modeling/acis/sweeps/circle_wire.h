// A circular wire for the hole, boss and pipe profiles. (Healing is the healing
// service's, booleans/healing.h.)
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

// A closed circular wire body of the radius about the centre, in the plane across the
// axis. 1 with *out set; 0 for a zero axis or a radius the kernel refuses.
int16_t GEI_MakeCircleWire(const Pt3D& centre, const Pt3D& axis, double radius, tvk::BodyPtr* out);
