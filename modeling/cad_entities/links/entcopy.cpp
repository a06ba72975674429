// Copying an entity with its inputs (see entcopy.h).
#include "modeling/cad_entities/links/entcopy.h"

#include <unordered_set>

#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Null counts as not live, so callers can pass a record's other end without testing it first.
bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

// A broken contract of the copy: reported, and the whole copy is abandoned.
void Fail(EntCopyMap& map, const char* text, int line) {
    // Nothing is deleted here. The flag only stops the recursion, and feat_CopyEntityWithHistory
    // then frees what was made through feat_AbandonCopy.
    LOGGER_Error(text, __FILE__, line);
    map.failed = true;
}

// The instance transform kinds (set by the instance code) that are copied as
// the instance itself.
bool KeepsInstance(int16_t kind) {
    // Exact values, not a bit mask: 3 is not kept although 1 and 2 are.
    return kind == 1 || kind == 2 || kind == 4 || kind == 8 || kind == 16;
}

// State and extra data are not compared: a record to the same entity with equal type, role and id
// counts as present even if its state differs.
bool HasRecord(EntData* holder, const EntData* other, const LinkRecord* like) {
    for (LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next) {
        if (r->other == other && r->type == like->type && r->role == like->role && r->id == like->id)
            return true;
    }
    return false;
}

// A null source means the originals have no record in this direction, so nothing is added. The
// duplicate test lets the same pair be copied more than once without doubling records.
void CopyRecord(const LinkRecord* source, EntData* holder, EntData* other) {
    if (source == nullptr || HasRecord(holder, other, source))
        return;
    link_AddRecordExact(holder, other, source->type, source->role, source->state, source->id,
                        source->ExtraLen(), source->extra.empty() ? nullptr : source->extra.data());
}

}  // namespace

// Each direction is copied by itself, since each end holds its own record. Equal copies are
// refused because an instance and the solid it stands for can share one copy, which would
// otherwise be linked to itself.
void feat_CopyLinkPair(EntData* a, EntData* b, EntData* copyA, EntData* copyB) {
    if (a == nullptr || b == nullptr || copyA == nullptr || copyB == nullptr || copyA == copyB)
        return;
    CopyRecord(link_FindRecordTo(a, b), copyA, copyB);
    CopyRecord(link_FindRecordTo(b, a), copyB, copyA);
}

// Makes the bare copy without any links and enters it in the map. A second call for the same
// entity logs an error but returns the first copy and does not fail the whole operation.
EntData* feat_CopyOne(EntData* entity, kelList* list, EntCopyMap& map) {
    if (entity == nullptr) {
        Fail(map, "pEntFrom", __LINE__);
        return nullptr;
    }
    auto found = map.copies.find(entity);
    if (found != map.copies.end()) {
        LOGGER_Error("map_Entities_Old_New.count(pEntFrom) == 0", __FILE__, __LINE__);
        return found->second;
    }
    EntData* copy = nullptr;
    if (entity->Type() == ENT_SOLID) {
        copy = link_Services().Solid_Copy(*entity);
    } else {
        copy = entity->Clone(Matrix3D());
        if (copy != nullptr)
            copy->SetSubType(entity->IsSubType());
    }
    if (copy == nullptr) {
        Fail(map, "pEntTo", __LINE__);
        return nullptr;
    }
    if (copy->IsSubType() != entity->IsSubType()) {
        Fail(map, "pEntFrom->IsSubType()==pEntTo->IsSubType()", __LINE__);
        delete copy;
        return nullptr;
    }
    // The copy is not in map.made yet, so it must be deleted here; feat_AbandonCopy would not find
    // it.
    if (list != nullptr && !list->Add(copy)) {
        Fail(map, "feat_CopyOne -- the copy list cannot grow", __LINE__);
        delete copy;
        return nullptr;
    }
    // Entered before any input is visited, so an input reached again, even through a loop of
    // links, finds this copy instead of making another.
    map.copies.emplace(entity, copy);
    map.made.push_back(copy);
    return copy;
}

