// The anchor index of feature locations (see anchor_index.h).
#include "modeling/cad_entities/holetools/anchor_index.h"

#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/soltools/solid_input.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Cells as wide as the tolerance: a match lies in the cell of the position
// or in one of its neighbours.
constexpr double kCell = SOLTOOL_SAME_ANCHOR;

// Rounds down rather than towards zero, so cells keep one width on both sides of 0: a quarter cell
// below zero gives -1, a quarter cell above gives 0.
int64_t CellOf(double v) {
    return static_cast<int64_t>(std::floor(v / kCell));
}

}  // namespace

// Gives the place an entity can anchor at: a point's first def point or a circle's centre. For
// other types, null or a point without def points it answers false and leaves *at alone.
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

// Works in unsigned arithmetic, where negative cell numbers and overflowing products wrap in a
// defined way.
uint64_t AnchorIndex::Key(int64_t x, int64_t y, int64_t z) {
    // A mix of the three cell numbers; collisions only cost a distance test.
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

// Indexes the visible points and circles of the model list as they stand now. Entries hold plain
// entity pointers and a copy of the position, so the entities must outlive the index, and a later
// move is not followed.
AnchorIndex::AnchorIndex(const EntData* skip) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // Counted before the skips below, so the order is the place in the list, and a point added
        // later ranks above all of these.
        ++next_;
        if (entity == nullptr || entity == skip || !entity->IsVisible())
            continue;
        Pt3D at;
        if (soltool_AnchorPosition(entity, &at))
            Add(entity, at, next_);
    }
}

void AnchorIndex::Add(EntData* entity, const Pt3D& at, int64_t order) {
    cells_[Key(CellOf(at.x), CellOf(at.y), CellOf(at.z))].push_back(Entry{entity, order, at});
    ++count_;
}

// Answers the match with the highest order, not the nearest one. Visibility is asked again here
// because an entity may have been hidden since it was indexed.
EntData* AnchorIndex::Find(const Pt3D& position) const {
    const int64_t cx = CellOf(position.x), cy = CellOf(position.y), cz = CellOf(position.z);
    const Entry* best = nullptr;
    // Searches 27 cells, as a match can lie across a cell border: with tolerance t, an entry at
    // 0.9t is in cell 0 and a position at 1.1t in cell 1, though they are only 0.2t apart.
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
                if (it == cells_.end())
                    continue;
                for (const Entry& entry : it->second)
                    if (Pt3D_Distance(entry.at, position) < SOLTOOL_SAME_ANCHOR &&
                        (best == nullptr || entry.order > best->order) && entry.entity->IsVisible())
                        best = &entry;
            }
    return best != nullptr ? best->entity : nullptr;
}

// Links the feature to an anchor at one of its def points, reusing an indexed entity when one
// matches and otherwise appending a new point to the model list. Null means that no link was
// added.
EntData* AnchorIndex::FindOrMake(EntData* feature, int32_t pointIndex, bool* made) {
    if (made != nullptr)
        *made = false;
    if (feature == nullptr || pointIndex < 0 || pointIndex >= feature->AllocatedPts())
        return nullptr;
    const Pt3D position = feature->RefPts(pointIndex);
    EntData* anchor = Find(position);
    // A feature may itself be in the index, and it must not be linked to itself as its own anchor.
    if (anchor == feature)
        anchor = nullptr;
    if (anchor == nullptr) {
        auto* point = new PointClass(position);
        if (ModelList == nullptr || !ModelList->Append(point)) {
            // The list did not take the point, so it is still owned here.
            delete point;
            return nullptr;
        }
        // Recorded in the calling tool's command, so that undoing it takes the point too.
        if (undo_IsOpen())
            point->Undo(UNDO_REMOVE, 0);
        point->DrawAs(1);
        // Indexed at once, so that the next feature at this position shares the point instead of
        // making another.
        Add(point, position, ++next_);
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
