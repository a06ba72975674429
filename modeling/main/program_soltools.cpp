// Wires the Solids palettes and their group loops (see program_soltools.h).
#include "modeling/main/program_soltools.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

void BuildSolidsPalettes() {
    if (!soltool_BuildPalettes() || globals == nullptr)
        return;
    // Built hidden: the Window menu's row shows it.
    globals->SetPaletteShown(SOLIDS_PALETTE_SLOT, false);
}

}  // namespace

void program_InstallSolTools() {
    palette_SetBuilder(PALETTE_STEP_SOLIDS, PaletteBuilder{BuildSolidsPalettes, {}});
    for (int16_t group = 0; group < SOLIDS_ITEM_COUNT; ++group)
        tool_SetEntry(TOOL_SOLIDS, group, [loop = soltool_GroupLoop(group)](int16_t) { loop(); });
}

void program_RemoveSolTools() {
    for (int16_t group = 0; group < SOLIDS_ITEM_COUNT; ++group)
        tool_SetEntry(TOOL_SOLIDS, group, {});
    palette_SetBuilder(PALETTE_STEP_SOLIDS, PaletteBuilder{});
}
