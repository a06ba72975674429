// The "Assembly:" palette and tool 201 (see assemblytools.h).
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/assembly/assemblytools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintablewin.h"

namespace {

// Opens the palette of assembly tools and runs the tool chosen in it. assemblytool_Register
// connects both halves to the program: the builder makes the window, and the tool entry calls
// assemblytool_Run, which uses the palette's selection as an index into kItems and calls that
// row's function. No pointer to the palette is kept here; it is looked up by its id each time.
struct AssemblyItem {
    int16_t picture;
    uint32_t text;
    uint32_t tooltip;
    const char* key;
    void (*tool)();
};

// Row order matters: buttons are added in this order and assemblytool_Run indexes the table by the
// selected position, so selection 1 runs Mate.
const AssemblyItem kItems[ASMTOOL_ITEM_COUNT] = {
    {218, 3345, 3346, "Connection", assemblytool_Connection},
    {216, 3347, 3348, "Mate", assemblytool_Mate},
    {217, 3349, 3350, "Align", assemblytool_Align},
    {219, 3351, 3352, "Insert", assemblytool_Insert},
};

// A palette window of skinned 30 x 24 buttons at (100, 100) whose choices end the running tool.
constexpr int16_t kWindowKind = 3;
constexpr int kSkinSizeClass = 3;

}  // namespace

PopUpClass* assemblytool_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(ASMTOOL_PALETTE_ID, &palette) ? palette : nullptr;
}

void assemblytool_BuildPalette() {
    // A second build while the palette is registered does nothing, so there is one palette per id.
    if (assemblytool_Palette() != nullptr)
        return;
    auto* palette = new PopUpClass(kWindowKind, POPUP_SKINNED, kSkinSizeClass, 1, 100, 100);
    palette->SetButtonSize(0, 30, 24);
    palette->SetMenuId(ASMTOOL_PALETTE_ID);
    for (const AssemblyItem& item : kItems) {
        // Both strings are named locals so that the pointers handed over in the item stay valid
        // throughout the call.
        const std::string text = app_Text(item.text);
        const std::string tip = app_Text(item.tooltip);
        palette->AddCustomItem(PopupCustomItem{item.picture, text.c_str(), tip.c_str(), item.key});
    }
    palette->SetName(app_Text(ASMTOOL_TEXT_PALETTE));
    palette->SetKey("Assembly:");
    // A palette that fails to open is deleted here and its window id never reaches globals.
    if (palette->Open(0) == 0) {
        delete palette;
        return;
    }
    win_SetWindowTitle(palette->GetWindowId(), app_Text(ASMTOOL_TEXT_PALETTE).c_str());
    if (globals != nullptr) {
        globals->SetPaletteId(ASMTOOL_PALETTE_SLOT, palette->GetWindowId());
        globals->ClearPaletteShown(ASMTOOL_PALETTE_SLOT);
    }
}

void assemblytool_Run() {
    const PopUpClass* palette = assemblytool_Palette();
    const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
    // No palette counts as selection -1. This test also keeps the index inside kItems; without a
    // valid choice the tool just waits for a click.
    if (item < 0 || item >= ASMTOOL_ITEM_COUNT) {
        input_WaitForClick();
        return;
    }
    kItems[item].tool();
}

void assemblytool_Register() {
    palette_SetBuilder(PALETTE_STEP_ASSEMBLY, PaletteBuilder{[] { assemblytool_BuildPalette(); }, {}});
    tool_SetEntry(TOOL_ASSEMBLY, TOOL_ANY_SUBTOOL, [](int16_t) { assemblytool_Run(); });
}

void assemblytool_Unregister() {
    tool_SetEntry(TOOL_ASSEMBLY, TOOL_ANY_SUBTOOL, {});
    palette_SetBuilder(PALETTE_STEP_ASSEMBLY, PaletteBuilder{});
}
