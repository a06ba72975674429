// The sweep tools' values for the program run, the build step they share
// and their entries behind the tool codes of profiletool_Dispatch (see
// sweep_tools.h).
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/sweeps/sweep_tools.h"

namespace {

SweepToolValues g_values;

// Registering and unregistering both walk this table, so a tool added here is covered by both.
constexpr struct {
    int16_t code;
    ProfileToolEntry entry;
} kTools[] = {
    {PROFTOOL_SWEEP, sweeptool_Run},
    {PROFTOOL_PIPE, pipetool_Run},
    {PROFTOOL_SWEEP_2_RAIL, railtool_Run},
};

}  // namespace

SweepToolValues& sweeptool_Values() {
    return g_values;
}

// Assigns in place, so references handed out by sweeptool_Values stay valid and see the start
// values.
void sweeptool_ResetValues() {
    g_values = SweepToolValues();
}

// Takes charge of the solid: after false it has been deleted and the caller must drop its pointer.
// Append is skipped once the tool is being left, and RemoveEntity runs only for a solid that was
// really appended.
bool sweeptool_AppendAndBuild(SolidClass* solid) {
    if (solid == nullptr)
        return false;
    const bool appended = gLeaveTool == 0 && ModelList != nullptr && ModelList->Append(solid);
    if (appended && solid->Update() != 0 && solid->Body())
        return true;
    link_RemoveAll(solid, 0, 0);
    if (appended)
        ModelList->RemoveEntity(solid);
    delete solid;
    return false;
}

void sweeptool_RegisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, t.entry);
}

void sweeptool_UnregisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, nullptr);
}
