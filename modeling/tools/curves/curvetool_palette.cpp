// The "CrvUtls:" palette and its loop (see curvetool_palette.h).
#include "modeling/tools/curves/curvetool_palette.h"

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
#include "modeling/tools/curves/curvetool_offset.h"
#include "modeling/tools/curves/curvetool_project.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/curves/curvetool_sweep.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"

namespace {

// The rows must stay in the order of CurveToolItem: the selected index goes straight into the
// switch of crvutil_RunItem, and swapping two rows would start the wrong tools.
constexpr DrawPaletteItem kItems[CRVUTIL_ITEM_COUNT] = {
    {1800, 246, 247, "Offset Curve"},  {212, 248, 249, "Extrude Curve"},   {213, 250, 251, "Revolve Curve"},
    {1608, 252, 253, "Project Curve"}, {215, 2126, 2125, "Explode curve"},
};

}  // namespace

// Null when no palette with this id is found, which crvutil_PaletteLoop has to allow for.
PopUpClass* crvutil_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(CRVUTIL_PALETTE_ID, &palette) ? palette : nullptr;
}

// Items, name and key are set before drawtool_OpenPalette, whose result is returned.
bool crvutil_BuildPalette() {
    PopUpClass* palette = drawtool_NewToolsFlyout(CRVUTIL_PALETTE_ID);
    drawtool_AddPaletteItems(palette, kItems, static_cast<int>(std::size(kItems)));
    palette->SetName(IString_Text(CRVUTIL_TEXT_PALETTE_NAME));
    palette->SetKey("CrvUtls:");
    crvutil_SetUnitDefaults();
    return drawtool_OpenPalette(palette);
}

void crvutil_RunItem(int16_t item) {
    // Offset and explode start with nothing selected; the other tools find the selection as the
    // user left it.
    if (item == CRVUTIL_ITEM_OFFSET || item == CRVUTIL_ITEM_EXPLODE)
        selection_Port().DeselectAll(true);
    // Raised for as long as the tool runs and lowered after the switch, so each case must break
    // rather than return.
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    switch (item) {
        case CRVUTIL_ITEM_OFFSET:
            crvutil_OffsetTool();
            break;
        case CRVUTIL_ITEM_EXTRUDE:
            crvutil_ExtrudeTool();
            break;
        case CRVUTIL_ITEM_REVOLVE:
            crvutil_RevolveTool();
            break;
        case CRVUTIL_ITEM_PROJECT:
            crvutil_ProjectTool();
            break;
        case CRVUTIL_ITEM_EXPLODE:
            crvutil_ExplodeTool();
            break;
        case CRVUTIL_ITEM_TO_SPLINE:
            crvutil_CurveToSplineTool();
            break;
        // Also catches the -1 of a missing palette. Waiting for a click keeps the repeated calls
        // of the select-palette loop from spinning.
        default:
            input_WaitForClick();
            break;
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

void crvutil_PaletteLoop() {
    PopUpClass* palette = crvutil_Palette();
    crvutil_RunItem(palette != nullptr ? palette->GetSelection() : -1);
}

void crvutil_RegisterPalette() {
    // The builder returns nothing, so the lambda drops the success flag.
    palette_SetBuilder(PALETTE_STEP_OFFSET_FLYOUT, PaletteBuilder{[] { crvutil_BuildPalette(); }, {}});
}

void crvutil_UnregisterPalette() {
    // An empty builder takes the place of the registered one.
    palette_SetBuilder(PALETTE_STEP_OFFSET_FLYOUT, PaletteBuilder{});
}
