// Wires the drawing tools (see program_drawtools.h).
#include "modeling/main/program_drawtools.h"

#include "modeling/cad_entities/drawtools/line_palette.h"
#include "modeling/cad_entities/drawtools/line_state.h"
#include "modeling/cad_entities/drawtools/line_tool.h"
#include "modeling/cad_entities/drawtools/toolopt/toolopt.h"
#include "modeling/cad_entities/drawtools/trim/trim_state.h"
#include "modeling/cad_entities/drawtools/trim/trim_tool.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/points/point_tools.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

void RunLinePalette(int16_t) {
    line_PaletteLoop();
}

void RunTrimPalette(int16_t) {
    trim_PaletteLoop();
}

}  // namespace

void program_InstallDrawTools() {
    line_ResetState();
    line_ResetStamps();
    if (prefs_Port().SaveLastToolsOption())
        toolopt_Load();
    else
        toolopt_SetDefaults();
    line_SetPointTool(point_PointTool);
    line_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, LINE_PALETTE_ID, RunLinePalette);
    trim_ResetState();
    trim_RegisterPalette();
    tool_SetEntry(TOOL_MAIN, TRIM_PALETTE_ID, RunTrimPalette);
}

void program_RemoveDrawTools() {
    tool_SetEntry(TOOL_MAIN, TRIM_PALETTE_ID, {});
    trim_UnregisterPalette();
    tool_SetEntry(TOOL_MAIN, LINE_PALETTE_ID, {});
    line_UnregisterPalette();
    line_SetPointTool(nullptr);
    if (prefs_Port().SaveLastToolsOption())
        toolopt_Save();
    line_ResetState();
}
