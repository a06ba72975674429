// Projected edges: a solid's edge or a curve projected onto the open sketch's
// plane, kept by a hidden constraint entity (kind 44) that projects it again
// whenever it is updated.
#pragma once

#include <cstdint>

class EntData;

// String ids: the tool's prompt and its undo command.
inline constexpr uint32_t SKETCH_STR_PROJECT_PROMPT = 6148;
inline constexpr uint32_t SKETCH_STR_PROJECT = 6149;

// The tool: picks solid edges and curves until the tool is left.
void sketch_ProjectEdgeTool();
// Projects the entity's edge (a solid's edge id, 0 for a curve) into the
// active sketch in one undo command that also holds the first projected
// curves. The projection, or null without an active sketch or plane surface.
EntData* sketch_ProjectEdge(EntData* entity, int32_t edgeId);
// The projection's curves put on the current layer, or on the sketch's
// geometry layer when the current layer lies in another layer group.
void sketch_PlaceProjectedCurves(EntData* projection, EntData* sketch);
