// Wires the generator points and the point tools (see program_points.h).
#include "modeling/main/program_points.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/cad_entities/points/point_tools.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

// The Tools palette's Line item runs what hangs under it: the point palette's
// Point tool while the point palette is that item's flyout (the line palette
// takes the place once the line tools exist), else nothing yet.
void RunLineItem(int16_t) {
    if (point_PaletteUnderTools())
        point_RunPaletteTool();
    else
        tool_IdleTool();
}

}  // namespace

void program_InstallPoints() {
    point_RegisterGenerators();
    point_RegisterTools();
    point_ReadOptions(app_Services().PreferencesPath());
    tool_SetEntry(TOOL_MAIN, POINT_TOOLS_LINE_ITEM, RunLineItem);
}

void program_RemovePoints() {
    tool_SetEntry(TOOL_MAIN, POINT_TOOLS_LINE_ITEM, {});
    point_WriteOptions(app_Services().PreferencesPath());
    point_UnregisterTools();
    point_UnregisterGenerators();
}
