// The table by which a kernel surface rebuilds its body from its inputs: one slot
// per surface kind that has a regeneration, filled by the code that builds that
// kind (the profile and face-copy kinds here; the surface geometry's builders of
// the other kinds, installed when the program starts).
//
// A kind with a slot rebuilds through it; an empty slot fails the update (the
// surface keeps its body and is marked failed). A kind without a slot (free
// surfaces, imported ones, and every kind not listed) has nothing to rebuild and
// keeps its body.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class ASurfClass;
class EntData;

// Rebuilds the surface's body from its parents: 1 when built, 0 when it failed
// (the surface's body left as it was).
using ASurfRegenerator = int (*)(ASurfClass& surface);

// The kinds that rebuild from their inputs, in subtype order.
std::span<const uint8_t> asurf_RegenerationSlots();
// Whether the kind has a slot, and the regenerator in it (null for an empty slot
// or a kind without one).
bool asurf_HasRegenerationSlot(uint8_t kind);
ASurfRegenerator asurf_Regenerator(uint8_t kind);
// Fills (or, with null, empties) the kind's slot; answers the previous
// regenerator. A kind without a slot is refused (null answered, nothing kept).
ASurfRegenerator asurf_SetRegenerator(uint8_t kind, ASurfRegenerator regenerator);

// How many surfaces a rebuild after a read made again, and how many it kept
// without a body.
struct ASurfRebuildCount {
    int rebuilt = 0;
    int kept = 0;
};
// The kernel surfaces among `entities` whose kernel data a document read could
// not read (noted by the record reader, DOC_NoteKernelDataLost), each made
// again: a kind with a slot through its own regeneration, a kind without one (a
// trim piece) through the parents with a slot that make it, which hand it its
// body. One that still has no body stays failed and is rebuilt when its inputs
// change. Entities that are not kernel surfaces are passed over.
ASurfRebuildCount asurf_RebuildLostBodies(const std::vector<EntData*>& entities);
