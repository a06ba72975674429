// The anchor index of feature locations (see anchor_index.h).
#include "modeling/tools/holes/anchor_index.h"

#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Cells as wide as the tolerance: a match lies in the cell of the position
// or in one of its neighbours.
constexpr double kCell = SOLTOOL_SAME_ANCHOR;

// Floor, not a plain cast, keeps the cells equally wide across zero: with a cell of 0.0001,
// -0.00005 gives -0.5 and so cell -1, while truncation would put it in cell 0 together with
// 0.00005.
int64_t CellOf(double v) {
    return static_cast<int64_t>(std::floor(v / kCell));
}

}  // namespace

// The type is tested before the cast to CircleClass, and *at is written only when the answer is
// true.
bool soltool_AnchorPosition(const EntData* anchor, Pt3D* at) {
    if (anchor == nullptr)
        return false;
    if (anchor->Type() == ENT_POINT && anchor->AllocatedPts() > 0) {
        *at = anchor->RefPts(0);
        return true;
    }
    if (anchor->Type() == ENT_CIRCLE) {
        *at = static_cast<const CircleClass*>(anchor)->GetCenter();
        return true;
    }
    return false;
}

uint64_t AnchorIndex::Key(int64_t x, int64_t y, int64_t z) {
    // A mix of the three cell numbers; collisions only cost a distance test.
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

// The walk follows the model list, so a higher entry index means a later entity; Find relies on
// that order. The list's size is only an upper bound for the reserved space, since the loop leaves
// out other types and hidden entities.
AnchorIndex::AnchorIndex(const EntData* skip) {
    const int32_t size = ModelList != nullptr ? ModelList->Count() : 0;
    entries_.reserve(static_cast<size_t>(size));
    cells_.reserve(static_cast<size_t>(size));
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity == skip)
            continue;
        const int32_t type = entity->Type();
        if ((type != ENT_POINT && type != ENT_CIRCLE) || !entity->IsVisible())
            continue;
        Pt3D at;
        if (soltool_AnchorPosition(entity, &at))
            Add(entity, at);
    }
}

// Puts the new entry at the head of its cell's chain. If entry 0 is the head and entry 3 falls in
// the same cell, entry 3 gets next = 0 and the cell then holds 3, so indices fall strictly along a
// chain. The old head must be read into the entry before the cell is overwritten.
void AnchorIndex::Add(EntData* entity, const Pt3D& at) {
    const auto index = static_cast<int32_t>(entries_.size());
    auto [cell, fresh] = cells_.try_emplace(Key(CellOf(at.x), CellOf(at.y), CellOf(at.z)), index);
    entries_.push_back(Entry{entity, at, fresh ? -1 : cell->second});
    cell->second = index;
    ++count_;
}

EntData* AnchorIndex::Find(const Pt3D& position) const {
    const int64_t cx = CellOf(position.x), cy = CellOf(position.y), cz = CellOf(position.z);
    int32_t best = -1;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
                // As chains run downwards, the walk can stop at the first index not above best:
                // with best = 7, a chain 9, 5, 2 has only 9 tested.
                for (int32_t i = it != cells_.end() ? it->second : -1; i > best;
                     i = entries_[static_cast<size_t>(i)].next) {
                    const Entry& entry = entries_[static_cast<size_t>(i)];
                    // Visibility is tested again because an entity may have been hidden since it
                    // was indexed. The entries hold bare pointers, so indexed entities must
                    // outlive the searches.
                    if (Pt3D_Distance(entry.at, position) < SOLTOOL_SAME_ANCHOR && entry.entity->IsVisible())
                        best = i;
                }
            }
    return best >= 0 ? entries_[static_cast<size_t>(best)].entity : nullptr;
}

EntData* AnchorIndex::FindOrMake(EntData* feature, int32_t pointIndex, bool* made) {
    if (made != nullptr)
        *made = false;
    if (feature == nullptr || pointIndex < 0 || pointIndex >= feature->AllocatedPts())
        return nullptr;
    const Pt3D position = feature->RefPts(pointIndex);
    EntData* anchor = Find(position);
    // A feature cannot anchor itself, so finding it counts as finding nothing and a new point is
    // made.
    if (anchor == feature)
        anchor = nullptr;
    if (anchor == nullptr) {
        auto* point = new PointClass(position);
        if (ModelList == nullptr || !ModelList->Append(point)) {
            // The list did not take the point, so it is freed here, before the undo record, the
            // index or any link refers to it.
            delete point;
            return nullptr;
        }
        // Recorded in the calling tool's command, so that undoing it takes the point too.
        if (undo_IsOpen())
            point->Undo(UNDO_REMOVE, 0);
        point->DrawAs(1);
        Add(point, position);
        anchor = point;
        if (made != nullptr)
            *made = true;
    } else if (undo_IsOpen()) {
        // The user's own point gains a link: its list is recorded first.
        undo_SaveLinks(anchor);
    }
    link_Add(anchor, feature, SOLTOOL_LINK_ANCHOR, 0, 2);
    return anchor;
}
