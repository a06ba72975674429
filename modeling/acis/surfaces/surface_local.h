// The kernel side of the Surface Local tools: knot lines inserted into a surface
// entity's faces, shape unchanged.
#pragma once

#include <cstdint>

class EntData;

// Inserts knot lines into every face of the entity's body: with count n >= 2 at the
// n - 1 evenly spaced parameters of each face's parameter box in both directions;
// with count 0 or less through the point (u, v) of the face's own parameters; count
// 1 inserts nothing. The refined body replaces the entity's (ids carried over).
// 1 on success; 0, the entity as it was, without a body, for a count above 100 or
// when the kernel cannot refine a face.
int16_t GEI_SplitDomainAt(EntData* entity, int16_t count, double u, double v);
