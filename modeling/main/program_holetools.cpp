// Wires the hole tool (see program_holetools.h).
#include "modeling/main/program_holetools.h"

#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/holes/holetools.h"
#include "modeling/tools/solids/solid_palette.h"

// Sets up the hole values and run state before the tool becomes available; removal unregisters the
// tool first and resets its run state last.
void program_InstallHoleTools() {
    soltool_SetHoleDefaults();
    soltool_ResetHoleTools();
    soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_HOLE, soltool_RunHole);
}

void program_RemoveHoleTools() {
    soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_HOLE, nullptr);
    soltool_ResetHoleTools();
}
