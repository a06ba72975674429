// A solid or a surface exploded into free surfaces, one per kernel face.
//
// Each face of the entity's body (its placement applied) becomes a free surface
// (ASURF_FREE) of one face with fresh ids, whose IntParam2 is the face's index in the
// body's list. The surfaces join the model inside one undo command, take the source's
// attributes (and, where the source keeps one, the colour of their face), stand on the
// current layer when asked or else on the source's, and are left selected and drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "modeling/appstate/pen.h"
#include "platform/kernel/bodies/body.h"

class ASurfClass;
class EntData;

// The colour the source keeps for the face of the id; false when it keeps none.
using ExplodeFaceColor = std::function<bool(int32_t faceId, Color8* color)>;

// 1 after the surfaces were made; 0 when the entity has no body (nothing changes). A
// surface that cannot be made ends the explosion with 0, the surfaces made so far kept.
int16_t GEI_ExplodeToSurfaces(EntData* entity, int16_t onCurrentLayer,
                              const ExplodeFaceColor& faceColor = {});

// One free surface (ASURF_FREE) per sheet body, each given its sheet (ids
// kept), appended to the model list, updated and collected in *made; nothing
// is recorded for undo. 0, with the surfaces made so far kept in *made, when a
// surface cannot be made or the list is missing; 1 otherwise.
int16_t Surf_FromSheetBodies(const std::vector<tvk::BodyPtr>& sheets, std::vector<ASurfClass*>* made);
