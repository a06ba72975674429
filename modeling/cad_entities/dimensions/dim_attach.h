// Where on a piece of geometry a dimension or a constraint is attached, as a
// small code instead of a point: a definition-point index (0 or more), or the
// start (-1), the middle of a line (-2), the end (-3) of a curve, or the
// centre of a circle or an ellipse (-4); -10 is nothing found, which reads
// back as the start of a curve. The code follows the geometry when it moves.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

inline constexpr int32_t DIM_ATTACH_START = -1;
inline constexpr int32_t DIM_ATTACH_MIDDLE = -2;
inline constexpr int32_t DIM_ATTACH_END = -3;
inline constexpr int32_t DIM_ATTACH_CENTER = -4;
inline constexpr int32_t DIM_ATTACH_NONE = -10;

// The code of a point on the entity: the centre of a circle or an ellipse
// (within 0.001), the start, end or (lines only) middle of a curve other
// than a full ellipse when the point lies on it there (within 0.001), the
// first definition point within 0.0005, else DIM_ATTACH_NONE. All distances
// are strict. A null entity gives DIM_ATTACH_NONE.
int32_t dim_FindAttachmentCode(EntData* entity, const Pt3D& point);

// The point of the entity that the code stands for: a definition point, a
// curve's or a point's start, middle or end (DIM_ATTACH_NONE as the start),
// the centre of a circle or an ellipse; the origin when the code does not
// apply to the entity. Answers out.
Pt3D* dim_AttachmentPoint(Pt3D* out, EntData* entity, int32_t code);
