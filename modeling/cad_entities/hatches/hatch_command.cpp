// The hatch command of the pen and fill menu and the test of what can bound
// a hatch (see hatch.h).
#include <array>
#include <memory>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/hatches/crosshatch.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Turns the current selection into hatches, one for each closed chain of boundaries. The selection
// is flattened into single curves and polygons, curves with touching ends are joined into chains,
// and each chain bounds a new hatch in the model list. Both commands share this path and differ
// only in the definition they pass. All hatches of one run go into one undo command, opened only
// once there is a chain to hatch.
constexpr uint32_t kSelectFirst = 696;
constexpr uint32_t kHatchCommand = 2195;

// If the members cannot be collected the result is empty, so such a group adds no boundary and
// does not count as hatchable.
std::vector<EntData*> Members(EntData* group) {
    std::vector<EntData*> members;
    kelList list;
    if (group_CollectMembers(group, &list, 1, nullptr))
        for (int32_t i = 0; i < list.GetCount(); ++i)
            members.push_back(static_cast<EntData*>(list.GetAt(i)));
    return members;
}

// The selected boundaries in model-list order, groups given by their members.
std::vector<EntData*> SelectedBoundaries() {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().IsSelected() == 0 ||
            entity->Flags().DeleteState() != ENT_LIVE || !hatch_IsHatchable(entity))
            continue;
        if (entity->Type() == ENT_GROUP) {
            for (EntData* m : Members(entity))
                if (m->Type() != ENT_GROUP && hatch_IsHatchable(m))
                    out.push_back(m);
        } else {
            out.push_back(entity);
        }
    }
    return out;
}

// The closed boundaries in chains: curves whose ends meet belong together; a
// circle, an ellipse, a B-spline or a polygon is a chain of its own. Chains
// come in the order of their first boundary.
std::vector<std::vector<EntData*>> Chains(const std::vector<EntData*>& boundaries,
                                          const std::vector<char>& closed) {
    // A disjoint-set forest: each boundary starts as its own root, and joining two chains points
    // one root at the other.
    std::vector<int> root(boundaries.size());
    for (std::size_t i = 0; i < root.size(); ++i)
        root[i] = static_cast<int>(i);
    auto find = [&](int i) {
        while (root[i] != i)
            i = root[i] = root[root[i]];
        return i;
    };
    std::vector<std::array<Pt3D, 2>> ends(boundaries.size());
    std::vector<char> open(boundaries.size(), 0);
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(boundaries[i]);
        const int type = boundaries[i]->Type();
        // Only curves marked here can be joined. The ends are taken at parameters 0 and 1; if
        // either evaluation fails, the curve stays a chain of its own.
        if (closed[i] && curve != nullptr && type != ENT_CIRCLE && type != ENT_ELLIPSE && type != ENT_BSPL)
            open[i] = curve->Evaluate(1, 0.0, &ends[i][0], nullptr) != 0 &&
                      curve->Evaluate(1, 1.0, &ends[i][1], nullptr) != 0;
    }
    for (std::size_t i = 0; i < boundaries.size(); ++i)
        for (std::size_t j = i + 1; j < boundaries.size() && open[i]; ++j) {
            if (!open[j])
                continue;
            bool meet = false;
            for (const Pt3D& a : ends[i])
                for (const Pt3D& b : ends[j])
                    meet = meet || (a - b).Length() < 1e-6;
            if (meet)
                root[find(static_cast<int>(j))] = find(static_cast<int>(i));
        }
    std::vector<std::vector<EntData*>> chains;
    // Indexed by root, which need not be the chain's lowest index: if 0 meets 2 and 1 meets 2, but
    // 0 and 1 do not touch, the root ends up as 1. Numbering a chain when its first member is met
    // keeps the order all the same.
    std::vector<int> chainOf(boundaries.size(), -1);
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        if (!closed[i])
            continue;
        const int r = find(static_cast<int>(i));
        if (chainOf[r] < 0) {
            chainOf[r] = static_cast<int>(chains.size());
            chains.emplace_back();
        }
        chains[chainOf[r]].push_back(boundaries[i]);
    }
    return chains;
}

}  // namespace

bool hatch_IsHatchable(EntData* entity) {
    if (entity == nullptr)
        return false;
    const int32_t category = entity->Category();
    if (category == 1 || entity->Type() == ENT_POLY)
        return true;
    if (entity->Type() != ENT_GROUP)
        return false;
    // Nested groups are skipped, so the call to itself only ever receives a non-group and ends
    // there.
    for (EntData* m : Members(entity))
        if (m != entity && m->Type() != ENT_GROUP && hatch_IsHatchable(m))
            return true;
    return false;
}

namespace {

// One hatch per closed chain of the selection, in one undoable command: with
// no definition (the hatch command) or a copy of one (the crosshatch).
std::vector<HatchClass*> HatchSelection(const HatchDef* definition) {
    const std::vector<EntData*> boundaries = SelectedBoundaries();
    // Chains reads the closed flags by index, so they must match the boundaries in number and
    // order.
    const std::vector<std::vector<EntData*>> chains = Chains(boundaries, hatch_ClosedBoundaries(boundaries));
    std::vector<HatchClass*> made;
    if (chains.empty() || ModelList == nullptr) {
        status_Port().ui_ShowStatus(1, 2, IString_Text(kSelectFirst).c_str());
        return made;
    }
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(IString_Text(kHatchCommand).c_str(), 1);
    for (const std::vector<EntData*>& chain : chains) {
        auto hatch = std::make_unique<HatchClass>(definition);
        hatch->SetSubType(HATCH_CURVES);
        // A refused hatch is freed by its unique_ptr, and the remaining chains are still tried.
        if (!ModelList->Append(hatch.get()))
            continue;
        HatchClass* h = hatch.release();
        // The undo step is saved once the hatch is in the list, before it has links or lines.
        h->Undo(UNDO_REMOVE, 0);
        for (EntData* b : chain)
            h->AddBoundary(b);
        // Must follow the linking of the whole chain, since the lines are made from the linked
        // boundaries; drawing comes after that.
        h->Update();
        h->DrawAs(1);
        made.push_back(h);
    }
    // Pairs with InitList above. No path between the two returns, so the command is closed even
    // when every append was refused.
    if (history != nullptr)
        history->CloseList();
    return made;
}

}  // namespace

std::vector<HatchClass*> hatch_HatchSelection() {
    return HatchSelection(nullptr);
}

// Each hatch copies the definition, so a later crosshatch_Reset does not touch hatches already
// made. The pattern is fetched before the selection is examined.
std::vector<HatchClass*> crosshatch_HatchSelection() {
    return HatchSelection(&crosshatch_CurrentDefinition());
}
