// Wires the surface primitive tools (see program_surfprim.h).
#include "modeling/main/program_surfprim.h"

#include "modeling/tools/surfaces/surftools.h"
#include "modeling/tools/surfprim/surfprim.h"

namespace {

// Passed as a callback, so installing does not build the palette; that waits until the surface
// tools call it.
void BuildPalette() {
    surfprim_BuildPalette();
}

}  // namespace

void program_InstallSurfPrim() {
    surfprim_ResetSizes();
    surftool_SetPrimsPalette(BuildPalette, surfprim_RunTool);
}

void program_RemoveSurfPrim() {
    surftool_SetPrimsPalette(nullptr, nullptr);
}
