// Wires the blend and chamfer tools (see program_blendtools.h).
#include "modeling/main/program_blendtools.h"

#include "modeling/tools/blends/blend_feature.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/solids/solid_palette.h"

// Fills two slots of the Features group with the blend and chamfer run functions, and empties them
// by storing null. Defaults and reset come before registration; on removal the reset comes last,
// once neither slot is filled.
void program_InstallBlendTools() {
    soltool_SetBlendDefaults();
    soltool_ResetBlendTools();
    soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_BLEND, soltool_RunBlend);
    soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_CHAMFER, soltool_RunChamfer);
}

void program_RemoveBlendTools() {
    soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_BLEND, nullptr);
    soltool_SetGroupTool(SOLIDS_ITEM_FEATURES, SOLFEAT_CHAMFER, nullptr);
    soltool_ResetBlendTools();
}
