// The layers of sketches (see sketch_layers.h).
#include "modeling/sketch/sketch_layers.h"

#include <algorithm>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"

namespace {

// Gives the first parent over links of the given type, or null when the entity is null or has no
// such parent.
EntData* FirstParent(EntData* e, uint8_t type) {
    EntData* out = nullptr;
    return e != nullptr && link_FindParent(e->LinkHead(), type, 1, &out) ? out : nullptr;
}

// The type is tested before the static cast, so the callers get null for anything but a solid and
// return without touching its data.
SolidClass* SketchSolid(EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID ? static_cast<SolidClass*>(e) : nullptr;
}

// The layer's own switch; each transition refreshes the table once at its
// end rather than once per layer (a refresh walks the model).
void Show(int16_t id, bool on) {
    // Ids of 0 and below are ignored, which covers the -1 of a layer that was not created. Only
    // the flag changes here, so a run of Show calls has to end with a refresh.
    if (CurrentLayerTable != nullptr && id > 0 && CurrentLayerTable->HasLayer(id))
        CurrentLayerTable->SetFlags(id, on ? 1 : 0, LAYER_VISIBLE);
}

void RefreshVisibility() {
    if (CurrentLayerTable != nullptr)
        CurrentLayerTable->Refresh(LAYER_REFRESH_VISIBILITY, 0);
}

// The layer's own visibility switch, not that of its parents.
bool OwnVisible(int16_t id) {
    if (CurrentLayerTable == nullptr || !CurrentLayerTable->HasLayer(id))
        return false;
    return CurrentLayerTable->TestFlags(id, LAYER_VISIBLE) != 0;
}

bool Visible(int16_t id) {
    return CurrentLayerTable != nullptr && CurrentLayerTable->HasLayer(id) &&
           CurrentLayerTable->IsVisible(id) != 0;
}

}  // namespace

int16_t sketch_LayersContainer() {
    if (CurrentLayerTable == nullptr)
        return -1;
    const std::string name = sketch_Text(SKETCH_STR_CONTAINER);
    // The container is recognised by its name alone. Once it exists, later calls find it here and
    // add no second one, so callers can ask for it whenever they need the id.
    const int16_t found = CurrentLayerTable->FindByName(name.c_str(), 1, -1);
    if (found >= 0)
        return found;
    return CurrentLayerTable->AddLayer(name.c_str(), 0, 1);
}

int16_t sketch_CreateLayers(int32_t n, SketchLayerIds* out) {
    const int16_t container = sketch_LayersContainer();
    if (container < 0 || out == nullptr)
        return -1;
    std::string group = sketch_LayerName(SKETCH_STR_GROUP_LAYER, n);
    std::string geometry = sketch_LayerName(SKETCH_STR_GEOMETRY_LAYER, n);
    std::string constraint = sketch_LayerName(SKETCH_STR_CONSTRAINT_LAYER, n);
    std::string dimension = sketch_LayerName(SKETCH_STR_DIMENSION_LAYER, n);
    std::string construction = sketch_LayerName(SKETCH_STR_CONSTRUCTION_LAYER, n);
    // Only the group name is tested, but all five names get the suffix so that they stay a
    // matching set. For n = 3 and a next entity id of 512, each name ends in "3 512".
    if (CurrentLayerTable->FindByName(group.c_str(), 1, -1) >= 0) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, " %ld", static_cast<long>(ent_GetNextEntityId()));
        for (std::string* name : {&group, &geometry, &constraint, &dimension, &construction})
            *name += suffix;
    }
    // The group comes first because its new id is the parent of the other four layers.
    out->group = CurrentLayerTable->AddLayer(group.c_str(), container, 1);
    out->construction = CurrentLayerTable->AddLayer(construction.c_str(), out->group, 1);
    out->geometry = CurrentLayerTable->AddLayer(geometry.c_str(), out->group, 1);
    out->constraint = CurrentLayerTable->AddLayer(constraint.c_str(), out->group, 1);
    out->dimension = CurrentLayerTable->AddLayer(dimension.c_str(), out->group, 1);
    return container;
}

