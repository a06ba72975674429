// Removing links and deleting dependents (see linkmgr.h).
//
// The graph may hold cycles (two entities each other's input, a chain that
// loops back), so the transitive walks here keep a visited set and an explicit
// stack: every entity is handled once and no walk recurses on the call stack.
#include <unordered_set>
#include <utility>
#include <vector>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/beep_port.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Unlinks the record from the holder's list without releasing it; false when it is not there.
bool Unhook(EntData* holder, LinkRecord* record) {
    if (holder == nullptr || record == nullptr)
        return false;
    for (LinkRecord** slot = &holder->LinkHead(); *slot != nullptr; slot = &(*slot)->next) {
        if (*slot == record) {
            link_ForgetRunEnds();
            *slot = record->next;
            record->next = nullptr;
            return true;
        }
    }
    return false;
}

}  // namespace

LinkRecord* link_FindCounterpart(const EntData* holder, const LinkRecord* record) {
    if (holder == nullptr || record == nullptr)
        return nullptr;
    EntData* other = record->other;
    if (other == nullptr || other == holder)
        return nullptr;
    const uint8_t opposite = record->role == LINK_ROLE_PARENT  ? LINK_ROLE_CHILD
                             : record->role == LINK_ROLE_CHILD ? LINK_ROLE_PARENT
                                                               : LINK_ROLE_NONE;
    // Best match first: the same kind and id; then the same kind; then any
    // record of the opposite role. A record of the same role is never taken:
    // it belongs to another pair.
    LinkRecord* sameType = nullptr;
    LinkRecord* anyOpposite = nullptr;
    for (LinkRecord* r = other->LinkHead(); r != nullptr; r = r->next) {
        if (r->other != holder || r->role != opposite)
            continue;
        if (r->type == record->type) {
            if (r->id == record->id)
                return r;
            if (sameType == nullptr)
                sameType = r;
        }
        if (anyOpposite == nullptr)
            anyOpposite = r;
    }
    return sameType != nullptr ? sameType : anyOpposite;
}

void link_RemovePair(EntData* holder, LinkRecord* record) {
    if (holder == nullptr || record == nullptr)
        return;
    if (LinkRecord* counterpart = link_FindCounterpart(holder, record))
        link_RemoveRecord(record->other, counterpart);
    link_RemoveRecord(holder, record);
}

namespace {

bool IsVisible(const EntData* e) {
    return e != nullptr && e->IsVisible();
}

// Deletes one entity: through its undo operation, or by delete state 2. When
// the undo operation could not record (no command is open) the entity is still
// deleted, so the caller's request is never silently dropped. An entity
// deleted before is left alone: recording its deletion again would bring it
// back when this command is undone.
void DeleteEntity(EntData* e, int viaUndo) {
    if (e->Flags().deleteState != ENT_LIVE)
        return;
    if (viaUndo)
        link_RecordUndo(e, UNDO_FLAG, UNDO_FLAG_DELETE);
    if (e->Flags().deleteState == ENT_LIVE)
        e->Flags().SetDeleteState(ENT_DELETED);
}

}  // namespace

bool link_RemoveRecordTo(const EntData* target, EntData* holder) {
    if (holder == nullptr || target == nullptr)
        return false;
    for (LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next) {
        if (r->other == target)
            return link_RemoveRecord(holder, r);
    }
    return false;
}

bool link_RemoveRecord(EntData* holder, LinkRecord* record) {
    if (!Unhook(holder, record))
        return false;
    link_FreeRecord(record);
    return true;
}

std::unique_ptr<LinkRecord> link_DetachRecord(EntData* holder, LinkRecord* record) {
    if (!Unhook(holder, record))
        return nullptr;
    return std::unique_ptr<LinkRecord>(record);
}

void link_Unlink(EntData* a, EntData* b) {
    if (a == nullptr || b == nullptr)
        return;
    while (link_RemoveRecordTo(b, a)) {
    }
    while (link_RemoveRecordTo(a, b)) {
    }
}

