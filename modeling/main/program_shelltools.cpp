// Wires the boss, shell, bend and twist tools (see program_shelltools.h).
#include "modeling/main/program_shelltools.h"

#include "modeling/tools/shells/hole_defaults.h"
#include "modeling/tools/shells/shelltools.h"
#include "modeling/tools/solids/solid_palette.h"

namespace {

// One table serves both directions: installing resets the tools' remembered values and then fills
// a Features slot per row, and removing walks the same rows to empty them, so a new row needs no
// other change.
constexpr struct {
    int16_t item;
    SolGroupTool tool;
} kTools[] = {
    {SOLFEAT_BOSS, soltool_RunBoss},
    {SOLFEAT_SHELL, soltool_RunShell},
    {SOLFEAT_BEND, soltool_RunBend},
    {SOLFEAT_TWIST, soltool_RunTwist},
};

}  // namespace

void program_InstallShellTools() {
    soltool_ResetShellTools();
    soltool_ResetHoleDefaults();
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, entry.item, entry.tool);
    soltool_SetPalettesBuiltStep(soltool_SetMetricFeatureDefaults);
}

void program_RemoveShellTools() {
    // The palette step is dropped first, the reverse of the order of installing.
    soltool_SetPalettesBuiltStep(nullptr);
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, entry.item, nullptr);
}
