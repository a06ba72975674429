// The bodies of the Boolean feature solids: the union of a blank with tools, the
// subtraction of tools from a blank, the intersection of two solids and the plain
// combination of two bodies. Every builder works on copies of the inputs' bodies and
// hands the result to the result solid (session/operations.h); the inputs never change.
//
// All solid tools go into one kernel Boolean. Only after it fails does a builder retry:
// the union with a coarser tolerance (GEI_RETRY_FUZZY), then with the tools enlarged by
// GEI_TOOL_GROWTH about the origin; the subtraction on copies scaled by
// GEI_SUBTRACT_RETRY_SCALE, whose result is scaled back and made tolerant. A surface tool
// of a subtraction removes the half-space behind its faces (the other side when its flip
// flag is set); a union refuses surface tools.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/bodies/core.h"

class EntData;
class kelList;

inline constexpr double GEI_RETRY_FUZZY = 1e-4;
inline constexpr double GEI_TOOL_GROWTH = 1.0001;
inline constexpr double GEI_SUBTRACT_RETRY_SCALE = 0.1;

// Text ids of the builders' own messages.
inline constexpr uint32_t GEI_TEXT_SURFACE_UNION = 5620;
inline constexpr uint32_t GEI_TEXT_EMPTY_INTERSECTION = 5621;

// With no blank, the list's first entity is the blank and the tools follow. The result
// solid's mode (S1) becomes 1 when the combining starts. 1 when the result solid has the
// new body; 0 otherwise (a failure reported once with the result solid; a stop by the
// user not at all).
int16_t GEI_BuildUnion(EntData* blank, kelList* tools, EntData* result);
// 0 without a report unless there is a blank and a tool (or two list entries). A failure
// of both passes is reported once with the blank.
int16_t GEI_BuildSubtract(EntData* blank, kelList* tools, EntData* result);
// The part of the second solid inside the first. The result's mode becomes 1 when the two
// touch, else 0. 1 on success; on failure 0 (reported) with `report`, -1 (not reported)
// without.
int16_t GEI_BuildIntersect(EntData* first, EntData* second, EntData* result, int16_t report);
// The two bodies in one, unmerged; 0 without a report on failure.
int16_t GEI_BuildCombine(EntData* first, EntData* second, EntData* result);

// The Boolean of two surfaces (or solids) for a kernel surface: operation 0 the union,
// 1 the first without the second, 2 their intersection, of copies of their bodies with
// every face two-sided. 1 when the result has the new body; 0 when a body is missing,
// when the kernel fails (reported with the kernel's message) or when the result has no
// face (not reported). The result keeps its old body on failure.
int16_t GEI_SurfaceBoolean(EntData* first, EntData* second, int16_t operation, EntData* result);

// Farther apart than this two bodies share nothing.
inline constexpr double GEI_APART_DISTANCE = 1e-6;
// Whether two entities' bodies share a point: 1 when they touch, overlap or one
// lies inside the other; 0 when they are apart; -1 when it cannot be told (an
// entity without a body, or the kernel could not measure).
int16_t GEI_BodiesMeet(EntData* first, EntData* second);

// One subtraction pass at a scale (1: as they are); its outcome. The result solid gets
// the body only when the pass succeeds.
tvk::Outcome GEI_SubtractScaled(EntData* blank, kelList* tools, EntData* result, double scale);
// The body scaled about the origin; unchanged when the kernel refuses.
void GEI_ScaleBodyInPlace(tvk::BodyPtr* body, double factor);
// The number of edges where the two bodies meet (0 when apart); nothing is kept.
int GEI_CountSliceEdges(const tvk::BodyPtr& first, const tvk::BodyPtr& second);
// The number of edges of a kernel object (0 for none).
int GEI_CountEdges(const KernelObject& object);

// The operations of the solid rebuild: union (subtype 200), subtraction (201) and
// intersection (202) of the solid's parents.
int16_t ACIS_Unite(EntData* blank, kelList* tools, EntData* solid);
int16_t ACIS_Subtract(EntData* blank, kelList* tools, EntData* solid);
int16_t ACIS_Intersect(EntData* first, EntData* second, EntData* solid, int16_t report);
