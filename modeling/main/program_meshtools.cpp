// Wires the mesh tools (see program_meshtools.h).
#include "modeling/main/program_meshtools.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/palettes/popup.h"
#include "modeling/tools/mesh/meshtools.h"

void program_BuildMeshPalette() {
    PopUpClass* palette = meshtool_BuildPalette();
    if (palette == nullptr || globals == nullptr)
        return;
    globals->SetPaletteId(MESH_PALETTE_SLOT, palette->GetWindowId());
    // Built hidden: the Window menu's row shows it.
    globals->SetPaletteShown(MESH_PALETTE_SLOT, false);
}

void program_InstallMeshTools() {
    meshtool_Register();
}

void program_RemoveMeshTools() {
    meshtool_Unregister();
}
