// Curves meeting bodies: the points where a curve meets the faces of an entity's
// body, and a curve extended along its end tangents until it meets a body (the rib
// feature's profile curves that stop short of the solid).
//
// Curves get their kernel edges on demand (curve_edges.h). Nothing here reports to the
// user: the callers say what a failure means to them. Inputs never change.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;

// How far beyond each end a curve is extended at most, along its tangent there.
inline constexpr double GEI_EXTEND_REACH = 100.0;
// Room for the points where one probe meets the body.
inline constexpr int GEI_EXTEND_HITS = 100;

// The points where the curve (a fresh edge of it) meets the faces of the entity's
// kernel body, in the kernel's order, at most `capacity` into out (which has room
// for them); *count is the number stored, capacity when there were more. 1 then,
// also with no points; 0 with *count 0 when the entity has no body, the curve no
// edge, the capacity is below 1, or the kernel fails.
int16_t GEI_CurveSurfacePoints(EntData* entity, EntData* curve, int16_t capacity, Pt3D* out, int16_t* count);

// A new curve: the curve lengthened at its start, at its end or at both, each by the
// straight piece along its tangent there to the nearest point (the first of equally
// near points) where a probe of GEI_EXTEND_REACH meets the target's body, the pieces
// joined in order into one kernel-held curve with the curve's attributes. 1 with
// *out set; 0 and *out null when neither end reaches the body, the curve cannot be
// evaluated, or a join fails.
int16_t GEI_ExtendCurveToBody(CurveClass* curve, EntData* target, CurveClass** out);
