// The program's own fillet between two curves: both curves offset by the
// radius toward the guide point, the offsets met, and the arc made about that
// centre from the foot on the first curve to the foot on the second. It stands
// in where the kernel's curve fillet gives nothing.
#pragma once

#include "modeling/math/pt3d.h"

class EntData;

// A new arc (in no list, owned by the caller) that starts on the first curve
// and ends on the second, touching both; null when the curves share no plane,
// do not offset or their offsets do not meet.
EntData* curve_FilletArcByOffsets(double radius, EntData* first, EntData* second, const Pt3D& guide);
