// Wires the drawing tools (see program_drawtools.h).
#include "modeling/main/program_drawtools.h"

#include "modeling/cad_entities/drawtools/line_construction.h"
#include "modeling/cad_entities/drawtools/line_palette.h"
#include "modeling/cad_entities/drawtools/line_state.h"
#include "modeling/cad_entities/drawtools/line_tool.h"
#include "modeling/cad_entities/drawtools/toolopt/toolopt.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/points/point_tools.h"
#include "modeling/display/gesture/gesture.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

// The horizontal and vertical strokes place construction lines through the
// point where the stroke began, and the cursor tracker is the snap state.
// The other gesture actions keep their defaults until their subsystems land.
class ProgramGestureServices : public GestureServices {
  public:
    void AxisLine(int16_t axis, kelPoint first, kelPoint) override {
        line_ConstructionAtScreenPoint(axis, first.x, first.y);
    }
    void ForgetLastPoint() override {
        if (gSCData != nullptr)
            gSCData->ForgetCursorPosition();
    }
};

ProgramGestureServices g_gestureServices;

void RunLinePalette(int16_t) {
    line_PaletteLoop();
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
    gesture_SetServices(&g_gestureServices);
}

void program_RemoveDrawTools() {
    gesture_SetServices(nullptr);
    tool_SetEntry(TOOL_MAIN, LINE_PALETTE_ID, {});
    line_UnregisterPalette();
    line_SetPointTool(nullptr);
    if (prefs_Port().SaveLastToolsOption())
        toolopt_Save();
    line_ResetState();
}
