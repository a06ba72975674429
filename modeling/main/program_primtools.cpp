// Wires the primitive solid tools (see program_primtools.h).
#include "modeling/main/program_primtools.h"

#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/tools/solids/solid_palette.h"

namespace {

// Asks the feature services at each call, so no preference value is captured when the tools are
// installed.
bool AutoRegen() {
    return feat_Services().AutoRegen();
}

// Install and removal both walk this table, so a row added here is set and cleared without further
// code.
constexpr struct {
    int16_t item;
    SolGroupTool tool;
} kTools[] = {
    {SOLPRIM_SPHERE, spheretool_Run},       {SOLPRIM_BLOCK, blocktool_Run},
    {SOLPRIM_CYLINDER, cylindertool_Run},   {SOLPRIM_CONE, conetool_Run},
    {SOLPRIM_ELLIPSOID, ellipsoidtool_Run}, {SOLPRIM_PRISM, prismtool_Run},
    {SOLPRIM_PYRAMID, pyramidtool_Run},     {SOLPRIM_TORUS, torustool_Run},
    {SOLPRIM_SLAB, slabtool_Run},
};

}  // namespace

void program_InstallPrimTools() {
    primtool_ResetSizes();
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_PRIMITIVES, entry.item, entry.tool);
    // Hands over the function itself, not its current result.
    blocktool_SetAutoRegenSource(AutoRegen);
}

// Clears the source and the same item slots that installing filled; the size reset has no
// counterpart here.
void program_RemovePrimTools() {
    blocktool_SetAutoRegenSource(nullptr);
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_PRIMITIVES, entry.item, nullptr);
}
