// Wires the profile-solid tools (see program_proftools.h).
#include "modeling/main/program_proftools.h"

#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/solid_palette.h"

namespace {

// A palette slot holds a function without arguments, so each wrapper fixes one tool code for the
// shared dispatcher: SOLPROF_LATHE leads here, then to PROFTOOL_LATHE.
void RunLathe() {
    profiletool_Dispatch(PROFTOOL_LATHE);
}
void RunExtrude() {
    profiletool_Dispatch(PROFTOOL_EXTRUDE);
}
void RunCutout() {
    profiletool_Dispatch(PROFTOOL_CUTOUT);
}
void RunAdd() {
    profiletool_Dispatch(PROFTOOL_ADD);
}

constexpr struct {
    int16_t item;
    SolGroupTool tool;
} kItems[] = {
    {SOLPROF_LATHE, RunLathe},
    {SOLPROF_EXTRUDE, RunExtrude},
    {SOLPROF_CUTOUT, RunCutout},
    {SOLPROF_ADD, RunAdd},
};

}  // namespace

void program_InstallProfTools() {
    // Registered before the slots are filled, so no palette item leads to the dispatcher ahead of
    // registration.
    proftool_RegisterTools();
    for (const auto& entry : kItems)
        soltool_SetGroupTool(SOLIDS_ITEM_PROFILES, entry.item, entry.tool);
}

void program_RemoveProfTools() {
    for (const auto& entry : kItems)
        soltool_SetGroupTool(SOLIDS_ITEM_PROFILES, entry.item, nullptr);
    // Comes last, reversing the install order, once no slot still points at a wrapper.
    proftool_UnregisterTools();
}
