// Wires the mesh tools (see program_meshtools.h).
#include "modeling/main/program_meshtools.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/tools/mesh/meshtools.h"

namespace {

void BuildMeshPalette() {
    PopUpClass* palette = meshtool_BuildPalette();
    if (palette == nullptr || globals == nullptr)
        return;
    globals->SetPaletteId(MESH_PALETTE_SLOT, palette->GetWindowId());
    // Built hidden: the Window menu's row shows it.
    globals->SetPaletteShown(MESH_PALETTE_SLOT, false);
}

}  // namespace

void program_InstallMeshTools() {
    meshtool_Register();
    palette_SetBuilder(PALETTE_STEP_SURFACES, PaletteBuilder{BuildMeshPalette, {}});
}

void program_RemoveMeshTools() {
    palette_SetBuilder(PALETTE_STEP_SURFACES, PaletteBuilder{});
    meshtool_Unregister();
}
