// The Solid Union tool (see booltools.h): a target solid or group, then the
// solids and surfaces joined to it, into one union feature (subtype 200).
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/tools/booleans/bool_steps.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/draw/draw_frame.h"

using namespace booltool;

void soltool_RunUnion() {
    PickRequest targetPick = TargetRequest();
    PickRequest toolPick = ToolRequest();
    if (!Pick(targetPick, BOOL_TEXT_UNION_TARGET) || !Pick(toolPick, BOOL_TEXT_UNION_TOOLS)) {
        ClearSelection();
        return;
    }
    const std::vector<EntData*> picked = Picked();
    // A target picked again as its own tool joins nothing.
    if (picked.size() < 2 || picked[1] == picked[0]) {
        ClearSelection();
        return;
    }
    EntData* target = picked[0];
    const std::vector<EntData*> tools(picked.begin() + 1, picked.end());
    const bool related = IsGroup(target) || AnyRelated(target, tools);

    SolidClass* result = MakeResult(BOOL_SUBTYPE_UNION, LINK_SOLID_UNION, target,
                                    related ? LINK_STATE_NORMAL : LINK_STATE_HISTORY, tools);
    if (result == nullptr || !AcceptResult(result, BOOL_TEXT_UNION_TITLE)) {
        Destroy(result);
        ClearSelection();
        return;
    }
    for (EntData* entity : picked)
        entity->DrawAs(0);
    DrawCommand command(BOOL_TEXT_UNION_UNDO);
    if (!command.Append(result)) {
        Destroy(result);
        for (EntData* entity : picked)
            entity->DrawAs(1);
        ClearSelection();
        return;
    }
    // A group passes its first body's attributes on; a group without one
    // (its union cannot be built, so this is a broken invariant) copies none.
    EntData* source = target;
    if (IsGroup(target)) {
        if (related)
            CopyRenderProps(target, result);
        const std::vector<EntData*> bodies = BodiesOf(target);
        if (bodies.empty())
            LOGGER_Error("GetGroupList.QTY == 0", __FILE__, __LINE__);
        source = bodies.empty() ? nullptr : bodies.front();
    }
    if (source != nullptr) {
        Ent_CopyAttributes(source, result);
        if (related)
            CopyRenderProps(source, result);
    }
    // The decals of the consumed bodies go to the result; the target's only
    // when its history is not the result's own.
    for (size_t i = related ? 0 : 1; i < picked.size(); ++i)
        for (EntData* body : BodiesOf(picked[i]))
            soltool_MoveDecals(body, result);
    for (EntData* entity : picked)
        HideWithUndo(entity);
    command.Keep();
    result->DrawAs(1);
    ClearSelection();
}