void link_ResetPlainSubtype(EntData* entity) {
    if (entity == nullptr)
        return;
    LinkServices& s = link_Services();
    if (entity->Type() == ENT_SOLID) {
        if (!s.HasKernelBody(*entity))
            s.feat_EnsureBody(*entity);
        entity->SetSubType(SOLID_PLAIN);
    } else if (entity->Type() == ENT_ASURF) {
        entity->SetSubType(ASURF_PLAIN);
    }
}

void link_RemoveAll(EntData* entity, int recordUndo, int resetChildren) {
    if (entity == nullptr || entity->LinkHead() == nullptr)
        return;
    LinkServices& s = link_Services();

    // Each list is recorded for undo once, before its first change.
    std::unordered_set<EntData*> recorded;
    auto record = [&](EntData* e) {
        if (recordUndo && e != nullptr && recorded.insert(e).second)
            s.SaveLinks(*e);
    };

    // Entities that lose all their links: the entity and, transitively, its
    // dependents through states 1 and 4. Each is stripped once.
    std::unordered_set<EntData*> stripped{entity};
    std::vector<EntData*> pending{entity};
    record(entity);
    while (!pending.empty()) {
        EntData* e = pending.back();
        pending.pop_back();
        record(e);
        while (LinkRecord* r = e->LinkHead()) {
            EntData* other = r->other;
            if (other == nullptr) {
                link_RemoveRecord(e, r);
                continue;
            }
            if (other == e) {
                beep_Port().win_Beep();
                link_RemoveRecord(e, r);
                continue;
            }
            if (r->role == LINK_ROLE_PARENT) {
                if (r->state == LINK_STATE_NORMAL || r->state == LINK_STATE_HISTORY) {
                    if (stripped.insert(other).second) {
                        record(other);
                        pending.push_back(other);
                        // The dependent loses this parent; its other parents go when it is stripped.
                        if (!recordUndo && resetChildren)
                            link_ResetPlainSubtype(other);
                    }
                } else {
                    record(other);
                }
            } else if (r->role == LINK_ROLE_CHILD) {
                record(other);
                if (!recordUndo && resetChildren)
                    link_ResetPlainSubtype(e);
            } else {
                link_ShowStatus(LINK_TEXT_BAD_ROLE);
                LOGGER_Error("link_RemoveAll -- record with an invalid role", __FILE__, __LINE__);
                record(other);
            }
            link_RemovePair(e, r);
        }
    }
}

void link_DeleteLinked(EntData* entity, int viaUndo, int alsoHistoryParents) {
    if (entity == nullptr)
        return;
    // Depth first in list order, as a recursion would go, but on an explicit
    // stack and with every entity entered once, so cycles end.
    std::unordered_set<EntData*> seen{entity};
    std::vector<std::pair<EntData*, LinkRecord*>> stack{{entity, entity->LinkHead()}};
    while (!stack.empty()) {
        LinkRecord* r = stack.back().second;
        if (r == nullptr) {
            stack.pop_back();
            continue;
        }
        stack.back().second = r->next;
        EntData* other = r->other;
        if (other == nullptr)
            continue;
        if (r->role == LINK_ROLE_PARENT &&
            (r->state == LINK_STATE_NORMAL || r->state == LINK_STATE_HISTORY)) {
            if (!seen.insert(other).second)
                continue;
            if (IsVisible(other))
                other->DrawAs(5);
            DeleteEntity(other, viaUndo);
            stack.emplace_back(other, other->LinkHead());
        } else if (r->role == LINK_ROLE_CHILD && r->state == LINK_STATE_HISTORY && alsoHistoryParents) {
            if (IsVisible(other))
                other->DrawAs(5);
            // Only a hidden solid of the history goes with its result; no walk from there.
            if (other->Type() == ENT_SOLID && other->Flags().hiddenState != 0)
                DeleteEntity(other, viaUndo);
        }
    }
}
