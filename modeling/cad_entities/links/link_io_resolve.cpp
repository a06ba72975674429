// Resolving the link records of a read by entity id, and renumbering the ids
// of a merge.
//
// Records are written parents before children in the usual model order, so
// most targets are the entity of the last hit, its neighbour, or the last
// drawing view; those are tried first. The rest is looked up in an index of the
// read's entities by id, built the first time it is needed, so that a document
// with many records whose targets are far away or missing costs a linear pass
// rather than a walk of the model per record. Only the entities of the read are
// searched: an entity that was in the model before a merge is never a target.
#include <algorithm>
#include <unordered_map>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/link_io.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"

namespace {

class Resolver {
  public:
    explicit Resolver(EntListElement* first) : first_(first) {}

    // Sets the record's target; false when no entity of the read has its id.
    bool Resolve(LinkRecord* record) {
        const int32_t id = record->otherId;
        if (Matches(lastBackward_, id)) {
            record->other = lastBackward_;
            return true;
        }
        if (Matches(lastForward_, id)) {
            record->other = lastForward_;
            return true;
        }
        if (Matches(lastView_, id)) {
            record->other = lastView_;
            return true;
        }
        if (lastHit_ != nullptr) {
            EntListElement* neighbour = lastHit_->Next();
            if (neighbour != nullptr && Matches(neighbour->GetEntity(), id)) {
                record->other = neighbour->GetEntity();
                return true;
            }
        }
        if (id == -1)
            return false;
        EntListElement* hit = Find(id);
        if (hit == nullptr)
            return false;
        EntData* target = hit->GetEntity();
        record->other = target;
        if (record->role == LINK_ROLE_PARENT) {
            lastForward_ = target;
        } else {
            lastBackward_ = target;
        }
        if (target->Type() == ENT_AUXVIEW)
            lastView_ = target;
        lastHit_ = hit;
        return true;
    }

  private:
    static bool Matches(const EntData* e, int32_t id) { return e != nullptr && e->GetId() == id; }

    // The first element of the read whose entity has the id.
    EntListElement* Find(int32_t id) {
        if (!indexed_) {
            indexed_ = true;
            for (EntListElement* e = first_; e != nullptr; e = e->Next())
                if (EntData* entity = e->GetEntity())
                    index_.emplace(entity->GetId(), e);  // the first of equal ids wins
        }
        auto it = index_.find(id);
        return it != index_.end() ? it->second : nullptr;
    }

    EntListElement* first_;
    EntData* lastBackward_ = nullptr;
    EntData* lastForward_ = nullptr;
    EntData* lastView_ = nullptr;
    EntListElement* lastHit_ = nullptr;
    bool indexed_ = false;
    std::unordered_map<int32_t, EntListElement*> index_;
};

// Resolves the records of one entity; counts the unresolved ones and shows the
// status text at the first of them.
int32_t ResolveEntity(Resolver& resolver, EntData* entity, bool& warn) {
    int32_t unresolved = 0;
    link_ForgetRunEnds();
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        r->other = nullptr;
        if (resolver.Resolve(r))
            continue;
        if (r->otherId != -1) {
            ++unresolved;
            if (warn) {
                link_ShowStatus(LINK_TEXT_UNRESOLVED);
                warn = false;
            }
        }
        r->otherId = -1;
    }
    return unresolved;
}

}  // namespace

int32_t link_ResolveAfterRead(EntListElement* first) {
    // One walk of the read's entities instead of three: a document of a million
    // entities spends most of such a walk waiting for memory.
    Resolver resolver(first);
    bool warn = true;
    int32_t unresolved = 0;
    int32_t largest = 0;
    for (EntListElement* e = first; e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        entity->SetFileId(entity->GetId());
        largest = std::max(largest, entity->GetId());
        unresolved += ResolveEntity(resolver, entity, warn);
    }
    link_RenumberAfterRead(first, largest);
    return unresolved;
}

void link_RenumberAfterRead(EntListElement* first, int32_t largest) {
    if (first != nullptr && first->Prev() != nullptr) {
        link_RenumberIds(first);  // a merge: the ids move, and the largest with them
    } else if (first != nullptr) {
        ent_SetNextEntityId(std::max(std::max<int32_t>(largest, 1) + 1, ent_GetNextEntityId()));
    }
}

int32_t link_ResolveAll(EntListElement* first) {
    Resolver resolver(first);
    bool warn = true;
    int32_t unresolved = 0;
    for (EntListElement* e = first; e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            unresolved += ResolveEntity(resolver, entity, warn);
    return unresolved;
}

void link_OffsetRecordIds(EntData* entity, int32_t offset) {
    if (entity == nullptr)
        return;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
        if (r->otherId != -1)
            r->otherId += offset;
}

void link_OffsetIds(EntListElement* first, int32_t offset) {
    for (EntListElement* e = first; e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        entity->Flags().entityId += offset;
        link_OffsetRecordIds(entity, offset);
    }
}

void link_RenumberIds(EntListElement* first) {
    if (first == nullptr)
        return;
    if (first->Prev() != nullptr)
        link_OffsetIds(first, ent_GetNextEntityId());
    int32_t largest = 0;
    for (EntListElement* e = first; e != nullptr; e = e->Next())
        if (const EntData* entity = e->GetEntity())
            largest = std::max(largest, entity->GetId());
    // Never lowered: ids handed out while the entities were made (a read into
    // a staging list that is merged later) must stay unique.
    ent_SetNextEntityId(std::max(std::max<int32_t>(largest, 1) + 1, ent_GetNextEntityId()));
}
