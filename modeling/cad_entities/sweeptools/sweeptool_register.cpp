// The sweep tools' values for the program run and their entries behind the
// tool codes of profiletool_Dispatch (see sweep_tools.h).
#include "modeling/cad_entities/proftools/profile_frame.h"
#include "modeling/cad_entities/sweeptools/sweep_tools.h"

namespace {

SweepToolValues g_values;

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

void sweeptool_ResetValues() {
    g_values = SweepToolValues();
}

void sweeptool_RegisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, t.entry);
}

void sweeptool_UnregisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, nullptr);
}
