// The least of the kernel solid operations that the interface's own builders need: a
// circular wire for the hole and boss profiles, and healing a body into a closed solid
// for bodies made from facets. The kernel solid operations build on these.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/acis_holder.h"
#include "modeling/math/pt3d.h"

// The healing options: the tolerance within which faces are sewn and the shape fixed.
struct GEI_HealOptions {
    double tolerance = 0.001;
};

// A closed circular wire body of the radius about the centre, in the plane across the
// axis. 1 with *out set; 0 for a zero axis or a radius the kernel refuses.
int16_t GEI_MakeCircleWire(const Pt3D& centre, const Pt3D& axis, double radius, tvk::BodyPtr* out);

// Heals the first body of the list (sewing, shape fixing, solid making) and puts the
// result first in the output list. 1 only when the result is a closed solid; 0 when it is
// not, or when nothing could be made (the output list then stays as it was).
int16_t GEI_HealBody(const std::vector<tvk::BodyPtr>& bodies, std::vector<tvk::BodyPtr>* out,
                     const GEI_HealOptions& options);
