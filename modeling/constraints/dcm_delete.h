// Constraint dependents on delete and restore: when an entity is deleted or
// restored (by the delete command, undo or redo), its constraint entities,
// dimensions, sketch members and the equation of a dimension follow; and the
// trim and corner tools delete the constraints of a curve they replace.
#pragma once

#include <cstdint>

class EntData;

// The delete state given to a sketch member that was already not live when
// its sketch was deleted: restoring the sketch revives exactly those.
inline constexpr uint8_t DCM_STATE_SKETCH_MEMBER = 10;

// Carries state (2 deleted, 0 restored) from entity to its dependents, each
// recorded for undo first when withUndo (in the open command). A deleted
// dimension's equation leaves the equation list and comes back when the
// dimension is restored. Answers 1.
int16_t dcm_PropagateDeleteState(EntData* entity, uint8_t state, bool withUndo);
// Every live constraint entity of the curve deleted (with undo), or made
// temporary (state 1) without.
void dcm_DeleteEntityConstraints(EntData* entity, bool withUndo);
// Every live constraint entity of the kind (100: any) deleted, with undo or
// with state 2.
void dcm_DeleteConstraintsOfKind(EntData* entity, int16_t kind, bool withUndo);
