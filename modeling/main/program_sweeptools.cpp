// Wires the sweep tools (see program_sweeptools.h).
#include "modeling/main/program_sweeptools.h"

#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/sweeps/sweep_tools.h"

namespace {

// A SolGroupTool takes no argument, so each of these three functions fixes the tool code for its
// item.
void RunSweep() {
    profiletool_Dispatch(PROFTOOL_SWEEP);
}
void RunTwoRail() {
    profiletool_Dispatch(PROFTOOL_SWEEP_2_RAIL);
}
void RunPipe() {
    profiletool_Dispatch(PROFTOOL_PIPE);
}

// No group column is needed, as the rows all belong to SOLIDS_ITEM_PROFILES.
constexpr struct {
    int16_t item;
    SolGroupTool tool;
} kItems[] = {
    {SOLPROF_SWEEP, RunSweep},
    {SOLPROF_SWEEP_2_RAIL, RunTwoRail},
    {SOLPROF_PIPE, RunPipe},
};

}  // namespace

void program_InstallSweepTools() {
    sweeptool_RegisterTools();
    for (const auto& entry : kItems)
        soltool_SetGroupTool(SOLIDS_ITEM_PROFILES, entry.item, entry.tool);
}

// Reverse of the install: the items are emptied before the tools are unregistered, so no item can
// dispatch a code that is already gone.
void program_RemoveSweepTools() {
    for (const auto& entry : kItems)
        soltool_SetGroupTool(SOLIDS_ITEM_PROFILES, entry.item, nullptr);
    sweeptool_UnregisterTools();
}
