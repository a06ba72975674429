// Selecting in the Feature Tree (see FeatureTreeSelect.h).
#include "modeling/dialogs/modeling/featuretree/FeatureTreeSelect.h"

#include <algorithm>
#include <unordered_set>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/featuretree/DEObjsTreeItem.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/winevents.h"

// Turns a click on a tree row into the model's selection and shows on the final solid what that
// feature contributed. FeatureTree_OnItemSelected drives it: the old selection and marks go first,
// then the row's entity becomes the single record, and FeatureTree_HighlightFeature works out new
// edges and faces by comparing the solid with its first input. Edges are marked on the owner that
// Solid_FindFeatureOwner returns, not on the clicked solid as such. The ids of marked owners stay
// in g_highlighted until FeatureTree_ClearSolidHighlights takes the marks off.
int16_t FeatureTree_PointEdit = 0;

namespace {

constexpr int16_t kMarkEdges = 5;
constexpr int16_t kClearMarks = 1;
constexpr uint8_t kHolder = 53;
constexpr uint8_t kInstanceVariant = 248;
constexpr uint8_t kNoNewFaces = 247;
// Features that act on one face, found by the face they reference.
constexpr uint8_t kFaceFeatures[] = {225, 231, 234, 239, 244};
// Bounds the wait for the mouse button by a number of polls, not by time, so a button reported as
// held for good cannot hang the handler.
constexpr int kButtonPollLimit = 10000;

// The solids whose edges the tree marked, by entity id.
std::unordered_set<int32_t> g_highlighted;

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}

bool HasDrawWindow() {
    return globals != nullptr && globals->CurDrawWindow != -1;
}

// The selection set holds exactly one record: the entity, pick kind 3.
void SelectOnly(EntData* entity) {
    if (gSelect == nullptr || entity == nullptr)
        return;
    gSelect->DeselectAll(false);
    PickResult record;
    record.entity = entity;
    record.kind = FEATURETREE_PICK_KIND;
    record.redraw = 0;
    gSelect->AddRecord(record, 1, true);
}

void Draw(EntData* entity) {
    if (HasDrawWindow())
        entity->DrawAs(1);
}

// The first input of the entity through any link.
EntData* FirstParent(const EntData* entity) {
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->other != nullptr)
            return r->other;
    return nullptr;
}

// Needs a non-null owner. An empty list leaves the owner's marks and selected flag as they were.
// Otherwise the owner's id is remembered, because the later clearing finds solids by id and not by
// pointer.
void MarkEdges(EntData* owner, const std::vector<int32_t>& edges) {
    if (edges.empty())
        return;
    owner->SetPointMarks(static_cast<int32_t>(edges.size()), edges.data(), kMarkEdges);
    owner->Flags().SetSelected(1);
    g_highlighted.insert(owner->GetId());
    Draw(owner);
}

bool ShownEntity(const EntData* e) {
    if (e->Flags().hiddenState != 0 || e->Flags().deleteState != ENT_LIVE || e->Flags().shown == 0)
        return false;
    return CurrentLayerTable == nullptr || CurrentLayerTable->IsVisible(e->GetLayer()) != 0;
}

// The ids of the body's faces (kind 1) or edges (kind 2), else the stored ones.
std::vector<int32_t> BodyIds(const SolidClass* solid, int kind, const std::vector<int32_t>& stored) {
    IdList list;
    GEI_GetSubEntityIds(solid, kind, &list);
    std::vector<int32_t> ids(list.begin(), list.end());
    return !ids.empty() ? ids : stored;
}

}  // namespace

std::vector<int32_t> FeatureTree_EdgeIds(EntData* entity) {
    std::vector<int32_t> ids;
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (solid == nullptr)
        return ids;
    // The sources are tried in order of preference: edge curves with a positive id, then the
    // body's edges, then the stored list. A later one is used only when those before it gave no
    // id.
    for (const auto& curve : solid->EdgeCurves())
        if (curve->EdgeId() > 0)
            ids.push_back(curve->EdgeId());
    return !ids.empty() ? ids : BodyIds(solid, 2, solid->data.EdgeIds);
}

