// The repair pass after a read: one-sided links, group cycles, the history of
// old documents, subtypes of entities that lost their parents, and orphaned
// members of drawing views.
#include "modeling/cad_entities/links/link_io_repair.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"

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

// The records of the model grouped by the pair they belong to: a parent-role
// record of P naming C and a child-role record of C naming P, of the same kind
// and id, are the two halves of one link. Counting both halves per key makes
// whether a record has its counterpart one lookup however long the other
// entity's list is (a group or a drawing view may have thousands).
struct PairKey {
    const EntData* parent;
    const EntData* child;
    uint8_t type;
    int16_t id;
    bool operator==(const PairKey& o) const {
        return parent == o.parent && child == o.child && type == o.type && id == o.id;
    }
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        const std::size_t a = std::hash<const void*>()(k.parent);
        const std::size_t b = std::hash<const void*>()(k.child);
        const std::size_t c = (static_cast<std::size_t>(k.type) << 16) ^ static_cast<uint16_t>(k.id);
        return a ^ (b * 0x9E3779B97F4A7C15ull) ^ (c * 0xC2B2AE3D27D4EB4Full);
    }
};
struct Halves {
    int32_t parents = 0;   // parent-role records of the key
    int32_t children = 0;  // child-role records of the key
};

// A record that can have a counterpart: resolved, of role 1 or 2, naming
// another entity. A record naming its own holder has none.
bool CanPair(const EntData* holder, const LinkRecord* r) {
    return (r->role == LINK_ROLE_PARENT || r->role == LINK_ROLE_CHILD) && r->other != holder;
}

