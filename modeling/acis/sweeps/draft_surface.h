// The draft surface: a ruled sheet from an edge of a carrier body (or a given
// curve lying on it) out to the edge's image, each point moved by the length along
// the carrier's normal there, turned by the angle about the edge's tangent. The
// image is fitted through samples of the moved edge, doubled until it passes every
// check point between them within the tolerance.
#pragma once

#include <cstdint>

class EntData;

// The most samples the image is fitted through.
inline constexpr int GEI_DRAFT_MAX_SAMPLES = 257;

// The sheet given to the surface (single-sided, under the surface-building
// contract): 1 when it has it. A carrier without a body, an edge id the carrier
// lacks or a zero length answer 0 silently; a kernel refusal is reported.
int16_t GEI_DraftSurface(EntData* carrier, EntData* curve, int32_t edgeId, double length, double angleDegrees,
                         EntData* surface, double tolerance);