void sketch_SaveLayerState() {
    SketchModeState& s = sketch_State();
    // Cleared before the table test, so that without a layer table no list from an earlier session
    // is left behind.
    s.savedVisibleLayers.clear();
    if (CurrentLayerTable == nullptr)
        return;
    s.savedCurrentLayer = CurrentLayerTable->GetCurrentIndex();
    for (int16_t id : CurrentLayerTable->CollectIds(LAYER_ALL_KINDS, 1, -1))
        if (CurrentLayerTable->IsVisible(id) != 0)
            s.savedVisibleLayers.push_back(id);
}

void sketch_RestoreLayerState() {
    SketchModeState& s = sketch_State();
    if (CurrentLayerTable == nullptr)
        return;
    // The layer may have been deleted during the session; the current layer then stays as it is.
    if (CurrentLayerTable->HasLayer(s.savedCurrentLayer) && s.savedCurrentLayer > 0) {
        CurrentLayerTable->SetCurrent(s.savedCurrentLayer);
        Show(s.savedCurrentLayer, true);
    }
    // This only switches layers on. Layers that became visible during the session are not hidden
    // here; sketch_LeaveLayers settles the sketch's own ones after this call.
    for (int16_t id : s.savedVisibleLayers)
        Show(id, true);
    RefreshVisibility();
}

// Also gives 1 for an unset id and for a layer created after the save. With 2 and 5 saved, 5 gives
// 0 and 9 gives 1.
int16_t sketch_LayerWasHidden(int16_t id) {
    const std::vector<int16_t>& saved = sketch_State().savedVisibleLayers;
    return std::find(saved.begin(), saved.end(), id) == saved.end() ? 1 : 0;
}

void sketch_StoreLayerVisibility(EntData* sketch) {
    SolidClass* solid = SketchSolid(sketch);
    if (solid == nullptr)
        return;
    // S5 keeps the dimension layer's visibility and S6 the constraint layer's;
    // sketch_ApplyLayerVisibility reads them back in the same pairing when the sketch is edited
    // again.
    solid->data.S5 = Visible(sketch_LayerId(sketch, SketchLayer::dimensions)) ? 1 : 0;
    solid->data.S6 = Visible(sketch_LayerId(sketch, SketchLayer::constraints)) ? 1 : 0;
}

void sketch_ApplyLayerVisibility(EntData* sketch) {
    SolidClass* solid = SketchSolid(sketch);
    if (solid == nullptr)
        return;
    Show(sketch_LayerId(sketch, SketchLayer::dimensions), solid->data.S5 != 0);
    Show(sketch_LayerId(sketch, SketchLayer::constraints), solid->data.S6 != 0);
}

void sketch_IsolateLayers() {
    SketchModeState& s = sketch_State();
    if (CurrentLayerTable == nullptr)
        return;
    const int16_t container = sketch_LayersContainer();
    // The own switches are read, not the effective visibility: the group or container may still be
    // hidden at this point, which would make both layers look switched off.
    const bool constraintOwn = OwnVisible(s.constraintLayer);
    const bool dimensionOwn = OwnVisible(s.dimensionLayer);
    Show(container, true);
    Show(s.groupLayer, true);
    Show(s.geometryLayer, true);
    if (CurrentLayerTable->HasLayer(s.geometryLayer))
        CurrentLayerTable->SetCurrent(s.geometryLayer);
    // Without a base body the dimension layer is switched on in any case; with one, the constraint
    // and dimension layers keep the switch they had. When an existing sketch is edited,
    // sketch_ApplyLayerVisibility runs afterwards and has the last word on both.
    if (s.baseBody == nullptr) {
        Show(s.dimensionLayer, true);
    } else {
        s.baseBody->Flags().pickLock = 1;
        if (constraintOwn)
            Show(s.constraintLayer, true);
        if (dimensionOwn)
            Show(s.dimensionLayer, true);
    }
    // Constraint and dimension layers are listed so that the loop leaves their switches alone. The
    // construction layer is not listed and is therefore hidden with the user's layers.
    const int16_t keep[] = {container, s.groupLayer, s.geometryLayer, s.constraintLayer, s.dimensionLayer};
    for (int16_t id : CurrentLayerTable->CollectIds(static_cast<int>(LAYER_KIND_LAYER), 1, -1))
        if (std::find(std::begin(keep), std::end(keep), id) == std::end(keep))
            Show(id, false);
    RefreshVisibility();
    designexplorer_Port().RefreshLayers(0);
}