PairKey KeyOf(const EntData* holder, const LinkRecord* r) {
    return r->role == LINK_ROLE_PARENT ? PairKey{holder, r->other, r->type, r->id}
                                       : PairKey{r->other, holder, r->type, r->id};
}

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
                // Both memberships go, each with its counterpart, so that no
                // half of either link is left behind.
                link_RemovePair(g, r);
                for (LinkRecord* q = h->LinkHead(); q != nullptr; q = q->next) {
                    if (q->role == LINK_ROLE_CHILD && q->type == LINK_GROUP && q->other == g) {
                        link_RemovePair(h, q);
                        break;
                    }
                }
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
    std::unordered_map<PairKey, Halves, PairKeyHash> pairs;
    bool anyResolved = false;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
            if (r->other == nullptr)
                continue;
            anyResolved = true;
            if (!CanPair(entity, r))
                continue;
            Halves& h = pairs[KeyOf(entity, r)];
            ++(r->role == LINK_ROLE_PARENT ? h.parents : h.children);
        }
    }
    if (!anyResolved)
        return 0;
    // Each half pairs with one half of the other side: the halves a key has
    // more of on one side than on the other are one-sided, and so is every
    // record that cannot pair at all (another role, its own holder). Removing
    // one never takes away another record's counterpart, so one sweep finds
    // them all.
    int32_t removed = 0;
    std::vector<LinkRecord*> doomed;
    ForEachAfter(after, [&](EntData* entity) {
        doomed.clear();
        for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
            if (r->other == nullptr)
                continue;
            if (!CanPair(entity, r)) {
                doomed.push_back(r);
                continue;
            }
            Halves& h = pairs[KeyOf(entity, r)];
            int32_t& mine = r->role == LINK_ROLE_PARENT ? h.parents : h.children;
            const int32_t theirs = r->role == LINK_ROLE_PARENT ? h.children : h.parents;
            if (mine > theirs) {
                --mine;
                doomed.push_back(r);
            }
        }
        for (LinkRecord* r : doomed)
            if (link_RemoveRecord(entity, r))
                ++removed;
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

namespace {

// The primitive solids rebuild from their own points and sizes: they need no
// parent, and a record saved without its body depends on keeping its subtype.
bool IsPrimitiveSolid(const EntData* entity) {
    const uint8_t s = entity->IsSubType();
    return (s >= 100 && s <= 102) || s == 110 || (s >= 120 && s <= 122) || (s >= 130 && s <= 132) ||
           (s >= 135 && s <= 137) || (s >= 140 && s <= 142) || (s >= 150 && s <= 152) ||
           (s >= 160 && s <= 165);
}

}  // namespace

int32_t link_AdjustSubtypes(EntData* after, int recordUndo) {
    LinkServices& services = link_Services();
    int32_t madePlain = 0;
    ForEachAfter(after, [&](EntData* entity) {
        EntData* parent = nullptr;
        if (entity->Type() == ENT_SOLID) {
            // A plain solid stays as it is: it has no parents to lose (one
            // without a body is reported by the reader instead).
            if (entity->IsSubType() == SOLID_PLAIN)
                return;
            if (IsPrimitiveSolid(entity))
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
            ++madePlain;
            return;
        }
        if (entity->Type() == ENT_ASURF && entity->IsSubType() != ASURF_PLAIN &&
            entity->IsSubType() != kSurfaceInstance &&
            !link_FindParent(entity->LinkHead(), LINK_ALL, 1, &parent)) {
            if (recordUndo != 0)
                entity->Undo(LINK_UNDO_FLAG, kUndoFlagSubtype);
            entity->SetSubType(ASURF_PLAIN);
            entity->Flags().SetNeedsRegen(0);
            ++madePlain;
        }
    });
    return madePlain;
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

namespace {

// The render-property and view-member steps of the repair in one walk: each
// looks at and changes only the entity at hand, and neither reads what the
// other writes.
int32_t ClearMarksAndDropOrphans(EntData* after) {
    int32_t dropped = 0;
    ForEachAfter(after, [&dropped](EntData* entity) {
        if (entity->Type() == ENT_RENDER_PROPS)
            entity->Flags().SetNeedsRegen(0);
        if (entity->LinkHead() == nullptr && entity->Flags().ownerViewId != 0) {
            dropped += entity->Flags().DeleteState() == ENT_LIVE ? 1 : 0;
            entity->Flags().SetDeleteState(ENT_TEMPORARY);
        }
    });
    return dropped;
}

}  // namespace

int32_t link_RemoveRecordsToDropped(EntData* after) {
    int32_t removed = 0;
    ForEachAfter(after, [&removed](EntData* entity) {
        if (entity->Flags().DeleteState() != ENT_LIVE)
            return;
        for (LinkRecord* r = entity->LinkHead(); r != nullptr;) {
            LinkRecord* next = r->next;
            if (r->other != nullptr && r->other != entity && r->other->Flags().DeleteState() != ENT_LIVE) {
                // The counterpart lives on the other entity, so `next` stays.
                link_RemovePair(entity, r);
                ++removed;
            }
            r = next;
        }
    });
    return removed;
}

int32_t link_RepairAfterRead(EntData* after, double fileVersion, LinkRepairCount* count) {
    LinkRegenPhaseScope phase(1);
    const int32_t removed = link_FixOneSided(after);
    link_CleanGroups();
    link_UpgradeOldHistory(fileVersion, after);
    // What a step takes out (an empty group, an orphaned view member, an entity
    // stored in another state) leaves the records that name it, which no save
    // writes: they go, and the steps run again for what lost its last link (a
    // holder whose parent went, a view's members when the view went). The
    // model the read gives is then the one every read of its save gives. Each
    // round takes entities out or stops, so the rounds end.
    int32_t madePlain = 0;
    int32_t dropped = 0;
    for (;;) {
        madePlain += link_AdjustSubtypes(after, 0);
        dropped += ClearMarksAndDropOrphans(after);
        if (link_RemoveRecordsToDropped(after) == 0)
            break;
        link_CleanGroups();
    }
    if (count != nullptr) {
        count->madePlain += madePlain;
        count->viewMembersDropped += dropped;
    }
    return removed;
}

void link_RepairAfterUnlinkedRead(EntData* after, double fileVersion, LinkRepairCount* count) {
    if (after != nullptr) {
        // Entities from before the read take part in the group clean-up, and
        // they may have records: the full pass gives the same result.
        link_RepairAfterRead(after, fileVersion, count);
        return;
    }
    LinkRepairCount local;
    LinkRepairCount& out = count != nullptr ? *count : local;
    LinkRegenPhaseScope phase(1);
    // No entity has a record: nothing is one-sided, no group has members and
    // so no cycle, and no history needs upgrading. What is left decides each
    // entity by itself alone, so the steps run entity by entity, in the order
    // of the full pass, in one walk.
    LinkServices& services = link_Services();
    ForEachAfter(nullptr, [&](EntData* entity) {
        FlagData& flags = entity->Flags();
        const bool noRecords = entity->LinkHead() == nullptr;
        if (noRecords && (IsGroup(entity) || flags.hiddenState == kHiddenByGroup))
            flags.SetDeleteState(ENT_TEMPORARY);
        if (entity->Type() == ENT_SOLID) {
            bool created = false;
            if (entity->IsSubType() != SOLID_PLAIN && !IsPrimitiveSolid(entity) &&
                services.Solid_GetRootSolid(entity, false, &created) == nullptr &&
                entity->IsSubType() != kSolidRootless) {
                entity->SetSubType(SOLID_PLAIN);
                flags.SetNeedsRegen(0);
                ++out.madePlain;
            }
        } else if (entity->Type() == ENT_ASURF && entity->IsSubType() != ASURF_PLAIN &&
                   entity->IsSubType() != kSurfaceInstance) {
            entity->SetSubType(ASURF_PLAIN);
            flags.SetNeedsRegen(0);
            ++out.madePlain;
        }
        if (entity->Type() == ENT_RENDER_PROPS)
            flags.SetNeedsRegen(0);
        if (noRecords && flags.ownerViewId != 0) {
            out.viewMembersDropped += flags.DeleteState() == ENT_LIVE ? 1 : 0;
            flags.SetDeleteState(ENT_TEMPORARY);
        }
    });
}
