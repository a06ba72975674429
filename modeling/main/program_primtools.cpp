// Wires the primitive solid tools (see program_primtools.h).
#include "modeling/main/program_primtools.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/features/feature_services.h"
#include "modeling/cad_entities/primtools/prim_tools.h"
#include "modeling/cad_entities/primtools/solid_palette.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

void BuildSolidsPalette() {
    if (!soltool_BuildPalettes() || globals == nullptr)
        return;
    // Built hidden: the Window menu's row shows it.
    globals->SetPaletteShown(SOLIDS_PALETTE_SLOT, false);
}

void RunPrimitives(int16_t) {
    soltool_RunPrimitives();
}

bool AutoRegen() {
    return feat_Services().AutoRegen();
}

constexpr struct {
    int16_t item;
    SolPrimTool tool;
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
        soltool_SetPrimitiveTool(entry.item, entry.tool);
    blocktool_SetAutoRegenSource(AutoRegen);
    palette_SetBuilder(PALETTE_STEP_SOLIDS, PaletteBuilder{BuildSolidsPalette, {}});
    tool_SetEntry(TOOL_SOLIDS, SOLIDS_ITEM_PRIMITIVES, RunPrimitives);
}

void program_RemovePrimTools() {
    tool_SetEntry(TOOL_SOLIDS, SOLIDS_ITEM_PRIMITIVES, {});
    palette_SetBuilder(PALETTE_STEP_SOLIDS, PaletteBuilder{});
    blocktool_SetAutoRegenSource(nullptr);
    for (const auto& entry : kTools)
        soltool_SetPrimitiveTool(entry.item, nullptr);
}