void sketch_HideOtherGroups(int16_t group) {
    if (CurrentLayerTable == nullptr)
        return;
    // The names are built from the running number, so the first number without a group layer ends
    // the loop. With groups 1, 2 and 3 and group 2 passed in, 1 and 3 are hidden and the loop
    // stops at 4.
    for (int32_t n = 1;; ++n) {
        const int16_t id =
            CurrentLayerTable->FindByName(sketch_LayerName(SKETCH_STR_GROUP_LAYER, n).c_str(), 1, -1);
        if (id < 0)
            break;
        if (id != group)
            Show(id, false);
    }
    RefreshVisibility();
}

void sketch_PrepareEdit(EntData* sketch) {
    SketchModeState& s = sketch_State();
    // The reset has to come before anything is stored, since the lines below fill the same state
    // that sketch_LeaveLayers and sketch_Leave read later.
    s.Reset();
    if (sketch == nullptr)
        return;
    s.groupLayer = sketch->GetLayer();
    s.geometryLayer = sketch_LayerId(sketch, SketchLayer::geometry);
    s.constraintLayer = sketch_LayerId(sketch, SketchLayer::constraints);
    s.dimensionLayer = sketch_LayerId(sketch, SketchLayer::dimensions);
    s.constructionLayer = sketch_LayerId(sketch, SketchLayer::construction);
    // The sketch normally hangs below its plane surface and that surface below the base body, so a
    // surface is stepped over once. A first parent that is itself a solid or ASURF is taken as the
    // body directly.
    EntData* plane = FirstParent(sketch, LINK_SKETCH);
    EntData* p = plane;
    if (p != nullptr && p->Type() == ENT_SURF)
        p = FirstParent(p, LINK_SKETCH);
    if (p != nullptr && (p->Type() == ENT_SOLID || p->Type() == ENT_ASURF)) {
        s.baseBody = p;
        // Layer and hidden state are noted before they are changed below; sketch_Leave writes both
        // back to the body.
        s.baseBodyLayer = p->GetLayer();
        s.baseBodyHidden = p->Flags().hiddenState;
        // The body moves to the geometry layer because sketch_IsolateLayers is about to hide the
        // layers outside the sketch. On its own layer it would disappear with them.
        if (s.geometryLayer >= 0)
            p->SetLayer(s.geometryLayer, nullptr);
        p->Flags().hiddenState = 0;
    }
    if (plane != nullptr)
        plane->Flags().pickLock = 1;
    // The save must precede the isolation, or the saved list would hold the sketch's layers
    // instead of the user's. The stored visibility is applied last so that it overrides the
    // choices made while isolating.
    sketch_SaveLayerState();
    sketch_IsolateLayers();
    sketch_ApplyLayerVisibility(sketch);
}

