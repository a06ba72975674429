// The parts catalogue's palette (see catalogue_palette.h).
#include "modeling/tools/catalogue/catalogue_palette.h"

#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/files/catalogue/c3d_reader.h"
#include "modeling/files/catalogue/catalogue_library.h"
#include "modeling/files/catalogue/catalogue_link.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/windows/wintablewin.h"

namespace {

constexpr int16_t kOrientation = 2;
constexpr int kSkinSizeClass = 3;
constexpr int16_t kPaletteX = 100;
constexpr int16_t kPaletteY = 100;

struct Item {
    int16_t picture;
    uint32_t text;
    uint32_t tooltip;
    const char* key;
    int code;
};

// The row index is the palette position, so rows must stay in step with the CATALOGUE_ITEM
// constants: the options button has to be row 11. Codes are independent of position: "Edit" stands
// at 3 and sends 1. The -1 of the last row never reaches the library, because catalogue_Tool
// handles that item in its own branch.
const Item kItems[CATALOGUE_ITEM_COUNT] = {
    {975, 9440, 9441, "Insert", 0},  {976, 9442, 9443, "According", 5}, {977, 9444, 9445, "View", 4},
    {978, 9446, 9447, "Edit", 1},    {979, 9448, 9449, "Change", 2},    {980, 9450, 9451, "Recalc", 3},
    {981, 9452, 9453, "EditSym", 3}, {982, 9454, 9455, "EditLinks", 6}, {983, 9456, 9457, "Group", 7},
    {984, 9458, 9459, "EditGM", 8},  {985, 9460, 9461, "BOM", 10},      {986, 9462, 9463, "Options", -1},
};

// A missing string becomes empty text, since building a std::string from a null pointer is
// undefined.
std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    return text != nullptr ? text : "";
}

}  // namespace

// The range test comes before the table is indexed: item 2 gives 4, while -1 and 12 both give -1.
int catalogue_ItemCode(int16_t item) {
    return item >= 0 && item < CATALOGUE_ITEM_COUNT ? kItems[item].code : -1;
}

// Looks the palette up by its menu id on each call instead of keeping a pointer, so it depends on
// the SetMenuId call in catalogue_BuildPalette.
PopUpClass* catalogue_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(TOOL_CATALOGUE, &palette) ? palette : nullptr;
}

void catalogue_BuildPalette() {
    if (catalogue_Palette() != nullptr)
        return;
    auto* palette = new PopUpClass(kOrientation, POPUP_SKINNED, kSkinSizeClass, 1, kPaletteX, kPaletteY);
    palette->SetButtonSize(1, 30, 24);
    palette->SetMenuId(TOOL_CATALOGUE);
    for (const Item& item : kItems) {
        // The two strings own the characters passed below and die at the end of this pass; the key
        // is a literal and lives on.
        const std::string text = Text(item.text);
        const std::string tip = Text(item.tooltip);
        palette->AddCustomItem(PopupCustomItem{item.picture, text.c_str(), tip.c_str(), item.key});
    }
    palette->SetName("MechSoft:");
    // A palette that does not open is deleted here, before its window id could reach the
    // application state.
    if (palette->Open(0) == 0) {
        delete palette;
        return;
    }
    win_SetWindowTitle(palette->GetWindowId(), "VozAduda");
    if (globals != nullptr) {
        globals->SetPaletteId(CATALOGUE_PALETTE_SLOT, palette->GetWindowId());
        globals->ClearPaletteShown(CATALOGUE_PALETTE_SLOT);
    }
}

void catalogue_Tool() {
    PopUpClass* palette = catalogue_Palette();
    if (palette == nullptr)
        return;
    const int16_t item = palette->GetSelection();
    CInterJetLibrary* library = cadis_Library();
    // Items 0 to 10 send their code and 11 opens the options; with no library the choice does
    // nothing. Any other selection, such as -1, waits for a click.
    if (item >= 0 && item < CATALOGUE_ITEM_OPTIONS) {
        if (library != nullptr)
            library->CallUTFunction(kItems[item].code);
    } else if (item == CATALOGUE_ITEM_OPTIONS) {
        if (library != nullptr)
            library->ShowOptionsDialog();
    } else {
        input_WaitForClick();
    }
    // A choice made in the palette meanwhile stays the palette's; then the
    // command ends in the select tool.
    palette->ContinueToolLoop();
    tool_ResetToSelect();
}

void catalogue_RegisterTool() {
    // The sub-tool number is ignored because catalogue_Tool reads the item from the palette
    // itself.
    tool_SetEntry(TOOL_CATALOGUE, TOOL_ANY_SUBTOOL, [](int16_t) { catalogue_Tool(); });
    // Part files extrude their profiles with the profile tools' own maker.
    cadis_SetExtrusionMaker([](const Pt3D& vector) { return Solid_MakeExtrusion(0, vector); });
}

void catalogue_UnregisterTool() {
    tool_SetEntry(TOOL_CATALOGUE, TOOL_ANY_SUBTOOL, {});
    cadis_SetExtrusionMaker({});
}
