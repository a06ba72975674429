// The "Light:" palette and tool 112 (see lighttools.h).
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintablewin.h"

namespace {

// Drives the light tools from one table: a row supplies a button, and its position is the
// selection number under which the palette loop finds the function to run. lighttool_Register
// installs the builder and the loop, and lighttool_Unregister replaces both with empty entries.
// The palette is found by its id whenever it is needed, so no pointer to it is kept here.
struct LightItemText {
    int16_t id;  // also the button picture
    uint32_t text;
    uint32_t tooltip;
    const char* name;
    void (*tool)();
};

// The row order is the button order. The table needs a full row for each of the LIGHT_ITEM_COUNT
// places, because a missing one would be filled with zeros and its null function called by the
// loop.
const LightItemText kItems[LIGHT_ITEM_COUNT] = {
    {1232, 3312, 3313, "Distant", lighttool_Distant},     {1231, 3314, 3315, "Spot", lighttool_Spot},
    {1230, 3316, 3317, "Point", lighttool_Point},         {1233, 5371, 5372, "Line", lighttool_LineTwoPoints},
    {1234, 5371, 5375, "Line", lighttool_LineAlongCurve}, {1235, 5378, 5379, "Area", lighttool_AreaRectangle},
    {1236, 5378, 5382, "Area", lighttool_AreaOnSurface},
};

constexpr uint32_t kTitle = 3162;
// A palette window of skinned buttons (skin set 2) at (100, 100), one column of 30 x 24.
constexpr int16_t kWindowKind = 3;
constexpr int kSkinSet = 2;

}  // namespace

PopUpClass* lighttool_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(LIGHT_PALETTE_ID, &palette) ? palette : nullptr;
}

int16_t lighttool_BuildPalette(int16_t build) {
    // An existing palette is left as it is, so repeated calls do not make a second one. The answer
    // is 1 here as on the other paths and does not tell whether a palette was built.
    if (build == 0 || lighttool_Palette() != nullptr)
        return 1;
    auto* palette = new PopUpClass(kWindowKind, POPUP_SKINNED, kSkinSet, 1, 100, 100);
    palette->SetButtonSize(0, 30, 24);
    palette->SetMenuId(LIGHT_PALETTE_ID);
    for (const LightItemText& item : kItems) {
        const std::string text = app_Text(item.text);
        const std::string tip = app_Text(item.tooltip);
        palette->AddCustomItem(PopupCustomItem{item.id, text.c_str(), tip.c_str(), item.name});
    }
    palette->SetName(app_Text(kTitle));
    palette->SetKey("Light:");
    // A palette that fails to open is deleted here; one that opens stays allocated and is reached
    // later through LIGHT_PALETTE_ID.
    if (palette->Open(0) == 0) {
        delete palette;
        return 1;
    }
    win_SetWindowTitle(palette->GetWindowId(), app_Text(kTitle).c_str());
    if (globals != nullptr)
        globals->SetPaletteId(LIGHT_PALETTE_SLOT, palette->GetWindowId());
    return 1;
}

void lighttool_PaletteLoop() {
    const PopUpClass* palette = lighttool_Palette();
    // A missing palette is treated like a missing selection: both lead to the wait for a click.
    const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
    if (item < 0 || item >= LIGHT_ITEM_COUNT) {
        input_WaitForClick();
        return;
    }
    kItems[item].tool();
}

void lighttool_Register() {
    palette_SetBuilder(PALETTE_STEP_LIGHT, PaletteBuilder{[] { lighttool_BuildPalette(1); }, {}});
    tool_SetEntry(TOOL_LIGHT, TOOL_ANY_SUBTOOL, [](int16_t) { lighttool_PaletteLoop(); });
}

void lighttool_Unregister() {
    tool_SetEntry(TOOL_LIGHT, TOOL_ANY_SUBTOOL, {});
    palette_SetBuilder(PALETTE_STEP_LIGHT, PaletteBuilder{});
}
