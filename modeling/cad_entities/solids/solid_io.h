// The solid's own part of its document record, and the decisions around it.
//
// The writer picks the record version from the save level (0 -> 3, 1 -> 4,
// 2 -> 6, 3 -> 9, 4..5 -> 10, 6..8 -> 11, 9 and higher -> 17); the reader takes
// every version from 1 to 17. The body, when a record carries it, is the kernel
// layer's native block (GEI_WriteKernelField).
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class SolidClass;

// The record version written at a save level.
int Solid_RecordVersionFor(int saveLevel);

// Whether the record (and every other writer of kernel data) carries the
// solid's body at the save level: always with "CompactFile" off; with it on,
// for suppressed, failed or stale solids, at level 0, for subtypes 16, 204, 205
// and 229, for the end of a feature chain; never for primitives and the inner
// steps of a history (they are rebuilt when the document opens).
bool Solid_ShouldSaveBody(const SolidClass& solid, int saveLevel);

// Before a save at level 0: the solid and every solid it depends on get a
// current body. False when an update failed.
bool Solid_PrepareOldSave(SolidClass& solid);

// How many solids a rebuild after a read made again, and how many it kept without
// a body.
struct SolidRebuildCount {
    int rebuilt = 0;
    int kept = 0;
};
// The solids whose kernel data a document read could not read (noted by the
// record reader, DOC_NoteKernelDataLost), each made again from its defining data
// (SolidClass::Update, its parents first where they need it). One whose rebuild
// fails too keeps its points, values and links and has no body: it is marked
// failed and still to be built, as the reader leaves a solid saved without a body,
// and is built again when its inputs change. Entities that are not solids are
// passed over.
SolidRebuildCount Solid_RebuildLostBodies(const std::vector<EntData*>& solids);