// Depth-first copy of an entity and the live inputs behind it. `from` is the original that led
// here and `to` its copy; both are null at the start of a walk. A null result with map.failed set
// means the caller must abandon everything.
EntData* feat_CopyWithInputs(EntData* entity, EntData* from, EntData* to, kelList* list, EntCopyMap& map) {
    if (map.failed)
        return nullptr;
    if (entity == nullptr) {
        Fail(map, "pEntFrom", __LINE__);
        return nullptr;
    }
    auto found = map.copies.find(entity);
    if (found != map.copies.end()) {
        // An input shared by two entities is copied once; the second visit only adds the link to
        // its second user and does not walk its inputs again.
        feat_CopyLinkPair(entity, from, found->second, to);
        return found->second;
    }

    LinkServices& s = link_Services();
    // An instance whose transform is not one of the plain kinds is copied as
    // the solid it instances: the last solid of that history.
    EntData* instance = nullptr;
    if (entity->IsSubType() == SOLID_INSTANCE && !KeepsInstance(Instance_GetTransformKind(entity))) {
        EntData* copyParent = nullptr;
        EntData* historyParent = nullptr;
        if (link_FindParent(entity->LinkHead(), LINK_COPY, 1, &copyParent) && copyParent != nullptr &&
            link_FindParent(copyParent->LinkHead(), LINK_SOLID_HISTORY, 1, &historyParent) &&
            historyParent != nullptr) {
            EntData* owner = s.Solid_FindFeatureOwner(historyParent, false, true);
            if (owner != nullptr) {
                instance = entity;
                entity = owner;
            }
        }
    }
    if (instance != nullptr) {
        // The map holds the owner, not the instance, so the lookup is repeated after the switch.
        // The links to `from` are still read from the instance, because it is the instance that
        // `from` is linked to.
        found = map.copies.find(entity);
        if (found != map.copies.end()) {
            feat_CopyLinkPair(instance, from, found->second, to);
            return found->second;
        }
    }

    EntData* copy = feat_CopyOne(entity, list, map);
    if (copy == nullptr)
        return nullptr;
    // Hidden only once the whole copy has succeeded, so that the undo command
    // never names a copy that an abandoned copy deletes.
    if (instance != nullptr)
        map.toHide.push_back(copy);
    if (from != nullptr) {
        if (to == nullptr) {
            Fail(map, "pRefEntTo", __LINE__);
            return nullptr;
        }
        feat_CopyLinkPair(instance != nullptr ? instance : entity, from, copy, to);
    }

    // The live inputs, history links first, each once, in list order.
    std::vector<EntData*> parents;
    std::unordered_set<const EntData*> listed;
    // Pass 0 takes history records, pass 1 the others. With records B (plain), A (history), B
    // (plain), the parents come out as A, B.
    for (int pass = 0; pass < 2; ++pass) {
        for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
            const bool history = r->state == LINK_STATE_HISTORY;
            // In a record with the child role this entity is the child and r->other its input.
            // Inputs that are not live are left out, so the copy gets no link to them.
            if (r->role != LINK_ROLE_CHILD || !IsLive(r->other) || history != (pass == 0))
                continue;
            if (listed.insert(r->other).second)
                parents.push_back(r->other);
        }
    }
    for (EntData* parent : parents) {
        feat_CopyWithInputs(parent, entity, copy, list, map);
        if (map.failed)
            return nullptr;
    }
    return copy;
}

