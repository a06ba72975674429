// Projected edges (see sketch_project_tool.h).
#include "modeling/tools/constraints/sketch_project_tool.h"

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

// Checks every precondition before allocating, so a null entity, a missing sketch or list, or a
// sketch whose first LINK_SKETCH parent is not an ENT_SURF returns null with nothing created.
// After that the order matters: append, link to both parents, open the undo command, then update
// and place the curves.
EntData* sketch_ProjectEdge(EntData* entity, int32_t edgeId) {
    EntData* sketch = sketch_GetActive();
    EntData* plane = nullptr;
    if (entity == nullptr || sketch == nullptr || ModelList == nullptr ||
        !link_FindParent(sketch->LinkHead(), LINK_SKETCH, 1, &plane) || plane == nullptr ||
        plane->Type() != ENT_SURF)
        return nullptr;
    auto* projection = new DCMClass(dcmkind::projectedEdge);
    projection->EdgeIds[0] = edgeId;
    projection->Flags().hiddenState = 1;
    // Until Append succeeds the new entity belongs to this function, so the failure path deletes
    // it. Afterwards it is in ModelList and must not be deleted here.
    if (!ModelList->Append(projection)) {
        delete projection;
        return nullptr;
    }
    // The projection gets two parents under the same link type, first the sketch's plane and then
    // the source entity. Both links are in place before Update() runs.
    link_Add(plane, projection, LINK_SKETCH_PROJECT, 0, LINK_STATE_NORMAL);
    link_Add(entity, projection, LINK_SKETCH_PROJECT, 0, LINK_STATE_NORMAL);
    // The first curves are made inside the command, so that its undo takes
    // them away with the projection.
    UndoList* history = undo_GetCurrent();
    // Without an undo list the projection is still made, only unrecorded. The same test guards
    // CloseList below, so InitList and CloseList stay paired.
    if (history != nullptr) {
        history->InitList(sketch_Text(SKETCH_STR_PROJECT).c_str(), 1);
        undo_SaveRemove(projection, 0);
    }
    projection->Update();
    sketch_PlaceProjectedCurves(projection, sketch);
    if (history != nullptr)
        history->CloseList();
    return projection;
}

void sketch_PlaceProjectedCurves(EntData* projection, EntData* sketch) {
    if (projection == nullptr || sketch == nullptr || CurrentLayerTable == nullptr)
        return;
    int16_t layer = CurrentLayerTable->GetCurrentIndex();
    const int16_t geometry = sketch_LayerId(sketch, SketchLayer::geometry);
    // The current layer is kept only while it shares a parent with the sketch's geometry layer.
    // With current layer 7 under parent 2 and geometry layer 12 under parent 3, the curves go to
    // 12. A geometry id of 0 or less leaves the current layer in force.
    if (geometry > 0 && CurrentLayerTable->GetParent(layer) != CurrentLayerTable->GetParent(geometry))
        layer = geometry;
    EntData* child = nullptr;
    // Child numbers start at 1, and the walk ends when link_FindChild finds no nth child. A layer
    // of 0 or less moves nothing.
    for (int n = 1; link_FindChild(projection->LinkHead(), LINK_SKETCH_PROJECT, n, &child); ++n)
        if (child != nullptr && layer > 0)
            child->SetLayer(layer, nullptr);
}

void sketch_ProjectEdgeTool() {
    if (EditBar* bar = editbar_Get())
        bar->Setup(nullptr, true);
    if (gSelect == nullptr)
        return;
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    request.minimumCount = 1;
    request.maximumCount = 1;
    // A pick that fails or comes back empty simply prompts again. The loop ends when gLeaveTool is
    // set or when a projection cannot be made.
    while (gLeaveTool == 0) {
        sketch_Port().Status(sketch_Text(SKETCH_STR_PROJECT_PROMPT));
        if (!pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
            continue;
        if (gSelect->Count() == 0)
            continue;
        const PickResult& hit = gSelect->Record(0);
        EntData* picked = hit.entity;
        const bool solid = picked != nullptr && picked->Type() == ENT_SOLID;
        // The edge id is nonzero only for a solid hit on an edge with a positive id. A curve
        // passes 0, which sketch_ProjectEdge stores as its edge id.
        const int32_t edge = solid && hit.kind == PICK_KIND_EDGE && hit.FirstId() > 0 ? hit.FirstId() : 0;
        // The entity and edge id are copied out before this call because hit refers to a record
        // inside the selection being emptied.
        gSelect->DeselectAll(true);
        // A solid picked off its edges (a face) has no edge to project: the
        // tool waits for the next pick instead of making an empty projection.
        if (solid && edge == 0)
            continue;
        if (sketch_ProjectEdge(picked, edge) == nullptr)
            break;
    }
}
