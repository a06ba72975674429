// The undo snapshot of a solid (see solid_undo.cpp) and the record operations
// the undo history calls for it (UndoServices' solid records).
#pragma once

#include <memory>

#include "modeling/cad_entities/solids/solid.h"

struct SolidSnapshot {
    SolidData data;     // the state block, without a body
    KernelObject body;  // the own body of a solid without a history (16); empty otherwise
};

// A fresh snapshot of the solid as it is now.
std::unique_ptr<SolidSnapshot> solid_MakeSnapshot(const SolidClass& solid);
// Puts a snapshot back: a solid without a history takes the snapshot's body,
// any other keeps its current body; the solid and its dependents are marked
// for regeneration.
void solid_RestoreSnapshot(SolidClass& solid, const SolidSnapshot& snapshot);

// The record operations of the undo history: a copy of a record, a record of a
// solid's current state (null for other entities), and the destruction of one.
void* solid_CloneSnapshotRecord(const void* record);
void* solid_CaptureSnapshotRecord(EntData& solid);
void solid_DestroySnapshotRecord(void* record);
