// EntityPickIndex: the pick index of one view over the entities of a list.
//
// It reads each entity's extents cache (the screen rectangle and the view box
// that the entity computed for the current view) and keys the entity by its
// rank in the list, so candidates come back as entities in list order.
//
// It holds plain pointers to the entities: the owner must rebuild it (or
// Remove the entity) before an entity it holds is deleted, which the model
// generation makes plain: every change of the model list moves it on.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "modeling/selection/pickindex/pick_index.h"

class EntData;
class EntListClass;

class EntityPickIndex {
  public:
    // The entry of an entity: its cache's screen rectangle and the x and y of
    // its view box, or no cache.
    static PickIndexEntry EntryOf(uint32_t key, const EntData& entity);

    // Walks the list from its head and indexes every entity, in order. False
    // (empty) when memory could not be had.
    bool Rebuild(const EntListClass* list, uint64_t viewGeneration, uint64_t modelGeneration);
    void Clear();
    // Whether the content stands for this list, view mapping and model state.
    bool IsCurrent(const EntListClass* list, uint64_t viewGeneration, uint64_t modelGeneration) const {
        return list == list_ && index_.IsCurrent(viewGeneration, modelGeneration);
    }
    // Records that the model moved on to `modelGeneration` through changes the
    // owner passed on one by one (Append, Refresh, Remove).
    void SetModelGeneration(uint64_t modelGeneration) { index_.SetModelGeneration(modelGeneration); }

    // An entity appended at the end of the list: indexed after all others.
    // False when it is already indexed or memory could not be had.
    bool Append(EntData* entity);
    // Reads the entity's cache again (its extents changed, such as a tight box
    // that replaced the loose one). False when it is not indexed.
    bool Refresh(const EntData* entity);
    // Takes the entity out; false when it was not indexed.
    bool Remove(const EntData* entity);
    bool Contains(const EntData* entity) const { return keyOf_.count(entity) != 0; }
    std::size_t Size() const { return index_.Size(); }
    // True when the index would answer faster rebuilt (see PickIndex::WantsRebuild).
    bool WantsRebuild() const { return index_.WantsRebuild(); }

    // The entities that pass the click pick's quick screen test for the pixel
    // (x, y) and half the pick aperture, in list order. `out` is replaced.
    void ClickCandidates(int x, int y, int half, std::vector<EntData*>& out) const;
    // The same, asking zero-width and zero-height rectangles only within
    // `reach` pixels of the pixel (PickIndex_ClickQuickTestWithin).
    void ClickCandidates(int x, int y, int half, int reach, std::vector<EntData*>& out) const;
    // The entities a box pick must test for the view-plane box, in list order:
    // with Overlapping every one whose cached view box touches the box (what a
    // crossing pick, and an inside pick in a view not along an axis, must
    // test), with Inside every one whose cached box lies wholly inside; both
    // with every entity without a proper cached box.
    void BoxCandidates(const ViewBoxQuery& box, PickIndex::BoxMode mode, std::vector<EntData*>& out) const;

    const PickIndex& Index() const { return index_; }

  private:
    void ToEntities(const std::vector<uint32_t>& keys, std::vector<EntData*>& out) const;

    PickIndex index_;
    const EntListClass* list_ = nullptr;
    std::vector<EntData*> byKey_;  // null where an entity was removed
    std::unordered_map<const EntData*, uint32_t> keyOf_;
    // The keys of the last query, kept so that a big answer (every entity
    // with a degenerate screen rectangle is a click candidate) reuses its
    // memory instead of faulting fresh pages in at every click.
    mutable std::vector<uint32_t> keys_;
};