std::vector<int32_t> FeatureTree_FaceIds(EntData* entity) {
    std::vector<int32_t> ids;
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (solid == nullptr)
        return ids;
    if (const FaceListClass* facets = solid->FacetList(false))
        for (int32_t i = 0; i < facets->GetCount(); ++i)
            if (const int32_t id = facets->GetFaceId(i); id != -1)
                ids.push_back(id);
    return !ids.empty() ? ids : BodyIds(solid, 1, solid->FaceIds());
}

std::vector<int32_t> FeatureTree_NewIds(const std::vector<int32_t>& ids, const std::vector<int32_t>& base) {
    // Ids 3, 5, 7, 9 against a base of 3, 7 give 5, 9. An id repeated in the first list stays
    // repeated, and an empty base returns the whole list.
    const std::unordered_set<int32_t> old(base.begin(), base.end());
    std::vector<int32_t> out;
    for (const int32_t id : ids)
        if (old.count(id) == 0)
            out.push_back(id);
    return out;
}

void FeatureTree_ClearSolidHighlights(bool redraw) {
    if (g_highlighted.empty() || ModelList == nullptr)
        return;
    bool any = false;
    // Walks the model list instead of keeping pointers, so an owner that has left the list since
    // it was marked is simply not met.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (IsSolid(entity) && g_highlighted.count(entity->GetId()) != 0) {
            entity->SetPointMarks(0, nullptr, kClearMarks);
            any = true;
        }
    }
    g_highlighted.clear();
    if (any && redraw && HasDrawWindow())
        view_RedrawCurrentView();
}

void FeatureTree_DeselectAll() {
    if (gSelect == nullptr)
        return;
    bool owners = false;
    // The loop runs over its own copy of the records, so a change to the selection set meanwhile
    // cannot disturb it.
    const std::vector<PickResult> records = gSelect->SelList();
    for (const PickResult& record : records) {
        EntData* entity = record.entity;
        if (entity == nullptr || entity->Flags().selected == 0)
            continue;
        entity->SetPointMarks(0, nullptr, kClearMarks);
        entity->Flags().SetSelected(0);
        // A feature's edge marks sit on its owner, which need not be the solid in the record, so
        // the owner is cleared as well. An entity that is not a solid is its own owner.
        EntData* owner = IsSolid(entity) ? Solid_FindFeatureOwner(entity, false, true) : entity;
        if (owner == nullptr)
            continue;
        owners = true;
        owner->SetPointMarks(0, nullptr, kClearMarks);
        owner->Flags().SetSelected(0);
        if (owner->IsVisible())
            Draw(owner);
    }
    if (owners && HasDrawWindow())
        view_RedrawCurrentView();
}