void sketch_LeaveLayers(EntData* sketch, bool deleteLayers) {
    SketchModeState& s = sketch_State();
    if (CurrentLayerTable == nullptr)
        return;
    // Stored before the restore, which may switch the same layers and would falsify what the user
    // last saw in the sketch.
    sketch_StoreLayerVisibility(sketch);
    sketch_RestoreLayerState();
    if (EntData* plane = FirstParent(sketch, LINK_SKETCH))
        plane->Flags().pickLock = 0;
    // When set, a working layer is hidden only if it was not visible before the session: with the
    // constraint layer in the saved list and the dimension layer not, the first stays on and the
    // second goes off. When clear, all three are hidden.
    const bool f = s.restoreVisibility != 0;
    if (s.baseBody == nullptr) {
        const int16_t container = sketch_LayersContainer();
        for (int16_t id : {container, s.groupLayer, s.geometryLayer})
            if (!f || sketch_LayerWasHidden(id) != 0)
                Show(id, true);
        for (int16_t id : {s.constraintLayer, s.dimensionLayer, s.constructionLayer})
            if (!f || sketch_LayerWasHidden(id) != 0)
                Show(id, false);
    } else {
        if (!f)
            for (int16_t id : {s.constraintLayer, s.dimensionLayer, s.constructionLayer})
                Show(id, false);
        s.baseBody->Flags().pickLock = 0;
    }
    RefreshVisibility();
    if (deleteLayers) {
        // The current layer cannot be deleted: the saved one is current again
        // unless it was one of the sketch's own.
        for (int16_t id : {s.geometryLayer, s.constraintLayer, s.dimensionLayer, s.groupLayer}) {
            if (id <= 0 || !CurrentLayerTable->HasLayer(id))
                continue;
            // The subtree test matters for the group, which comes last in the list: the current
            // layer may be one below it, and deleting the group would take that away as well.
            if (CurrentLayerTable->GetCurrentIndex() == id ||
                CurrentLayerTable->IsInSubtree(CurrentLayerTable->GetCurrentIndex(), id, 0) != 0) {
                // Picks the first layer that is neither the group nor inside it, so the
                // replacement is not itself one of the layers about to be deleted.
                for (int16_t other : CurrentLayerTable->CollectIds(static_cast<int>(LAYER_KIND_LAYER), 1, -1))
                    if (other != id && CurrentLayerTable->IsInSubtree(other, s.groupLayer, 0) == 0 &&
                        other != s.groupLayer) {
                        CurrentLayerTable->SetCurrent(other);
                        break;
                    }
            }
            CurrentLayerTable->DeleteLayer(id, 0, 0);
        }
    }
}

void sketch_NewSketchLayers(EntData* sketch, EntData* planeSurface, bool showConstraints) {
    SketchModeState& s = sketch_State();
    if (CurrentLayerTable == nullptr)
        return;
    // Saved before the new layers exist. They are then missing from the saved list, and
    // sketch_LayerWasHidden reports them as hidden when the sketch is left.
    sketch_SaveLayerState();
    SketchLayerIds ids;
    const int16_t container = sketch_CreateLayers(s.sketchNumber, &ids);
    s.groupLayer = ids.group;
    s.geometryLayer = ids.geometry;
    s.constraintLayer = ids.constraint;
    s.dimensionLayer = ids.dimension;
    s.constructionLayer = ids.construction;
    if (CurrentLayerTable->HasLayer(ids.geometry))
        CurrentLayerTable->SetCurrent(ids.geometry);
    // Runs before the Show calls below, which then switch on the container and the new sketch's
    // own layers.
    sketch_HideOtherGroups(ids.group);
    Show(container, true);
    Show(ids.construction, true);
    Show(ids.group, true);
    if (showConstraints)
        Show(ids.constraint, true);
    Show(ids.dimension, true);
    for (int n = 1; n <= 2; ++n) {
        EntData* axis = nullptr;
        // The two axis lines are parents of the sketch solid over the axis link type, told apart
        // only by their index n.
        if (sketch != nullptr && link_FindParent(sketch->LinkHead(), LINK_SKETCH_AXIS, n, &axis) &&
            axis != nullptr)
            axis->SetLayer(ids.group, nullptr);
    }
    if (s.baseBody != nullptr) {
        s.baseBody->SetLayer(ids.group, nullptr);
        s.baseBody->Flags().pickLock = 1;
    }
    if (sketch != nullptr) {
        sketch->SetLayer(ids.group, nullptr);
        // The ids are kept on the sketch solid as well as in the state, because the state is reset
        // and sketch_PrepareEdit has to find the layers again from the solid.
        sketch_SetLayerId(sketch, SketchLayer::geometry, ids.geometry);
        sketch_SetLayerId(sketch, SketchLayer::constraints, ids.constraint);
        sketch_SetLayerId(sketch, SketchLayer::dimensions, ids.dimension);
        sketch_SetLayerId(sketch, SketchLayer::construction, ids.construction);
    }
    if (planeSurface != nullptr) {
        planeSurface->SetLayer(ids.group, nullptr);
        // Locked against picking while the sketch is open; sketch_LeaveLayers clears the lock
        // through the sketch's first parent link.
        planeSurface->Flags().pickLock = 1;
    }
    CurrentLayerTable->Refresh(LAYER_REFRESH_VISIBILITY, 0);
}
