// The "Spline:" palette and its loop (see spline_palette.h).
#include "modeling/tools/splines/spline_palette.h"

#include <iterator>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/splines/spline_edit.h"
#include "modeling/tools/splines/spline_helix.h"
#include "modeling/tools/splines/spline_place.h"
#include "modeling/tools/splines/spline_sketch.h"
#include "modeling/tools/splines/spline_slope.h"
#include "modeling/tools/splines/spline_state.h"

namespace {

// The rows stand in the order of SplinePaletteItem, because a row's position is the item number
// that spline_RunItem switches on: row 4, "Helix", is SPLINE_ITEM_HELIX. A row moved here without
// its enum value would start another tool. The bridge, item 10, lies one past the last row.
constexpr DrawPaletteItem kItems[SPLINE_ITEM_COUNT] = {
    {705, 387, 388, "BSpline"},       {706, 389, 390, "Vector"},    {221, 399, 400, "Bezier"},
    {294, 4586, 4587, "Sketch"},      {707, 397, 398, "Helix"},     {701, 391, 392, "Add Point"},
    {702, 393, 394, "Remove Point"},  {703, 395, 396, "Set Slope"}, {255, 2183, 2184, "Elevate Curve"},
    {293, 4580, 4585, "Fair Spline"},
};

}  // namespace

PopUpClass* spline_Palette() {
    PopUpClass* palette = nullptr;
    // The palette is looked up on each call and no pointer is kept, so a caller gets null once the
    // palette has gone.
    return popup_FindById(SPLINE_PALETTE_ID, &palette) ? palette : nullptr;
}

std::string spline_BridgeDisplayName() {
    return IString_Text(SPLINE_TEXT_BRIDGE_NAME);
}

// Here f is the length of one millimetre in the document's unit, so the same three sizes serve
// both cases: the 10 mm diameter is passed as 10.0 in a millimetre document and as 1.0 in a
// centimetre one.
void spline_MetricHelixDefaults(int16_t unitCode) {
    double f = 0.0;
    if (unitCode == DRAWTOOL_UNIT_MM)
        f = 1.0;
    else if (unitCode == DRAWTOOL_UNIT_CM)
        f = 0.1;
    else
        return;
    // These writes replace whatever the helix values were, so building the palette again in a
    // metric document resets them.
    SplineToolState& state = spline_State();
    state.helixPitch = UNIT_FromDisplay(2.0 * f, unitCode);
    state.helixDiameter = UNIT_FromDisplay(10.0 * f, unitCode);
    state.helixLength = UNIT_FromDisplay(20.0 * f, unitCode);
}

bool spline_BuildPalette() {
    PopUpClass* palette = drawtool_NewToolsFlyout(SPLINE_PALETTE_ID);
    palette->SetName(IString_Text(SPLINE_TEXT_PALETTE_NAME));
    drawtool_AddPaletteItems(palette, kItems, static_cast<int>(std::size(kItems)));
    spline_MetricHelixDefaults(UNIT_GetDocumentUnit());
    return drawtool_OpenPalette(palette);
}

void spline_RunItem(int16_t item) {
    switch (item) {
        case SPLINE_ITEM_BSPLINE:
            spline_BSplineTool();
            break;
        case SPLINE_ITEM_VECTOR:
            spline_VectorTool();
            break;
        case SPLINE_ITEM_BEZIER:
            spline_BezierTool();
            break;
        case SPLINE_ITEM_SKETCH:
            spline_SketchTool();
            break;
        case SPLINE_ITEM_HELIX:
            spline_HelixTool();
            break;
        case SPLINE_ITEM_ADD_POINT:
            spline_AddPointTool();
            break;
        case SPLINE_ITEM_REMOVE_POINT:
            spline_RemovePointTool();
            break;
        case SPLINE_ITEM_SET_SLOPE:
            spline_SetSlopeTool();
            break;
        case SPLINE_ITEM_ELEVATE:
            spline_ElevateTool();
            break;
        case SPLINE_ITEM_FAIR:
            spline_FairTool();
            break;
        case SPLINE_ITEM_BRIDGE:
            spline_BridgeTool();
            break;
        default:
            // The -1 that spline_PaletteLoop passes when there is no palette ends up here too.
            input_WaitForClick();
            break;
    }
}

void spline_PaletteLoop() {
    selection_Port().DeselectAll(true);
    // The flag covers the whole loop. Leaving the loop must go through the line that clears it,
    // which is why a vanished palette breaks out instead of returning.
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    while (gLeaveTool == 0) {
        PopUpClass* palette = spline_Palette();
        spline_RunItem(palette != nullptr ? palette->GetSelection() : -1);
        // A choice within this palette clears the leave flag again: its
        // newly chosen item runs next.
        palette = spline_Palette();
        // The tool that just ran may have outlived the palette, so the pointer fetched before the
        // run is not used again.
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

void spline_RegisterPalette() {
    // The lambda drops the result of spline_BuildPalette, so a palette that cannot open is not
    // reported through the builder.
    palette_SetBuilder(PALETTE_STEP_SPLINE_FLYOUT, PaletteBuilder{[] { spline_BuildPalette(); }, {}});
}

void spline_UnregisterPalette() {
    // An empty builder takes the place of the registered one at the same step.
    palette_SetBuilder(PALETTE_STEP_SPLINE_FLYOUT, PaletteBuilder{});
}