void FeatureTree_HighlightFeature(EntData* entity, const int32_t* edgeIds, int32_t edgeCount) {
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (solid == nullptr)
        return;
    if (solid->IsSubType() == kHolder) {
        EntData* top = nullptr;
        link_FindParent(solid->LinkHead(), LINK_SOLID_HISTORY, 1, &top);
        if (top == nullptr)
            return;
        // The holder gives up its selected flag, and the owner reached through the history link
        // replaces it as the one record of the selection set.
        solid->Flags().SetSelected(0);
        if (EntData* owner = Solid_FindFeatureOwner(top, false, true)) {
            SelectOnly(owner);
            Draw(owner);
        }
        return;
    }
    EntData* owner = Solid_FindFeatureOwner(solid, false, true);
    if (owner == nullptr)
        return;
    if (std::find(std::begin(kFaceFeatures), std::end(kFaceFeatures), solid->IsSubType()) !=
        std::end(kFaceFeatures)) {
        // Here the edges are the owner's curves that have the referenced face on either side. No
        // comparison with an input is made and no new faces are handed over.
        std::vector<int32_t> edges;
        const int32_t face = solid->RefFace1();
        if (auto* result = dynamic_cast<SolidClass*>(owner))
            for (const auto& curve : result->EdgeCurves())
                if (curve->FirstFaceId() == face || curve->SecondFaceId() == face)
                    edges.push_back(curve->EdgeId());
        MarkEdges(owner, edges);
        return;
    }
    const std::vector<int32_t> ownerEdges = FeatureTree_EdgeIds(owner);
    EntData* parent = FirstParent(solid);
    const bool parentSolid = IsSolid(parent);
    std::vector<int32_t> newEdges;
    // Ids from the caller win over the computed difference. With neither ids nor a solid as first
    // input the list stays empty, and MarkEdges then does nothing.
    if (edgeIds != nullptr && edgeCount > 0)
        newEdges.assign(edgeIds, edgeIds + edgeCount);
    else if (parentSolid)
        newEdges = FeatureTree_NewIds(FeatureTree_EdgeIds(solid), FeatureTree_EdgeIds(parent));
    std::vector<int32_t> newFaces;
    if (parentSolid && solid->IsSubType() != kInstanceVariant && solid->IsSubType() != kNoNewFaces)
        newFaces = FeatureTree_NewIds(FeatureTree_FaceIds(solid), FeatureTree_FaceIds(parent));
    // The flag is raised only together with a non-empty list. The select handler lowers it before
    // each selection, so it does not stay up from the row before.
    if (!newFaces.empty() && gSelect != nullptr) {
        gSelect->DEFeatureFaces = newFaces;
        gSelect->deFeatureFacesInUse = 1;
    }
    // Only the new edges that the chain's result still has can be shown on it.
    const std::unordered_set<int32_t> shown(ownerEdges.begin(), ownerEdges.end());
    std::vector<int32_t> marked;
    // New edges 5 and 9 on an owner that has 3 and 5 mark just 5, since 9 is no longer on the
    // result.
    for (const int32_t id : newEdges)
        if (shown.count(id) != 0)
            marked.push_back(id);
    MarkEdges(owner, marked);
}

void FeatureTree_OnItemSelected(kelDEObjsTreeItem* item, int32_t /*argument*/) {
    if (gSelect != nullptr)
        gSelect->deFeatureFacesInUse = 0;
    for (int polls = 0; polls < kButtonPollLimit && win_PollMouseButton() != 0; ++polls) {
    }
    if (HasDrawWindow())
        win_ActivateWindow(globals->CurDrawWindow, 0);
    // Refresh requests made meanwhile only mark the tree for a later rebuild.
    const uint8_t refresh = globals != nullptr ? globals->ExplorerRefreshEnabled : 1;
    if (globals != nullptr)
        globals->ExplorerRefreshEnabled = 0;
    FeatureTree_DeselectAll();
    // The marks are cleared without a redraw of their own, because the whole view is redrawn below
    // once the new highlight is set.
    FeatureTree_ClearSolidHighlights(false);
    EntData* entity = item != nullptr ? item->Entity() : nullptr;
    if (entity != nullptr && gSelect != nullptr) {
        SelectOnly(entity);
        if (IsSolid(entity)) {
            // This variant is selected like any other solid but gets no edge or face highlight.
            if (entity->IsSubType() != kInstanceVariant)
                FeatureTree_HighlightFeature(entity, nullptr, 0);
        } else if (ShownEntity(entity)) {
            Draw(entity);
        }
        // The view is drawn again whole: the OpenGL view keeps no picture of
        // an entity drawn alone once it is next painted.
        if (HasDrawWindow())
            view_RedrawCurrentView();
    }
    editobject_Port().Refresh(0);
    // The saved value is put back, not a fixed 1, so a refresh that was already off stays off.
    if (globals != nullptr)
        globals->ExplorerRefreshEnabled = refresh;
    if (FeatureTree_PointEdit != 0)
        gLeaveTool = FEATURETREE_LEAVE_POINT_PICK;
}
