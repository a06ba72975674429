// How a kernel edge lies against a face, an edge or a body: in it, on it or outside
// it, as a pure query of the kernel's classifiers (nothing is written anywhere).
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"

// 1 when the edge stands in the asked relation to the entity, else 0 (also for a
// missing edge or entity, or one the kernel cannot classify). The two relation codes
// are those of tvk::edgeRelation: the first 0 when the edge lies in or on the entity,
// the second 0 on its boundary, 1 inside, 2 outside, 3 across it. For a face, kinds 1
// to 4 ask for the second code to be kind - 1 and any other kind for the first to be
// 0; for an edge or a body, kinds 1 to 3 ask the same of the second code and any other
// kind for the first to be 0; for any other object the second code must be 0. An
// edge entity is taken as the body it belongs to.
uint8_t GEI_EdgeInEntity(const KernelObject& edge, const KernelObject& entity, int kind);
