// The shared steps of the split, trim, stitch and skin tools (see split_steps.h).
#include "modeling/tools/splits/split_steps.h"

#include <algorithm>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "platform/kernel/bodies/body.h"

namespace splittool {

// The functions that read the global gSelect treat a null one as an empty selection. A tool copies
// the mask here, narrows its copy, runs Pick and then reads the result through Picked or RecordOf.
// Built and Destroy go together for new features: the first runs the build, the second takes back
// a feature whose build failed.
PickRequest DefaultRequest() {
    return gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
}

bool Pick(PickRequest& request, uint32_t prompt) {
    if (prompt != 0)
        drawtool_Status(1, prompt);
    // Leaving the tool during the pick makes this false even when entities are selected.
    return gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
           gSelect->Count() > 0;
}

std::vector<EntData*> Picked() {
    std::vector<EntData*> out;
    if (gSelect == nullptr)
        return out;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* entity = record.entity;
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        // A repeated entity keeps its first place: picks A, B, A give A, B.
        if (std::find(out.begin(), out.end(), entity) == out.end())
            out.push_back(entity);
    }
    return out;
}

const PickResult* RecordOf(const EntData* entity) {
    if (gSelect == nullptr)
        return nullptr;
    for (const PickResult& record : gSelect->SelList())
        if (record.entity == entity)
            return &record;
    return nullptr;
}

void ClearSelection() {
    selection_Port().DeselectAll(true);
}

void HideWithUndo(EntData* entity) {
    if (entity == nullptr)
        return;
    entity->DrawAs(0);
    // Recorded while the flag still has its old value.
    link_RecordUndo(entity, UNDO_FLAG, UNDO_FLAG_HIDE);
    entity->Flags().hiddenState = 1;
}

void Destroy(SolidClass* feature) {
    if (feature == nullptr)
        return;
    // Links, selection and model list let go of the feature before the delete, so none of them is
    // left with a dangling pointer.
    link_RemoveAll(feature, 0, 0);
    selection_Port().ForgetEntity(*feature);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(feature);
    delete feature;
}

bool Built(SolidClass* feature) {
    // This is more than a test: Update builds the solid here.
    return feature != nullptr && feature->Update() != 0 && feature->Body() &&
           feature->Body()->faceCount() > 0;
}

}  // namespace splittool
