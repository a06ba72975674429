// Wires the corner tools (see program_cornertools.h).
#include "modeling/main/program_cornertools.h"

#include "modeling/tools/corner/corner.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/trim/trim_state.h"

void program_InstallCornerTools() {
    corner_ResetState();
    corner_RegisterPalette();
    // The lambda drops the dispatcher's int16_t argument, since corner_Run takes none.
    tool_SetEntry(TOOL_MAIN, CORNER_PALETTE_ID, [](int16_t) { corner_Run(); });
    trim_SetCornerTool(corner_TrimTool);
}

// Undoes the install in reverse order: the trim hook and dispatch entry go before the palette is
// unregistered.
void program_RemoveCornerTools() {
    trim_SetCornerTool(nullptr);
    tool_SetEntry(TOOL_MAIN, CORNER_PALETTE_ID, {});
    corner_UnregisterPalette();
    corner_ResetState();
}
