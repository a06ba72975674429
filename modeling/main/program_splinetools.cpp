// Wires the spline tools (see program_splinetools.h).
#include "modeling/main/program_splinetools.h"

#include "modeling/tools/splines/spline_palette.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

void RunSplinePalette(int16_t) {
    spline_PaletteLoop();
}

}  // namespace

void program_InstallSplines() {
    spline_ResetState();
    spline_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, SPLINE_PALETTE_ID, RunSplinePalette);
}

void program_RemoveSplines() {
    tool_SetEntry(TOOL_MAIN, SPLINE_PALETTE_ID, {});
    spline_UnregisterPalette();
    spline_ResetState();
}
