// Wires the curve-utilities tools (see program_curvetools.h).
#include "modeling/main/program_curvetools.h"

#include "modeling/tools/curves/curvetool_palette.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

// Adapts the palette loop to the signature tool_SetEntry expects; the argument is ignored.
void RunCurveToolPalette(int16_t) {
    crvutil_PaletteLoop();
}

}  // namespace

void program_InstallCurveTools() {
    crvutil_ResetState();
    crvutil_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, CRVUTIL_PALETTE_ID, RunCurveToolPalette);
}

void program_RemoveCurveTools() {
    // The empty entry replaces RunCurveToolPalette first, so the button's dispatch no longer
    // reaches the loop once the palette is unregistered.
    tool_SetEntry(TOOL_MAIN, CRVUTIL_PALETTE_ID, {});
    crvutil_UnregisterPalette();
    crvutil_ResetState();
}
