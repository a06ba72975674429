// The Solid Subtract tool (see booltools.h): a target solid or group, then
// the solids and surfaces taken away from it; one subtraction feature
// (subtype 201) per target body. Holding Control while the tool bodies are
// picked keeps them (shown, with their decals).
//
// A tool solid that meets no target body is kept out of the subtraction (it
// would take nothing away, yet be hidden); when none meets, the tool says so
// and changes nothing.
//
// A group target is all or nothing: every member's subtraction is built
// before any reaches the model, and when one fails none is kept, so the group
// is never left half replaced.
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/booleans/bool_steps.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/draw/draw_frame.h"

using namespace booltool;

namespace {

bool g_keepTools = false;
// The Control stamp the handler saw last (0: none yet).
int32_t g_lastStamp = 0;

// The target group's replacement: the results as its members (marked as
// members), its render properties passed on, recorded as new in the same
// command. A group that cannot be added is logged and the results stay in the
// model on their own.
void GroupResults(DrawCommand& command, GroupClass* group, EntData* targetGroup,
                  const std::vector<SolidClass*>& results) {
    for (SolidClass* result : results)
        group->AddMember(result);
    CopyRenderProps(targetGroup, group);
    if (!command.Append(group)) {
        LOGGER_Error("group_CreateFromList", __FILE__, __LINE__);
        for (SolidClass* result : results)
            GroupClass::ReleaseMember(result);
        link_RemoveAll(group, 0, 0);
        delete group;
        return;
    }
    group->Update();
}

void EndRun() {
    ClearSelection();
    if (globals != nullptr && globals->GetControlKeyHook() == soltool_SubtractControlKey)
        globals->SetControlKeyHook(nullptr);
}

}  // namespace

int16_t soltool_SubtractControlKey(int16_t) {
    const int32_t stamp = drawtool_ControlStamp();
    if (stamp == -1) {
        g_keepTools = false;
    } else if (stamp != g_lastStamp) {
        g_lastStamp = stamp;
        drawtool_Status(4, BOOL_TEXT_SUBTRACT_TOOLS);
        g_keepTools = true;
    }
    return 1;
}

bool soltool_SubtractKeepsTools() {
    return g_keepTools;
}

void soltool_ResetBoolTools() {
    g_keepTools = false;
    g_lastStamp = 0;
    if (globals != nullptr && globals->GetControlKeyHook() == soltool_SubtractControlKey)
        globals->SetControlKeyHook(nullptr);
}

void soltool_RunSubtract() {
    g_keepTools = false;
    PickRequest targetPick = TargetRequest();
    if (!Pick(targetPick, BOOL_TEXT_SUBTRACT_TARGET))
        return;
    if (globals != nullptr)
        globals->SetControlKeyHook(soltool_SubtractControlKey);
    PickRequest toolPick = ToolRequest();
    const bool picked = Pick(toolPick, BOOL_TEXT_SUBTRACT_TOOLS);
    // Control held as the pick ended decides.
    const bool keep = g_keepTools;
    const std::vector<EntData*> items = picked ? Picked() : std::vector<EntData*>();
    if (items.size() < 2) {
        EndRun();
        return;
    }
    EntData* target = items[0];
    const std::vector<EntData*> targets = BodiesOf(target);
    if (targets.empty()) {
        EndRun();
        return;
    }
    // A solid apart from every target takes nothing away: it is left out of the
    // subtraction and stays in view. When no tool is left, the user is told and
    // nothing is made or recorded.
    const std::vector<EntData*> tools =
        ToolsMeeting(targets, std::vector<EntData*>(items.begin() + 1, items.end()));
    if (tools.empty()) {
        app_MessageBox(1, app_Text(BOOL_TEXT_NOTHING_TO_SUBTRACT), app_Text(BOOL_TEXT_SUBTRACT_TITLE));
        EndRun();
        return;
    }

    // Once one target body shares a history with the tools, the following
    // ones are linked as related too.
    bool related = false;
    std::vector<bool> relatedAt;
    std::vector<SolidClass*> results;
    for (EntData* body : targets) {
        related = related || AnyRelated(body, tools);
        SolidClass* result = MakeResult(BOOL_SUBTYPE_SUBTRACT, LINK_SOLID_SUBTRACT, body,
                                        related ? LINK_STATE_NORMAL : LINK_STATE_HISTORY, tools);
        if (result == nullptr || !AcceptResult(result, BOOL_TEXT_SUBTRACT_TITLE)) {
            Destroy(result);
            DestroyAll(&results);
            EndRun();
            return;
        }
        results.push_back(result);
        relatedAt.push_back(related);
    }

    // The group that stands for the results is had before anything changes.
    GroupClass* group = nullptr;
    kelList none;
    if (IsGroup(target) && (group = group_Of(group_CreateFromList(&none))) == nullptr) {
        LOGGER_Error("group_CreateFromList", __FILE__, __LINE__);
        DestroyAll(&results);
        EndRun();
        return;
    }
    DrawCommand command(BOOL_TEXT_SUBTRACT_UNDO);
    for (size_t i = 0; i < results.size(); ++i) {
        if (!command.Append(results[i])) {
            // The model refused an entity: the command takes back the results
            // appended so far; the rest never got in.
            command.Abort();
            for (size_t j = i; j < results.size(); ++j)
                Destroy(results[j]);
            delete group;
            EndRun();
            return;
        }
        Ent_CopyAttributes(targets[i], results[i]);
        if (relatedAt[i]) {
            CopyRenderProps(targets[i], results[i]);
            soltool_MoveDecals(targets[i], results[i]);
        }
    }
    if (!keep) {
        for (EntData* tool : tools) {
            for (EntData* body : BodiesOf(tool))
                soltool_DropDecals(body);
            HideWithUndo(tool);
        }
    }
    HideWithUndo(target);
    if (group != nullptr)
        GroupResults(command, group, target, results);
    command.Keep();
    for (SolidClass* result : results)
        result->DrawAs(1);
    EndRun();
}
