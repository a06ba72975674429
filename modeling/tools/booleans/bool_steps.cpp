// The Boolean tools' shared steps (see bool_steps.h).
#include "modeling/tools/booleans/bool_steps.h"

#include <algorithm>

#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/draw/draw_frame.h"
#include "platform/kernel/bodies/body.h"

namespace booltool {
namespace {

// Selection values of a pick: 1 empties the selection at the first click, 2
// adds to what is selected (and passes over what is).
constexpr uint8_t kStartEmpty = 1;
constexpr uint8_t kStartAdding = 2;
constexpr int16_t kMostTools = 1000;

// Hands out a copy, so the filters and counts the request functions set never alter the mask held
// by gSelect; with no selection they start from a default PickRequest.
PickRequest MaskCopy() {
    return gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
}

}  // namespace

PickRequest TargetRequest() {
    PickRequest request = MaskCopy();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    request.minimumCount = 1;
    request.maximumCount = 1;
    request.selectionValue = kStartEmpty;
    request.shiftHint = 0;
    return request;
}

PickRequest ToolRequest() {
    // Starting from the target request keeps solids and groups pickable. minimumCount stays 1, so
    // a successful pick does not prove that a tool was added: soltool_RunSubtract checks for at
    // least two items itself.
    PickRequest request = TargetRequest();
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.maximumCount = kMostTools;
    request.selectionValue = kStartAdding;
    request.shiftHint = 1;
    return request;
}

PickRequest IntersectRequest() {
    PickRequest request = MaskCopy();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    // No maximum is set here; soltool_RunIntersect turns down more than two solids after the pick
    // and leaves them selected.
    request.minimumCount = 2;
    request.selectionValue = kStartEmpty;
    request.shiftHint = 0;
    return request;
}

bool Pick(PickRequest& request, uint32_t prompt) {
    drawtool_Status(1, prompt);
    // gLeaveTool is read after the pick has run, so leaving the tool during the pick makes it fail
    // even if entities were selected.
    return gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0;
}

std::vector<EntData*> Picked() {
    std::vector<EntData*> out;
    if (gSelect == nullptr)
        return out;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* entity = record.entity;
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        // The linear search keeps pick order, which callers depend on: item 0 is the subtraction's
        // target. Picks A, B, A give A, B.
        if (std::find(out.begin(), out.end(), entity) == out.end())
            out.push_back(entity);
    }
    return out;
}

void ClearSelection() {
    selection_Port().DeselectAll(true);
}

bool IsGroup(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_GROUP;
}

std::vector<EntData*> BodiesOf(EntData* entity) {
    std::vector<EntData*> out;
    // Null is not a group either, so it ends here with an empty list.
    if (!IsGroup(entity)) {
        if (entity != nullptr)
            out.push_back(entity);
        return out;
    }
    kelList bodies;
    soltool_CollectGroupBodies(entity, &bodies);
    for (int32_t i = 0; i < bodies.GetCount(); ++i)
        out.push_back(static_cast<EntData*>(bodies.GetAt(i)));
    return out;
}

bool AnyRelated(EntData* target, const std::vector<EntData*>& tools) {
    return std::any_of(tools.begin(), tools.end(),
                       [target](EntData* tool) { return link_SolidsRelated(tool, target); });
}

bool Apart(EntData* a, EntData* b) {
    return GEI_BodiesMeet(a, b) == 0;
}

// A group is kept or dropped whole, and the list gets the group itself, not its bodies: if one of
// its two solids meets a target, both go into the subtraction. A group without bodies is dropped.
std::vector<EntData*> ToolsMeeting(const std::vector<EntData*>& targets, const std::vector<EntData*>& tools) {
    std::vector<EntData*> out;
    for (EntData* tool : tools) {
        const std::vector<EntData*> bodies = BodiesOf(tool);
        const bool meets = std::any_of(bodies.begin(), bodies.end(), [&](EntData* body) {
            // The type is tested first, so the kernel is asked only about solids.
            return body->Type() != ENT_SOLID ||
                   std::any_of(targets.begin(), targets.end(),
                               [&](EntData* target) { return !Apart(target, body); });
        });
        if (meets)
            out.push_back(tool);
    }
    return out;
}

// The caller owns the returned feature, which is linked to its inputs but not yet in the model: it
// must either be appended to a DrawCommand or go through Destroy.
SolidClass* MakeResult(uint8_t subType, uint8_t linkType, EntData* target, uint8_t targetState,
                       const std::vector<EntData*>& tools) {
    if (target == nullptr || tools.empty())
        return nullptr;
    auto* result = new SolidClass();
    result->SetSubType(subType);
    // The build takes its inputs in link order: the target first, then the
    // tools as they were picked.
    link_Add(target, result, linkType, 0, targetState);
    for (EntData* tool : tools)
        link_Add(tool, result, linkType, 0, LINK_STATE_NORMAL);
    // Both tests are needed, as the face count below dereferences the body.
    if (result->Update() == 0 || !result->Body()) {
        Destroy(result);
        return nullptr;
    }
    // A tool that swallows the target whole leaves a body without faces: no
    // solid, so the operation is refused rather than leaving an empty one.
    if (result->Body()->faceCount() == 0) {
        // The report names the target, since the result is destroyed right after.
        GEI_ReportError(GEI_TextRefusal(tvk::Code::failed, 6113, "Nothing would be left of the solid"),
                        target, nullptr);
        Destroy(result);
        return nullptr;
    }
    return result;
}

// A refused result is left alive; destroying it is up to the caller.
bool AcceptResult(SolidClass* result, uint32_t title) {
    if (result == nullptr)
        return false;
    if (result->data.S1 != 0)
        return true;
    return app_MessageBox(2, app_Text(BOOL_TEXT_NOT_TOUCHING), app_Text(title));
}

// Links and selection let go of the feature before it is deleted, otherwise they could still point
// at freed memory. Null is accepted, so soltool_RunSubtract can pass on a failed MakeResult
// unchecked.
void Destroy(SolidClass* result) {
    if (result == nullptr)
        return;
    link_RemoveAll(result, 0, 0);
    selection_Port().ForgetEntity(*result);
    delete result;
}

void DestroyAll(std::vector<SolidClass*>* results) {
    for (SolidClass* result : *results)
        Destroy(result);
    // Clearing leaves the caller no pointers to deleted features.
    results->clear();
}

void HideWithUndo(EntData* entity) {
    if (entity == nullptr)
        return;
    entity->DrawAs(0);
    // The undo record is made while hiddenState still has its old value, so keep it ahead of the
    // assignment.
    link_RecordUndo(entity, UNDO_FLAG, UNDO_FLAG_HIDE);
    entity->Flags().hiddenState = 1;
}

void CopyRenderProps(EntData* source, EntData* target) {
    if (source != nullptr && target != nullptr)
        solid_RenderServices().rend_CopyRenderProps(*source, *target, 0);
}

}  // namespace booltool
