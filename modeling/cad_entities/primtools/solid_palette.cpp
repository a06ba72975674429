// The Solids palette and its Primitives group (see solid_palette.h).
#include "modeling/cad_entities/primtools/solid_palette.h"

#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/drawtools/draw_frame.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"

namespace {

// Builds the two tool palettes for solids and runs the tool picked in the second one.
// soltool_BuildPalettes fills both from the constant item tables and opens them; later calls find
// them again by palette id, so no pointer is kept here. The shared state is g_tools, filled
// through soltool_SetPrimitiveTool and read by soltool_RunPrimitives, so a tool has to be
// installed before its item can run.
struct Item {
    int16_t picture;
    uint32_t name;
    uint32_t tip;
    const char* key;
};

// Row order is the item number: row 0 has to be Primitives because SOLIDS_ITEM_PRIMITIVES is used
// below to attach the flyout.
constexpr Item kGroups[SOLIDS_ITEM_COUNT] = {
    {1050, 1336, 1337, "Primitives"}, {1087, 1338, 1339, "Profiles"},  {1082, 1340, 1341, "Features"},
    {1090, 1342, 1343, "Utils"},      {5500, 4656, 4657, "Face Opts"},
};
// Rows follow SolPrimItem, since the selected index also picks the slot in g_tools; row 8 is the
// Ellipsoid, SOLPRIM_ELLIPSOID.
constexpr Item kPrimitives[SOLPRIM_COUNT] = {
    {1050, 1276, 1277, "Sphere"},   {1051, 1278, 1279, "Slab"},    {1052, 1280, 1281, "Block"},
    {1053, 1282, 1283, "Cylinder"}, {1054, 1284, 1285, "Cone"},    {1055, 1286, 1287, "Torus"},
    {1056, 1288, 1289, "Prism"},    {1057, 1290, 1291, "Pyramid"}, {3001, 2089, 2090, "Ellipsoid"},
};
constexpr int16_t kFirstGroupMenu = 25;
constexpr uint32_t kSolidsTitle = 1335;
constexpr uint32_t kPrimitivesTitle = 1275;
// Where the Solids palette goes without a surfaces palette to stand under.
constexpr int16_t kDefaultX = 4, kDefaultY = 420;

SolPrimTool g_tools[SOLPRIM_COUNT] = {};

void AddItems(PopUpClass* palette, const Item* items, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string name = drawtool_Text(items[i].name);
        const std::string tip = drawtool_Text(items[i].tip);
        palette->AddCustomItem(PopupCustomItem{items[i].picture, name.c_str(), tip.c_str(), items[i].key});
    }
}

}  // namespace

// An item outside 0 to 8 is ignored, and a null tool empties the slot, after which the item
// prompts instead of running.
void soltool_SetPrimitiveTool(int16_t item, SolPrimTool tool) {
    if (item >= 0 && item < SOLPRIM_COUNT)
        g_tools[item] = tool;
}

PopUpClass* soltool_SolidsPalette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(SOLIDS_PALETTE_ID, &palette) ? palette : nullptr;
}

PopUpClass* soltool_PrimitivesPalette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(SOLPRIM_PALETTE_ID, &palette) ? palette : nullptr;
}

bool soltool_BuildPalettes() {
    int16_t x = kDefaultX, y = kDefaultY;
    PopUpClass* surfaces = nullptr;
    if (popup_FindById(120, &surfaces) && surfaces != nullptr) {
        // Left edges line up and the gap is 15: a surfaces palette at y 100 with height 200 puts
        // this one at y 315.
        x = surfaces->GetX();
        y = static_cast<int16_t>(surfaces->GetY() + surfaces->GetHeight() + 15);
    }
    auto* solids = new PopUpClass(POPUP_VERTICAL, POPUP_SKINNED, 1, 1, x, y);
    solids->SetButtonSize(0, 30, 24);
    solids->SetMenuId(SOLIDS_PALETTE_ID);
    AddItems(solids, kGroups, SOLIDS_ITEM_COUNT);
    // Items 0 to 4 get the values 25 to 29.
    for (int16_t i = 0; i < SOLIDS_ITEM_COUNT; ++i)
        solids->SetValue(i, kFirstGroupMenu + i);
    if (solids->Open(0) == 0) {
        delete solids;
        return false;
    }
    solids->SetName(drawtool_Text(kSolidsTitle));
    solids->SetKey("Solids:");
    if (globals != nullptr)
        globals->SetPaletteId(SOLIDS_PALETTE_SLOT, solids->GetWindowId());

    auto* primitives = new PopUpClass(POPUP_HORIZONTAL, POPUP_SKINNED, 1, 1, 100, 100);
    primitives->SetButtonSize(1, 30, 24);
    primitives->SetParent(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PRIMITIVES, SOLPRIM_PALETTE_ID);
    solids->SetFlyout(SOLIDS_ITEM_PRIMITIVES, SOLPRIM_PALETTE_ID);
    AddItems(primitives, kPrimitives, SOLPRIM_COUNT);
    if (primitives->Open(SOLPRIM_BLOCK) == 0) {
        delete primitives;
        return false;
    }
    primitives->SetName(drawtool_Text(kPrimitivesTitle));
    primitives->SetKey("SolPrim:");
    return true;
}

void soltool_RunPrimitives() {
    selection_Port().DeselectAll(true);
    PopUpClass* palette = soltool_PrimitivesPalette();
    // Without a palette the item is -1, which the range test below rejects along with an empty
    // tool slot; these cases end in the prompt and the wait.
    const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
    if (item >= 0 && item < SOLPRIM_COUNT && g_tools[item] != nullptr) {
        g_tools[item]();
        return;
    }
    drawtool_Status(1, SOLIDS_TEXT_NO_ITEM);
    input_WaitForClick();
}
