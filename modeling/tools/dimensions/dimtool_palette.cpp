// The "Dimen:" palette and the dimension tool (see dimtool_palette.h).
#include "modeling/tools/dimensions/dimtool_palette.h"

#include <memory>
#include <string>

#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_balloon.h"
#include "modeling/tools/dimensions/dimtool_gdt.h"
#include "modeling/tools/dimensions/dimtool_length.h"
#include "modeling/tools/dimensions/dimtool_linear.h"
#include "modeling/tools/dimensions/dimtool_radial.h"
#include "modeling/tools/dimensions/dimtool_smart.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"

namespace {

// Builds the palette of dimension tools and runs the tool selected on it. dimtool_RegisterTools
// installs two callbacks: one builds the palette through dimtool_BuildPalette, the other enters
// dimtool_Run, which reads the palette's selection and hands it to dimtool_RunItem. The palette is
// not kept in a variable here but looked up by its id each time. The rows below become its buttons
// in this order; more rows than DIMTOOL_ITEM_COUNT would not compile, and fewer would leave zeroed
// ones.
constexpr DimToolItem kItems[DIMTOOL_ITEM_COUNT] = {
    {224, "Smart Dimension", 3305, 3306}, {1200, "Horizontal", 487, 488},   {1201, "Vertical", 489, 490},
    {1202, "Oblique", 491, 492},          {1127, "Ordinates", 3295, 3296},  {1208, "Radial in", 493, 496},
    {1209, "Radial Out", 495, 494},       {1210, "Diameter Out", 497, 498}, {1211, "Diameter In", 499, 500},
    {1206, "Angular", 501, 502},          {1205, "CenterMark", 503, 504},   {550, "Balloon", 505, 506},
    {295, "Length", 4597, 4598},          {225, "GDT Callout", 3307, 3308},
};

// A row of skinned 30 x 24 buttons, a tool palette.
constexpr int16_t kOrientation = 2;
constexpr int kKind = 6;
constexpr int kSizeClass = 3;
constexpr int16_t kButtonWidth = 30;
constexpr int16_t kButtonHeight = 24;

}  // namespace

const DimToolItem* dimtool_PaletteItems() {
    return kItems;
}

PopUpClass* dimtool_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(DIMTOOL_PALETTE_ID, &palette) ? palette : nullptr;
}

// Calling this again once the palette exists changes nothing and returns true. False comes only
// from a failed Open.
bool dimtool_BuildPalette() {
    if (dimtool_Palette() != nullptr)
        return true;
    // The standards first: the defaults name them.
    if (dim_Standards() == nullptr)
        dim_SetStandards(std::make_unique<DimStdDefs>());
    auto* palette = new PopUpClass(kOrientation, kKind, kSizeClass, 1, 100, 100);
    palette->SetButtonSize(1, kButtonWidth, kButtonHeight);
    palette->SetParent(POPUP_ID_MAIN_TOOLS, DIMTOOL_TOOLS_ITEM, DIMTOOL_PALETTE_ID);
    // Without the Tools palette the palette stands on its own under its id.
    if (palette->GetParentId() != POPUP_ID_MAIN_TOOLS)
        palette->SetMenuId(DIMTOOL_PALETTE_ID);
    for (const DimToolItem& item : kItems) {
        // The item below takes raw character pointers, so the texts sit in named strings that live
        // through the AddCustomItem call.
        const std::string name = dimtool_Text(item.name);
        const std::string tip = dimtool_Text(item.tooltip);
        palette->AddCustomItem(PopupCustomItem{item.picture, name.c_str(), tip.c_str(), item.key});
    }
    // Loaded before Open, so the standards and defaults stay in place even when opening fails and
    // the palette is deleted.
    dimtool_LoadDefaults();
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    palette->SetName(dimtool_Text(DIMTOOL_TEXT_PALETTE_NAME));
    palette->SetKey(DIMTOOL_PALETTE_KEY);
    return true;
}

// Only the smart tool supplies its own result; every other item returns 0 once its tool has
// returned.
int16_t dimtool_RunItem(int16_t item) {
    switch (item) {
        case DIMTOOL_ITEM_SMART:
            return dimtool_SmartDimension(0);
        case DIMTOOL_ITEM_HORIZONTAL:
            dimtool_Horizontal();
            break;
        case DIMTOOL_ITEM_VERTICAL:
            dimtool_Vertical();
            break;
        case DIMTOOL_ITEM_OBLIQUE:
            dimtool_Oblique();
            break;
        case DIMTOOL_ITEM_ORDINATES:
            dimtool_Ordinates();
            break;
        case DIMTOOL_ITEM_RADIAL_IN:
            dimtool_RadialIn();
            break;
        case DIMTOOL_ITEM_RADIAL_OUT:
            dimtool_RadialOut();
            break;
        case DIMTOOL_ITEM_DIAMETER_OUT:
            dimtool_DiameterOut();
            break;
        case DIMTOOL_ITEM_DIAMETER_IN:
            dimtool_DiameterIn();
            break;
        case DIMTOOL_ITEM_ANGULAR:
            dimtool_Angular();
            break;
        case DIMTOOL_ITEM_CENTER_MARK:
            dimtool_CenterMark();
            break;
        case DIMTOOL_ITEM_BALLOON:
            dimtool_Balloon();
            break;
        case DIMTOOL_ITEM_GDT:
            dimtool_GDTCallout();
            break;
        case DIMTOOL_ITEM_LENGTH:
            dimtool_Length();
            break;
        default:
            // Any other item has no tool.
            input_WaitForClick();
            break;
    }
    return 0;
}

int16_t dimtool_Run() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    PopUpClass* palette = dimtool_Palette();
    // Without a palette there is no selection to read, so the smart dimension runs.
    const int16_t item = palette != nullptr ? palette->GetSelection() : DIMTOOL_ITEM_SMART;
    // Cleared before the run so that the tool cannot pick up a dimension from an earlier one, and
    // again afterwards so that no reference outlives the run. BaseOrdinate needs only the later
    // clearing, since dimtool_OrdinateRun clears it before its first click.
    LastToolDim.Clear();
    const int16_t result = dimtool_RunItem(item);
    LastToolDim.Clear();
    BaseOrdinate.Clear();
    return result;
}

void dimtool_RegisterTools() {
    // Nothing is built at registration; the palette appears when this step's builder is called,
    // and the builder drops the success result.
    palette_SetBuilder(PALETTE_STEP_DIMEN_FLYOUT, PaletteBuilder{[] { dimtool_BuildPalette(); }, {}});
    // The entry ignores its argument and the result of dimtool_Run.
    tool_SetEntry(TOOL_MAIN, DIMTOOL_TOOLS_ITEM, [](int16_t) { dimtool_Run(); });
}

// Puts an empty function and an empty builder in place of the two callbacks. A palette already
// built is not closed here.
void dimtool_UnregisterTools() {
    tool_SetEntry(TOOL_MAIN, DIMTOOL_TOOLS_ITEM, {});
    palette_SetBuilder(PALETTE_STEP_DIMEN_FLYOUT, PaletteBuilder{});
}
