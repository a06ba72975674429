// Wires the utility tools (see program_utiltools.h).
#include "modeling/main/program_utiltools.h"

#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/utility/utiltools.h"

namespace {

// A group item's tool is called without arguments, so each tool code needs its own small function.
void RunRib() {
    profiletool_Dispatch(PROFTOOL_RIB);
}
void RunLip() {
    profiletool_Dispatch(PROFTOOL_LIP);
}
void RunThicken() {
    profiletool_Dispatch(PROFTOOL_THICKEN);
}
void RunLoft() {
    profiletool_Dispatch(PROFTOOL_LOFT);
}

// Install and removal both walk this table, so a row added here is also cleared at removal.
constexpr struct {
    int16_t item;
    SolGroupTool tool;
} kItems[] = {
    {SOLMISC_RIB, RunRib},
    {SOLMISC_LIP, RunLip},
    {SOLMISC_THICKEN, RunThicken},
    {SOLMISC_LOFT, RunLoft},
};

}  // namespace

void program_InstallUtilTools() {
    utiltool_RegisterTools();
    for (const auto& entry : kItems)
        soltool_SetGroupTool(SOLIDS_ITEM_UTILS, entry.item, entry.tool);
}

// Reverses the install order: the four items are emptied before the tools are unregistered.
void program_RemoveUtilTools() {
    for (const auto& entry : kItems)
        soltool_SetGroupTool(SOLIDS_ITEM_UTILS, entry.item, nullptr);
    utiltool_UnregisterTools();
}
