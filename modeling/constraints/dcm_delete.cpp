// Constraint dependents on delete and restore (see dcm_delete.h).
#include "modeling/constraints/dcm_delete.h"

#include <unordered_map>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr int32_t kCategoryCurve = 1;

// Equations of deleted dimensions, by dimension, until the dimension is
// restored (undo of the deletion) or the program ends.
std::unordered_map<const EntData*, RemovedEquation>& Removed() {
    // Looked up by the entity's address, so a dimension must come back as the same object to find
    // its equation.
    static std::unordered_map<const EntData*, RemovedEquation> removed;
    return removed;
}

bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().DeleteState() == 0;
}

void Repaint(EntData* e) {
    EntData::InvalidateArea(e);
}

// Deleted with undo (the flag action records and sets state 2), or given the state.
void SetState(EntData* e, uint8_t state, bool withUndo) {
    // withUndo matters only for ENT_DELETED; for any other state the flag is just set.
    if (withUndo && state == ENT_DELETED)
        link_RecordUndo(e, UNDO_FLAG, UNDO_FLAG_DELETE);
    e->Flags().SetDeleteState(state);
}

// Appends to out without clearing it; dcm_PropagateDeleteState counts on this to put the
// constraints behind the sketch's members.
void Constraints(EntData* e, std::vector<EntData*>* out, bool includeDeleted) {
    kelList list;
    dcm_CollectConstraints(e, dcmkind::any, &list, true, includeDeleted);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out->push_back(static_cast<EntData*>(list.GetAt(i)));
}

void ConstraintsFollow(EntData* e, uint8_t state, bool withUndo) {
    std::vector<EntData*> constraints;
    Constraints(e, &constraints, false);
    for (EntData* c : constraints) {
        Repaint(c);
        SetState(c, state, withUndo);
    }
}

bool IsSketch(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID && e->IsSubType() == solidsub::sketch;
}

}  // namespace

// Three cases, tried in this order: a dimension, a sketch, a curve. Any other entity passes
// through with no change.
int16_t dcm_PropagateDeleteState(EntData* entity, uint8_t state, bool withUndo) {
    if (entity == nullptr)
        return 1;
    if (dynamic_cast<DimenClass*>(entity) != nullptr) {
        if (state != 0) {
            ConstraintsFollow(entity, state, withUndo);
            RemovedEquation removed = dcm_RemoveDimensionEquation(entity);
            // A dimension without an equation leaves no entry, so the restore branch finds only
            // records it can put back.
            if (removed.record)
                Removed()[entity] = std::move(removed);
        } else if (auto it = Removed().find(entity); it != Removed().end()) {
            // The record is moved out first and the emptied entry erased after, so a second
            // restore finds nothing.
            dcm_RestoreDimensionEquation(std::move(it->second));
            Removed().erase(it);
        }
        return 1;
    }
    if (IsSketch(entity)) {
        std::vector<EntData*> gathered;
        for (int n = 1;; ++n) {
            EntData* p = nullptr;
            // There are two kinds of failure: with p still null the links have run out; with p
            // set, this link is passed over and the numbering goes on. Stopping at the first false
            // would miss later members.
            if (!link_FindParent(entity->LinkHead(), LINK_SKETCH, n, &p)) {
                if (p == nullptr)
                    break;
                continue;
            }
            gathered.push_back(p);
        }
        // Fixed before the loop, because Constraints adds to the same vector. With three members
        // and two constraints found, the vector grows past three but only the first three are
        // searched.
        const size_t members = gathered.size();
        for (size_t i = 0; i < members; ++i)
            Constraints(gathered[i], &gathered, true);
        // A constraint between two members is gathered from both of them but must be handled once.
        std::unordered_map<const EntData*, bool> seen;
        for (EntData* e : gathered) {
            if (seen[e])
                continue;
            seen[e] = true;
            Repaint(e);
            // When state is 2, a member in state 2 goes to 10; a later call with state 0 takes it
            // from 10 to 0. A member that is live at the call is repainted and keeps its state.
            if (state != 0 && !IsLive(e)) {
                if (e->Flags().DeleteState() != DCM_STATE_SKETCH_MEMBER)
                    e->Flags().SetDeleteState(DCM_STATE_SKETCH_MEMBER);
            } else if (e->Flags().DeleteState() == DCM_STATE_SKETCH_MEMBER) {
                SetState(e, state, withUndo);
            }
        }
        return 1;
    }
    if (entity->Category() == kCategoryCurve) {
        ConstraintsFollow(entity, state, withUndo);
        for (uint8_t type : {LINK_DIMENSION, LINK_DIM_TEXT})
            for (int n = 1;; ++n) {
                EntData* d = nullptr;
                if (!link_FindChild(entity->LinkHead(), type, n, &d))
                    break;
                Repaint(d);
                SetState(d, state, withUndo);
            }
    }
    return 1;
}

void dcm_DeleteEntityConstraints(EntData* entity, bool withUndo) {
    if (entity == nullptr)
        return;
    std::vector<EntData*> constraints;
    Constraints(entity, &constraints, false);
    for (EntData* c : constraints) {
        Repaint(c);
        SetState(c, withUndo ? ENT_DELETED : 1, withUndo);
    }
}

void dcm_DeleteConstraintsOfKind(EntData* entity, int16_t kind, bool withUndo) {
    if (entity == nullptr)
        return;
    kelList list;
    dcm_CollectConstraints(entity, kind, &list, true, false);
    // Without undo this still sets ENT_DELETED, where dcm_DeleteEntityConstraints would set state
    // 1.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        SetState(static_cast<EntData*>(list.GetAt(i)), ENT_DELETED, withUndo);
}
