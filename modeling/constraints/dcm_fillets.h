// The two geometric steps around each solve: offset pairs moved to the side
// and size their constraint asks for before the model is built, and fillet
// arcs rebuilt tangent to both neighbours after each read-back when the solve
// left them on the wrong side of a neighbour or detached from it.
#pragma once

#include <cstdint>

class EntData;
class EntUniqueList;
struct Pt3D;

// 1 when a fillet arc of the members was rebuilt.
int16_t dcm_RefitFillets(const EntUniqueList& members);
// Pre-places every offset pair below a member.
void dcm_PrePlaceOffsets(const EntUniqueList& members);

// The steps: which ends of a fillet need a re-fit (nonzero when any); the
// new centre tangent to both neighbours (and their corner); the re-fit.
int16_t dcm_FilletEndsToRefit(EntData* arc, EntData* first, EntData* second, int16_t* start, int16_t* end);
int16_t dcm_FilletCentre(EntData* first, EntData* second, EntData* arc, Pt3D* corner, int16_t start,
                         int16_t end, Pt3D* centre);
int16_t dcm_RefitFillet(EntData* arc, EntData* first, EntData* second, int16_t start, int16_t end);
void dcm_PrePlaceOffset(EntData* constraint);