// Takes the copies out of the list, unlinks them, then deletes them, in that order. The originals
// are untouched, and the emptied map holds no dangling pointers.
void feat_AbandonCopy(kelList* list, EntCopyMap& map) {
    for (EntData* copy : map.made) {
        if (list != nullptr)
            list->Remove(copy);
    }
    // Unlink every copy (both records of each pair) before deleting any, so
    // that no destructor walks into a copy deleted before it.
    for (EntData* copy : map.made) {
        while (LinkRecord* r = copy->LinkHead())
            link_RemovePair(copy, r);
    }
    for (EntData* copy : map.made)
        delete copy;
    map.made.clear();
    map.copies.clear();
    map.toHide.clear();
}

// Returns 1 and the copy, or 0 with *outCopy null after everything made has been discarded. A
// solid is copied from the last solid of its history, whichever solid of it was passed in.
int16_t feat_CopyEntityWithHistory(EntData* entity, kelList* list, EntData** outCopy) {
    if (outCopy != nullptr)
        *outCopy = nullptr;
    if (entity == nullptr)
        return 0;
    LinkServices& s = link_Services();
    EntCopyMap map;
    EntData* copy = nullptr;
    if (entity->Type() == ENT_SOLID) {
        EntData* last = s.Solid_FindFeatureOwner(entity, false, true);
        EntData* first = s.Solid_FindTopSolid(entity);
        EntData* base = first != nullptr ? first : entity;
        // A holder made now is recorded in the open command by its maker.
        EntData* root = s.Solid_GetRootSolid(base, true, nullptr);
        if (last == nullptr)
            last = entity;
        if (root != nullptr && root != last) {
            // The root is copied first and alone. When the walk later reaches it as an input it
            // finds this copy and only adds links, so the root's own inputs are not followed.
            EntData* rootCopy = feat_CopyOne(root, list, map);
            if (rootCopy != nullptr)
                copy = feat_CopyWithInputs(last, root, rootCopy, list, map);
        } else {
            copy = feat_CopyWithInputs(last, nullptr, nullptr, list, map);
        }
    } else {
        copy = feat_CopyWithInputs(entity, nullptr, nullptr, list, map);
    }

    if (map.failed || copy == nullptr) {
        feat_AbandonCopy(list, map);
        return 0;
    }
    for (EntData* hidden : map.toHide) {
        link_RecordUndo(hidden, UNDO_FLAG, UNDO_FLAG_HIDE);
        if (hidden->Flags().hiddenState == 0)
            hidden->Flags().hiddenState = 1;
    }
    if (outCopy != nullptr)
        *outCopy = copy;
    return 1;
}

// For an instance, gives the solid it was made from; otherwise the first parent of the entity
// itself. *isInstance becomes 1 for an instance even when no source is found, so a null result
// must be read together with it.
EntData* feat_GetInstanceSource(EntData* entity, int16_t* isInstance) {
    if (isInstance != nullptr)
        *isInstance = 0;
    if (entity == nullptr)
        return nullptr;
    LinkServices& s = link_Services();
    EntData* first = s.Solid_FindTopSolid(entity);
    if (first == nullptr)
        return nullptr;
    if (first->Type() == ENT_SOLID && first->IsSubType(SOLID_INSTANCE)) {
        EntData* source = nullptr;
        // A direct history parent wins; without one, the search goes through the copy parent to
        // that entity's history parent.
        if (!link_FindParent(first->LinkHead(), LINK_SOLID_HISTORY, 1, &source) || source == nullptr) {
            EntData* copyParent = nullptr;
            source = nullptr;
            if (link_FindParent(first->LinkHead(), LINK_COPY, 1, &copyParent) && copyParent != nullptr)
                link_FindParent(copyParent->LinkHead(), LINK_SOLID_HISTORY, 1, &source);
        }
        // A source that is not a solid is returned as found.
        if (source != nullptr && source->Type() == ENT_SOLID)
            source = s.Solid_FindFeatureOwner(source, false, false);
        if (isInstance != nullptr)
            *isInstance = 1;
        return source;
    }
    EntData* parent = nullptr;
    link_FindParent(entity->LinkHead(), LINK_ALL, 1, &parent);
    return parent;
}
