// The repair pass after a read: one-sided links, group cycles, the history of
// old documents, subtypes of entities that lost their parents, and orphaned
// members of drawing views.
#include "modeling/cad_entities/core/link_io_repair.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/cad_entities/core/linkservices.h"

namespace {

constexpr uint8_t kSolidRootless = 248;  // a solid subtype that keeps its own form
constexpr uint8_t kSurfaceInstance = 29;
constexpr int kUndoFlagSubtype = 10;
constexpr uint8_t kHiddenByGroup = 2;

// Calls f for every entity of the model list after `after`.
template <typename F>
void ForEachAfter(EntData* after, F f) {
    if (ModelList == nullptr)
        return;
    for (EntListElement* e = ModelList->NextAfter(after); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            f(entity);
}

// The records of the model indexed by (holder, other, role), counted, so that
// whether a record's other side lists it back is one lookup however long the
// other entity's list is (a group or a drawing view may have thousands).
struct SideKey {
    const EntData* holder;
    const EntData* other;
    uint8_t role;
    bool operator==(const SideKey& o) const {
        return holder == o.holder && other == o.other && role == o.role;
    }
};
struct SideKeyHash {
    std::size_t operator()(const SideKey& k) const {
        const std::size_t a = std::hash<const void*>()(k.holder);
        const std::size_t b = std::hash<const void*>()(k.other);
        return a ^ (b * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(k.role) << 1);
    }
};

bool IsGroup(const EntData* e) {
    return e != nullptr && e->Type() == ENT_GROUP;
}

// A role-2 LINK_GROUP record of the holder naming target.
bool HasGroupParentRecord(const EntData* holder, const EntData* target) {
    for (const LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->type == LINK_GROUP && r->other == target)
            return true;
    return false;
}

// Breaks the cycles of one group; true when it removed anything.
bool BreakCyclesOf(EntData* g) {
    bool changed = false;
    for (bool again = true; again;) {
        again = false;
        for (LinkRecord* r = g->LinkHead(); r != nullptr; r = r->next) {
            if (r->role != LINK_ROLE_CHILD || r->type != LINK_GROUP)
                continue;
            EntData* h = r->other;
            if (h == g) {
                link_RemoveRecordTo(g, g);
                again = changed = true;
                break;
            }
            if (IsGroup(h) && HasGroupParentRecord(h, g)) {
                link_RemoveRecordTo(g, h);
                link_RemoveRecordTo(h, g);
                h->Flags().hiddenState = 0;
                again = changed = true;
                break;
            }
        }
    }
    return changed;
}

}  // namespace

int32_t link_FixOneSided(EntData* after) {
    if (ModelList == nullptr)
        return 0;
    std::unordered_map<SideKey, int32_t, SideKeyHash> sides;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
            if (r->other != nullptr)
                ++sides[SideKey{entity, r->other, r->role}];
    }
    if (sides.empty())
        return 0;
    // Removing a record without counterpart never takes away another record's
    // counterpart (it has the wrong role for that), so one sweep finds them all.
    int32_t removed = 0;
    std::vector<LinkRecord*> doomed;
    ForEachAfter(after, [&](EntData* entity) {
        doomed.clear();
        for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
            if (r->other == nullptr || (r->role != LINK_ROLE_PARENT && r->role != LINK_ROLE_CHILD))
                continue;
            const uint8_t opposite = r->role == LINK_ROLE_PARENT ? LINK_ROLE_CHILD : LINK_ROLE_PARENT;
            auto it = sides.find(SideKey{r->other, entity, opposite});
            if (it == sides.end() || it->second <= 0)
                doomed.push_back(r);
        }
        for (LinkRecord* r : doomed) {
            --sides[SideKey{entity, r->other, r->role}];
            if (link_RemoveRecord(entity, r))
                ++removed;
        }
    });
    return removed;
}

bool link_BreakGroupCycle() {
    bool changed = false;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* g = e->GetEntity();
        if (IsGroup(g) && BreakCyclesOf(g))
            changed = true;
    }
    return changed;
}

