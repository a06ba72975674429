// EntityPickIndex: the entities of a list keyed by their rank, over PickIndex.
#include "modeling/selection/pickindex/entity_pick_index.h"

#include <new>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"

// Gives each entity a key equal to its rank and keeps three structures in step: byKey_ from key to
// entity, keyOf_ back again, and the geometric index_ over the keys. Queries ask index_ for
// ascending keys and turn them into entities, which yields list order. Removed entities leave a
// null in byKey_, so the keys of the others stay valid until the next Rebuild.
PickIndexEntry EntityPickIndex::EntryOf(uint32_t key, const EntData& entity) {
    PickIndexEntry e;
    e.key = key;
    const ExtentsCache* c = entity.Extents();
    e.cached = c != nullptr;
    if (c != nullptr) {
        e.screen = {c->left, c->top, c->right, c->bottom};
        e.view = {c->viewMin.x, c->viewMin.y, c->viewMax.x, c->viewMax.y};
    }
    return e;
}

void EntityPickIndex::Clear() {
    index_.Clear();
    list_ = nullptr;
    byKey_.clear();
    keyOf_.clear();
}

bool EntityPickIndex::Rebuild(const EntListClass* list, uint64_t viewGeneration, uint64_t modelGeneration) {
    Clear();
    try {
        std::vector<PickIndexEntry> entries;
        for (EntListElement* el = EntListClass::GetHead(list); el != nullptr; el = el->Next()) {
            EntData* entity = el->GetEntity();
            // A borrowing list may hold an entity twice; the first place counts.
            if (entity == nullptr || keyOf_.count(entity) != 0)
                continue;
            // Null and repeated entries take no key: a list A, B, A, C gives the keys 0, 1 and 2.
            const auto key = static_cast<uint32_t>(byKey_.size());
            byKey_.push_back(entity);
            keyOf_.emplace(entity, key);
            entries.push_back(EntryOf(key, *entity));
        }
        if (!index_.Build(entries, viewGeneration, modelGeneration)) {
            Clear();
            return false;
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    // Set last, so that list_ stays null after a failed rebuild.
    list_ = list;
    return true;
}

bool EntityPickIndex::Append(EntData* entity) {
    if (entity == nullptr || Contains(entity))
        return false;
    const auto key = static_cast<uint32_t>(byKey_.size());
    try {
        byKey_.push_back(entity);
        keyOf_.emplace(entity, key);
    } catch (const std::bad_alloc&) {
        // The size tells which step threw: it exceeds key only if push_back had succeeded. Erasing
        // an absent entity from keyOf_ does nothing.
        if (byKey_.size() > key)
            byKey_.pop_back();
        keyOf_.erase(entity);
        return false;
    }
    if (!index_.Set(EntryOf(key, *entity))) {
        byKey_.pop_back();
        keyOf_.erase(entity);
        return false;
    }
    return true;
}

bool EntityPickIndex::Refresh(const EntData* entity) {
    auto it = keyOf_.find(entity);
    if (it == keyOf_.end())
        return false;
    // The entity keeps its key, and with it its place in the results. Set takes the old entry out
    // before placing the new one, so a failure leaves nothing in index_ and both maps must drop
    // the entity too.
    if (index_.Set(EntryOf(it->second, *entity)))
        return true;
    // Memory ran out while re-placing it: the entity is no longer indexed.
    byKey_[it->second] = nullptr;
    keyOf_.erase(it);
    return false;
}

bool EntityPickIndex::Remove(const EntData* entity) {
    auto it = keyOf_.find(entity);
    if (it == keyOf_.end())
        return false;
    index_.Remove(it->second);
    // Nulled rather than erased, since erasing would shift the key of every later entity.
    byKey_[it->second] = nullptr;
    keyOf_.erase(it);
    return true;
}

void EntityPickIndex::ToEntities(const std::vector<uint32_t>& keys, std::vector<EntData*>& out) const {
    out.clear();
    out.reserve(keys.size());
    // The keys are spread over the whole table: the reads ahead are started
    // early, so that their cache misses overlap.
    constexpr size_t kAhead = 16;
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        // The key is checked against the table before its address is formed; the prefetch itself
        // is only a hint and does not change the result.
        if (i + kAhead < n && keys[i + kAhead] < byKey_.size())
            __builtin_prefetch(&byKey_[keys[i + kAhead]]);
        const uint32_t key = keys[i];
        if (key < byKey_.size() && byKey_[key] != nullptr)
            out.push_back(byKey_[key]);
    }
}

void EntityPickIndex::ClickCandidates(int x, int y, int half, std::vector<EntData*>& out) const {
    // keys_ is shared scratch space for the const queries, so two of them must not run at once on
    // the same object.
    index_.ClickCandidates(x, y, half, keys_);
    ToEntities(keys_, out);
}

void EntityPickIndex::ClickCandidates(int x, int y, int half, int reach, std::vector<EntData*>& out) const {
    // A negative reach gives the same answer as the overload without one.
    index_.ClickCandidates(x, y, half, reach, keys_);
    ToEntities(keys_, out);
}

void EntityPickIndex::BoxCandidates(const ViewBoxQuery& box, PickIndex::BoxMode mode,
                                    std::vector<EntData*>& out) const {
    // Overwrites keys_ as the click queries do; nothing from an earlier query carries over.
    index_.BoxCandidates(box, mode, keys_);
    ToEntities(keys_, out);
}
