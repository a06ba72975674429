// The "Polygon:" palette and its loop (see polytool.h): a row of 30 x 24
// buttons under the Tools palette's Polygon button, whose chosen item runs
// again and again until the user leaves the palette.
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/polygon/polytool.h"

namespace {

// The array length is fixed by POLYGON_ITEM_COUNT: a surplus entry would not compile, but a
// missing one would leave a zeroed button without any error.
constexpr DrawPaletteItem kItems[POLYGON_ITEM_COUNT] = {
    {9000, 677, 678, "Rectangle"}, {9001, 679, 680, "Inscribed"},        {9002, 681, 682, "Circumscibed"},
    {910, 5763, 5764, "Star"},     {9003, 683, 684, "Arbitrary Points"}, {9004, 685, 686, "From Curves"},
};

// Looks the palette up by id at the time of use, so no pointer to it is kept while a tool runs.
// Null means that it was not found.
PopUpClass* Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(POLYGON_PALETTE_ID, &palette) ? palette : nullptr;
}

}  // namespace

// Builds and opens the flyout. The default sizes are prepared whether or not it opens, and the
// result tells only about the opening.
bool polytool_BuildPalette() {
    PopUpClass* palette = drawtool_NewToolsFlyout(POLYGON_PALETTE_ID);
    palette->SetName(IString_Text(POLYTOOL_TEXT_PALETTE_NAME));
    palette->SetKey("Polygon:");
    drawtool_AddPaletteItems(palette, kItems, POLYGON_ITEM_COUNT);
    const bool open = drawtool_OpenPalette(palette);
    polytool_InitDefaults();
    return open;
}

// Passes the five start sizes through drawtool_MetricStart in place. A second call would start
// from the values the first one left.
void polytool_InitDefaults() {
    PolyToolState& state = polytool_State();
    for (double* size :
         {&state.rectWidth, &state.rectHeight, &state.regularRadius, &state.starOuter, &state.starInner})
        *size = drawtool_MetricStart(*size);
}

// Runs the tool of one palette item and returns when that tool is left.
void polytool_RunItem(int16_t item) {
    switch (item) {
        case POLYGON_ITEM_RECTANGLE:
            polytool_Rectangle();
            break;
        case POLYGON_ITEM_INSCRIBED:
            polytool_RegularPolygon(POLY_INSCRIBED);
            break;
        case POLYGON_ITEM_CIRCUMSCRIBED:
            polytool_RegularPolygon(POLY_CIRCUMSCRIBED);
            break;
        case POLYGON_ITEM_STAR:
            polytool_Star(POLY_STAR);
            break;
        case POLYGON_ITEM_FREE:
            polytool_ArbitraryPoints();
            break;
        case POLYGON_ITEM_CURVES:
            polytool_FromCurves();
            break;
        // This also takes the -1 that polytool_Run passes when there is no palette. Waiting for a
        // click keeps the palette loop from spinning on an item without a tool.
        default:
            drawtool_Status(1, POLYTOOL_TEXT_NO_TOOL);
            input_WaitForClick();
            break;
    }
}

// Runs the chosen item until gLeaveTool stays set or the palette is gone. InPaletteLoop is raised
// around the loop, and both ways out pass the line that lowers it.
void polytool_Run() {
    selection_Port().DeselectAll(true);
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    while (gLeaveTool == 0) {
        PopUpClass* palette = Palette();
        polytool_RunItem(palette != nullptr ? palette->GetSelection() : -1);
        // A choice within this palette clears the leave flag again: its newly
        // chosen item runs next.
        palette = Palette();
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

void polytool_RegisterPalette() {
    palette_SetBuilder(PALETTE_STEP_POLYGON_FLYOUT, PaletteBuilder{[] { polytool_BuildPalette(); }, {}});
}

// Puts an empty builder in the same step, which takes the place of the one
// polytool_RegisterPalette set.
void polytool_UnregisterPalette() {
    palette_SetBuilder(PALETTE_STEP_POLYGON_FLYOUT, PaletteBuilder{});
}
