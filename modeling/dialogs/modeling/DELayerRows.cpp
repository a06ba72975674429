// The Layer Manager's row rules (see DELayerRows.h).
#include "modeling/dialogs/modeling/DELayerRows.h"

#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/modeling/DETexts.h"
#include "modeling/ui/tree/tree.h"

namespace {

// Widths of the zones inside the left margin and the column area.
constexpr int16_t kMarkWidth = 21;
// Offsets count from the part's left edge with both ends inside. In the left margin the mark
// covers 0 to 21 and the visibility box 23 to 43, so offset 22 is a gap; the column area runs on
// without one: 0 to 21, 22 to 43, then 44 onward.
constexpr int16_t kVisibleFrom = 23;
constexpr int16_t kVisibleTo = 43;
constexpr int16_t kColorFrom = 22;
constexpr int16_t kColorTo = 43;
constexpr int16_t kCountFrom = 44;

// All four edges belong to the rectangle, so a zone from 0 to 21 is 22 pixels wide.
bool Inside(const kelRect& r, const kelPoint& p) {
    return r.IsValid() && p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The parent whose children are the layer's siblings: the root for a
// top-level layer, -1 for the root itself or an unknown layer.
int16_t SiblingParent(const LayerClass& table, int16_t id) {
    // The root is turned away before its parent is asked for, so a result of 0 can only mean a
    // top-level layer.
    if (id <= 0 || table.HasLayer(id) == 0)
        return -1;
    const int16_t parent = table.GetParent(id);
    return parent < 0 ? 0 : parent;
}

}  // namespace

// Only reads the table, so the menu can ask it merely to enable an item.
bool LayerTree_MayDelete(const LayerClass& table, int16_t id) {
    if (id <= 0 || table.HasLayer(id) == 0)
        return false;
    if (table.IsCurrentBranch(id) != 0 || table.IsLocked(id) != 0)
        return false;
    // A negative id means that no dimension layer is set, and the ancestor test is then skipped.
    const int16_t dimension = table.GetDimensionLayer();
    return dimension < 0 || table.IsAncestorOrSelf(id, dimension) == 0;
}

// Has to run while the layer is still in the table, because its place among its siblings decides
// the answer. With siblings 3, 5 and 8, deleting 5 gives 8 and deleting 8 gives 5; an only child
// gives its parent.
int16_t LayerTree_NeighbourAfterDelete(const LayerClass& table, int16_t id, int mask) {
    const int16_t parent = SiblingParent(table, id);
    if (parent < 0)
        return -1;
    int16_t before = -1;
    for (int16_t sibling = table.GetFirst(mask, 0, parent); sibling != -1;
         sibling = table.GetNext(sibling, mask, 0, parent)) {
        if (sibling != id) {
            before = sibling;
            continue;
        }
        const int16_t after = table.GetNext(sibling, mask, 0, parent);
        if (after != -1)
            return after;
        break;
    }
    // A layer that the mask leaves out is not met in the walk, so the last sibling walked is the
    // answer then.
    return before != -1 ? before : parent;
}

// Repeated clicks on a layer outside any coloured parent run through no colour, 1, 2 and so on to
// 9, then back to no colour.
int16_t LayerTree_ColorStep(LayerClass& table, int16_t id) {
    if (table.HasLayer(id) == 0)
        return 0;
    int16_t own = 0, throughParent = 0;
    if (table.HasColorOverride(id, &own, &throughParent) == 0) {
        table.SetColorIndex(id, 1);
        // The table is asked again, so a refresh code goes back only when the colour really took
        // hold.
        return table.HasColorOverride(id) != 0 ? LAYERTREE_REFRESH_COLOR_SET : 0;
    }
    if (throughParent != 0)
        return 0;
    // The start value lies above 9, so a colour for which no index is stored ends in the clearing
    // branch.
    int index = 255;
    table.GetColorIndex(id, &index);
    if (index < 9) {
        table.SetColorIndex(id, index + 1);
        return LAYERTREE_REFRESH_COLOR_SET;
    }
    table.SetUseLayerColor(id, 0);
    return LAYERTREE_REFRESH_COLOR_CLEARED;
}

// The order of the checks matters: a null name has to be caught before the comparison and the
// search read it.
LayerRename LayerTree_CheckRename(const LayerClass& table, int16_t id, const char* name) {
    const int16_t parent = SiblingParent(table, id);
    if (parent < 0)
        return LayerRename::NoLayer;
    if (name == nullptr || name[0] == '\0')
        return LayerRename::EmptyName;
    if (table.GetName(id) == name)
        return LayerRename::Unchanged;
    const int16_t found = table.FindItem(name, LAYER_ALL_KINDS, 0, parent);
    return found != -1 && found != id ? LayerRename::SiblingHasName : LayerRename::Accept;
}

// All six zones are laid out from the one rectangle, whichever part it belongs to; HitTest then
// looks only at those of the part in question. With left at 100, zone 3 is 123 to 143 and zone 5
// is 122 to 143.
kelDELayerRowZones::kelDELayerRowZones(const kelRect& part) {
    const kelRect none(0, 0, -1, -1);
    for (kelRect& z : zone)
        z = none;
    if (!part.IsValid())
        return;
    const auto at = [&](int16_t from, int16_t to) {
        return kelRect(static_cast<int16_t>(part.left + from), part.top, static_cast<int16_t>(part.left + to),
                       part.bottom);
    };
    zone[1] = at(0, kMarkWidth);
    zone[2] = part;
    zone[3] = at(kVisibleFrom, kVisibleTo);
    zone[4] = at(0, kMarkWidth);
    zone[5] = at(kColorFrom, kColorTo);
    zone[6] = kelRect(static_cast<int16_t>(part.left + kCountFrom), part.top, part.right, part.bottom);
}

// Zones 1 and 4 are the same rectangle, so only the part bit tells the current mark from the lock.
// The bit has to come alone: a value with several bits matches no case and gives 0.
int kelDELayerRowZones::HitTest(uint32_t partFlag, const kelPoint& point) const {
    const auto first = [&](std::initializer_list<int> zones) {
        for (int z : zones)
            if (Inside(zone[z], point))
                return z;
        return 0;
    };
    switch (partFlag) {
        case KEL_TREE_ZONE_CHECK:
            return first({1, 3});
        case KEL_TREE_ZONE_LABEL:
            return first({2});
        case KEL_TREE_ZONE_TRAILER:
            return first({4, 5, 6});
        default:
            return 0;
    }
}

// Works in two passes: the model walk fills the own counts, then each count is added to the totals
// up the parent chain. Both vectors are cleared first, so the object can be used again for the
// next rebuild.
void LayerTree_Counts::Compute(const LayerClass& table, const EntListClass* model) {
    own_.clear();
    total_.clear();
    for (EntListElement* e = EntListClass::GetHead(model); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().hiddenState != 0 || entity->Flags().deleteState != ENT_LIVE)
            continue;
        const int16_t layer = entity->GetLayer();
        if (layer < 0)
            continue;
        if (static_cast<std::size_t>(layer) >= own_.size())
            own_.resize(static_cast<std::size_t>(layer) + 1, 0);
        ++own_[static_cast<std::size_t>(layer)];
    }
    total_.assign(own_.size(), 0);
    // Each layer's own count climbs to every layer above it; a parent chain
    // is at most as long as the table has layers, which bounds a damaged one.
    const std::size_t limit = own_.size() + 1;
    for (std::size_t id = 0; id < own_.size(); ++id) {
        if (own_[id] == 0 || table.HasLayer(static_cast<int16_t>(id)) == 0)
            continue;
        int16_t at = static_cast<int16_t>(id);
        for (std::size_t steps = 0; at >= 0 && steps < limit; ++steps) {
            // A parent may have a higher id than any layer holding entities. With entities only in
            // layer 3 inside layer 9, the vector starts with 4 places and grows to 10 here.
            if (static_cast<std::size_t>(at) >= total_.size())
                total_.resize(static_cast<std::size_t>(at) + 1, 0);
            total_[static_cast<std::size_t>(at)] += own_[id];
            at = at == 0 ? -1 : table.GetParent(at);
        }
    }
}

// With total 12 and own 5, a collapsed parent shows "12+" and an expanded one "5". Without
// children the expanded state is ignored and the total is shown.
std::string LayerTree_CountText(int32_t total, int32_t own, bool hasChildren, bool expanded) {
    if (expanded && hasChildren)
        return std::to_string(own);
    return std::to_string(total) + (hasChildren && total != own ? "+" : "");
}

// With total 12 and own 5, the collapsed tip splits the column's "12+" into 5 and 7, while the
// expanded tip adds to the column's "5" the total 12 and the 7 below.
std::string LayerTree_CountTip(int32_t total, int32_t own, bool hasChildren, bool expanded) {
    const std::string n = std::to_string(total);
    if (!hasChildren)
        return IString_Text(DE_TEXT_ENTITIES) + ": " + n;
    const std::string below = IString_Text(DE_TEXT_IN_SUBLAYERS) + ": " + std::to_string(total - own);
    if (expanded)
        return IString_Text(DE_TEXT_ENTITIES_ALL) + ": " + n + " / " + below;
    return IString_Text(DE_TEXT_ENTITIES) + ": " + std::to_string(own) + " / " + below;
}
