// The line palette and its loop (see line_palette.h).
#include "modeling/tools/draw/line_palette.h"

#include <iterator>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/draw/line_connected.h"
#include "modeling/tools/draw/line_parallel.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/tools/draw/line_tool.h"

namespace {

// Null until line_SetPointTool installs a tool; until then the Point item only waits for a click.
LineItemTool g_pointTool = nullptr;

// The order must follow LinePaletteItem, because the palette's selection goes unchanged into the
// switch of line_RunItem. The fixed size rejects an extra entry, but a missing one would compile
// as a zeroed item.
constexpr DrawPaletteItem kItems[LINE_ITEM_COUNT] = {
    {400, 319, 320, "Single Line"},    {127, 5724, 5725, "MidPoint Lines"},
    {401, 321, 322, "Connected Line"}, {402, 323, 324, "Parallel"},
    {147, 325, 326, "Point"},
};

}  // namespace

void line_SetPointTool(LineItemTool tool) {
    g_pointTool = tool;
}

PopUpClass* line_Palette() {
    PopUpClass* palette = nullptr;
    // The pointer counts only when the lookup reports success.
    return popup_FindById(LINE_PALETTE_ID, &palette) ? palette : nullptr;
}

bool line_BuildPalette() {
    PopUpClass* palette = drawtool_NewToolsFlyout(LINE_PALETTE_ID);
    palette->SetName(IString_Text(LINE_TEXT_PALETTE_NAME));
    drawtool_AddPaletteItems(palette, kItems, static_cast<int>(std::size(kItems)));
    line_InitBarValues();
    return drawtool_OpenPalette(palette);
}

void line_InitBarValues() {
    auto& bar = line_State().bar;
    // Clears the whole bar first, so the two non-zero start values must be set after it.
    bar.fill(0.0);
    bar[LINE_BAR_DY] = drawtool_MetricStart(1.0);
    bar[LINE_BAR_LENGTH] = drawtool_MetricStart(1.0);
}

// Runs one tool to its end and returns; the repeating is done by line_PaletteLoop.
void line_RunItem(int16_t item) {
    switch (item) {
        case LINE_ITEM_SINGLE:
            line_SingleLineTool();
            break;
        case LINE_ITEM_MIDPOINT:
            line_MidPointTool();
            break;
        case LINE_ITEM_CONNECTED:
            line_ConnectedTool();
            break;
        case LINE_ITEM_PARALLEL:
            line_ParallelTool();
            break;
        case LINE_ITEM_POINT:
            if (g_pointTool != nullptr) {
                g_pointTool();
                break;
            }
            // Without an installed point tool, item 4 is handled like an unknown index.
            [[fallthrough]];
        default:
            // Waiting here keeps line_PaletteLoop from spinning when there is no tool to run.
            input_WaitForClick();
            break;
    }
}

void line_PaletteLoop() {
    LineToolState& state = line_State();
    // Done on the first entry only, so a distance typed later survives leaving the palette and
    // coming back.
    if (state.firstRun != 0) {
        state.firstRun = 0;
        state.parallelDistance = drawtool_MetricStart(1.0);
    }
    selection_Port().DeselectAll(true);
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    while (gLeaveTool == 0) {
        PopUpClass* palette = line_Palette();
        // With no palette, -1 matches no item and ends in the wait for a click.
        line_RunItem(palette != nullptr ? palette->GetSelection() : -1);
        // A choice within this palette clears the leave flag again: its
        // newly chosen item runs next.
        palette = line_Palette();
        // Looked up afresh because the palette may have gone while the tool ran; the earlier
        // pointer must not be reused.
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

void line_RegisterPalette() {
    // The lambda drops line_BuildPalette's result, so a failed opening is not reported through the
    // builder.
    palette_SetBuilder(PALETTE_STEP_LINE_FLYOUT, PaletteBuilder{[] { line_BuildPalette(); }, {}});
}

void line_UnregisterPalette() {
    // An empty builder takes the place of the registered one.
    palette_SetBuilder(PALETTE_STEP_LINE_FLYOUT, PaletteBuilder{});
}
