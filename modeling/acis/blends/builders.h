// The blends whose radius or section varies along the edges, and face blends: fixed-width
// and elliptical blends, two-ends, point-radius and holdline blends, and the face blend
// entry. The edge-round, chamfer and routing builders (edge_blends.h) call them; each works
// on the caller's working body and answers the kernel outcome (the face blend entry, like
// every routed entry, 1 when the feature received a new body).
#pragma once

#include <cstdint>

#include "modeling/acis/blends/edge_blends.h"

// Fixed-width blend of the feature's records (a chamfer section when `section` is 1).
tvk::Outcome GEI_BlendFixedWidth(EntData* feature, tvk::BodyPtr* body, int16_t section);
// Elliptical blend of the feature's records.
tvk::Outcome GEI_BlendElliptical(EntData* feature, tvk::BodyPtr* body);
// One fixed-width blend of `width` along the edges of the body.
tvk::Outcome GEI_FixedWidthOnChain(tvk::BodyPtr* body, const EdgeSet& edges, double width, int16_t section);
// Round whose radius runs from the records' value1 to value2 (value1 throughout unless the
// feature's mode is 4), along each record's tangent chain.
tvk::Outcome GEI_BlendTwoEnds(EntData* feature, tvk::BodyPtr* body);
// Blend with radii at points along the edges, on a copy of parent 1's body scaled by `scale`.
tvk::Outcome GEI_BlendPointRadii(EntData* feature, tvk::BodyPtr* body, double scale);
// Round whose radius makes the blend pass through the holdline curve (attempt 1 or 2).
tvk::Outcome GEI_BlendToHoldline(EntData* feature, EntData* holdline, EntData* input, tvk::BodyPtr* body,
                                 int16_t attempt);
// The face blend entry (subtype 236).
int16_t GEI_BuildFaceBlend(EntData* feature);
