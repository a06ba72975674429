// The circle and arc palettes and their loops (see circle_palette.h).
#include "modeling/tools/draw/circle_palette.h"

#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/circle_tangent.h"
#include "modeling/tools/draw/circle_tools.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"

namespace {

// Fills two flyout palettes from the tables here and keeps running the tool picked in them. Loop
// reads a palette's selection and hands it to circle_RunItem or arc_RunItem, again and again until
// gLeaveTool stays set or the palette is gone. That selection is a row's position, so the rows of
// each table must keep the order of the matching item enum in the header.
constexpr DrawPaletteItem kCircleItems[CIRCLE_ITEM_COUNT] = {
    {7000, 198, 199, "Center Point"},
    {7001, 200, 201, "Opposite Point"},
    {7002, 202, 203, "3-Point"},
    {7003, 204, 205, "Tangent Point"},
};
// Arcs have no Opposite Point, so the positions differ from the circle table: 3-Point is 1 here
// and 2 there. The two palettes therefore need separate RunItem switches.
constexpr DrawPaletteItem kArcItems[ARC_ITEM_COUNT] = {
    {7004, 207, 208, "Center Point"},
    {7005, 209, 210, "3-Point"},
    {7006, 211, 212, "Tangent Point"},
};

PopUpClass* Find(int16_t id) {
    PopUpClass* palette = nullptr;
    return popup_FindById(id, &palette) ? palette : nullptr;
}

// With a null key the looked-up name serves as the key too; the arc palette is built that way,
// while the circle palette passes a fixed key.
bool Build(int16_t id, uint32_t nameId, const char* key, const DrawPaletteItem* items, int count) {
    PopUpClass* palette = drawtool_NewToolsFlyout(id);
    const std::string name = IString_Text(nameId);
    palette->SetName(name);
    palette->SetKey(key != nullptr ? key : name);
    drawtool_AddPaletteItems(palette, items, count);
    return drawtool_OpenPalette(palette);
}

// The palette is looked up again on both sides of the tool run, so no pointer is held while a tool
// has control. A missing palette gives item -1, which the RunItem functions send to their default
// case.
void Loop(int16_t id, void (*run)(int16_t)) {
    selection_Port().DeselectAll(true);
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    while (gLeaveTool == 0) {
        PopUpClass* palette = Find(id);
        run(palette != nullptr ? palette->GetSelection() : -1);
        // A choice within this palette clears the leave flag again: its
        // newly chosen item runs next.
        palette = Find(id);
        // Leaving by break, not return, still reaches the reset of InPaletteLoop below.
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

}  // namespace

bool circle_BuildPalette() {
    return Build(CIRCLE_PALETTE_ID, CIRCLE_TEXT_PALETTE_NAME, "Circle:", kCircleItems, CIRCLE_ITEM_COUNT);
}

bool arc_BuildPalette() {
    const bool built = Build(ARC_PALETTE_ID, ARC_TEXT_PALETTE_NAME, nullptr, kArcItems, ARC_ITEM_COUNT);
    // Runs whether or not the palette was built, so the default radius doesn't depend on that
    // result.
    circle_InitDefaults();
    return built;
}

void circle_InitDefaults() {
    circle_State().defaultRadius = drawtool_MetricStart(circle_State().defaultRadius);
}

PopUpClass* circle_Palette() {
    return Find(CIRCLE_PALETTE_ID);
}

PopUpClass* arc_Palette() {
    return Find(ARC_PALETTE_ID);
}

void circle_RunItem(int16_t item) {
    switch (item) {
        case CIRCLE_ITEM_CENTER:
            circle_CenterPointTool();
            break;
        case CIRCLE_ITEM_OPPOSITE:
            circle_OppositePointTool();
            break;
        case CIRCLE_ITEM_THREE:
            // One tool serves both palettes: 1 asks for the circle, and arc_RunItem passes 0 for
            // the arc.
            circle_ThreePointTool(1);
            break;
        case CIRCLE_ITEM_TANGENT:
            circle_TangentPointTool();
            break;
        default:
            // Reached with -1 from Loop; waiting here keeps that loop from spinning while no item
            // is chosen.
            input_WaitForClick();
            break;
    }
}

void arc_RunItem(int16_t item) {
    switch (item) {
        case ARC_ITEM_CENTER:
            arc_CenterPointTool();
            break;
        case ARC_ITEM_THREE:
            circle_ThreePointTool(0);
            break;
        case ARC_ITEM_TANGENT:
            arc_TangentPointTool();
            break;
        default:
            input_WaitForClick();
            break;
    }
}

void circle_PaletteLoop() {
    Loop(CIRCLE_PALETTE_ID, circle_RunItem);
}

void arc_PaletteLoop() {
    Loop(ARC_PALETTE_ID, arc_RunItem);
}

void circle_RegisterPalettes() {
    palette_SetBuilder(PALETTE_STEP_CIRCLE_FLYOUT, PaletteBuilder{[] { circle_BuildPalette(); }, {}});
    palette_SetBuilder(PALETTE_STEP_ARC_FLYOUT, PaletteBuilder{[] { arc_BuildPalette(); }, {}});
}

void circle_UnregisterPalettes() {
    palette_SetBuilder(PALETTE_STEP_CIRCLE_FLYOUT, PaletteBuilder{});
    palette_SetBuilder(PALETTE_STEP_ARC_FLYOUT, PaletteBuilder{});
}