void link_CleanGroups() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->LinkHead() != nullptr)
            continue;
        if (IsGroup(entity) || entity->Flags().hiddenState == kHiddenByGroup)
            entity->Flags().SetDeleteState(ENT_TEMPORARY);
    }
    while (link_BreakGroupCycle()) {
    }
}

void link_UpgradeOldHistory(double fileVersion, EntData* after) {
    if (fileVersion > 2.61 + 1e-9)
        return;
    ForEachAfter(after, [](EntData* entity) {
        if (entity->Type() != ENT_SOLID)
            return;
        if (entity->IsSubType() == SOLID_HISTORY_HOLDER) {
            EntData* child = nullptr;
            if (link_FindChild(entity->LinkHead(), LINK_ALL, 1, &child))
                link_Propagate(1, entity);
            return;
        }
        if (entity->IsSubType() != SOLID_SPLIT)
            return;
        for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
            if (r->role != LINK_ROLE_PARENT || r->type != LINK_SOLID_SPLIT || r->other == nullptr)
                continue;
            LinkRecord* back = link_FindCounterpart(entity, r);
            if (r->state == LINK_STATE_NORMAL)
                r->state = LINK_STATE_HISTORY;
            if (back != nullptr && back->state == LINK_STATE_NORMAL)
                back->state = LINK_STATE_HISTORY;
        }
    });
}

void link_AdjustSubtypes(EntData* after, int recordUndo) {
    LinkServices& services = link_Services();
    ForEachAfter(after, [&](EntData* entity) {
        EntData* parent = nullptr;
        if (entity->Type() == ENT_SOLID) {
            // A plain solid without a body stays as it is: deleting it would
            // lose the user's data, and the reader reports it instead.
            if (entity->IsSubType() == SOLID_PLAIN && !services.HasKernelBody(*entity))
                return;
            bool created = false;
            if (services.Solid_GetRootSolid(entity, false, &created) != nullptr ||
                entity->IsSubType() == kSolidRootless ||
                link_FindParent(entity->LinkHead(), LINK_ALL, 1, &parent))
                return;
            if (recordUndo != 0)
                entity->Undo(LINK_UNDO_FLAG, kUndoFlagSubtype);
            entity->SetSubType(SOLID_PLAIN);
            entity->Flags().SetNeedsRegen(0);
            return;
        }
        if (entity->Type() == ENT_ASURF && entity->IsSubType() != ASURF_PLAIN &&
            entity->IsSubType() != kSurfaceInstance &&
            !link_FindParent(entity->LinkHead(), LINK_ALL, 1, &parent)) {
            if (recordUndo != 0)
                entity->Undo(LINK_UNDO_FLAG, kUndoFlagSubtype);
            entity->SetSubType(ASURF_PLAIN);
            entity->Flags().SetNeedsRegen(0);
        }
    });
}

void link_ClearRenderPropsMarks(EntData* after) {
    ForEachAfter(after, [](EntData* entity) {
        if (entity->Type() == ENT_RENDER_PROPS)
            entity->Flags().SetNeedsRegen(0);
    });
}

int32_t link_DropOrphanViewMembers(EntData* after) {
    int32_t dropped = 0;
    ForEachAfter(after, [&](EntData* entity) {
        if (entity->LinkHead() == nullptr && entity->Flags().ownerViewId != 0) {
            entity->Flags().SetDeleteState(ENT_TEMPORARY);
            ++dropped;
        }
    });
    return dropped;
}

int32_t link_RepairAfterRead(EntData* after, double fileVersion) {
    LinkRegenPhaseScope phase(1);
    const int32_t removed = link_FixOneSided(after);
    link_CleanGroups();
    link_UpgradeOldHistory(fileVersion, after);
    link_AdjustSubtypes(after, 0);
    link_ClearRenderPropsMarks(after);
    link_DropOrphanViewMembers(after);
    return removed;
}
