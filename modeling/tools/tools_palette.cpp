// The Tools palette and the start-up palette build (see tools_palette.h).
#include "modeling/tools/tools_palette.h"

#include <algorithm>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/caption.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintablewin.h"

int16_t gToolPaletteBottom = 0;

namespace {

// One button of the Tools palette: its picture, its catalogue name (the
// command key), and the texts of its catalogue row and tooltip.
struct ToolsItem {
    int16_t picture;
    const char* name;
    uint32_t commandText;
    uint32_t tooltipText;
};

constexpr ToolsItem kItems[TOOLS_ITEM_COUNT] = {
    {129, "Select", 1586, 1587},  {400, "Line", 1588, 1589},    {506, "Arc", 1590, 1591},
    {501, "Circle", 1592, 1593},  {600, "Ellipse", 1594, 1595}, {1400, "Polygon", 1596, 1597},
    {705, "Spline", 1598, 1599},  {300, "Text", 1600, 1601},    {224, "Dimension", 480, 4451},
    {1300, "Fillet", 1602, 1603}, {207, "Trim", 1604, 1605},    {1800, "CrvUtils", 1606, 1607},
    {1500, "Xforms", 1608, 1609},
};

// The palette: window kind 3 (vertical), skinned buttons of size class 3,
// a tool palette.
constexpr int kToolsKind = POPUP_SKINNED;
constexpr int kToolsSizeClass = 3;

std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    std::string copy = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return copy;
}

}  // namespace

PopUpClass* tool_ToolsPalette() {
    PopUpClass* palette = nullptr;
    popup_FindById(TOOL_MAIN, &palette);
    return palette;
}

int16_t tool_ToolsPaletteTop() {
    int16_t top = TOOLS_PALETTE_Y;
    if (gStatusWindow < 0)
        return top;
    int16_t left = 0, statusTop = 0, right = 0, bottom = 0;
    win_GetWindowRect(gStatusWindow, &left, &statusTop, &right, &bottom);
    // The palette's caption strip and border lie above its top.
    const int below = bottom + ib_CaptionSize() + 1;
    return static_cast<int16_t>(std::max<int>(top, below));
}

bool tool_BuildToolsPalette() {
    const int16_t top = tool_ToolsPaletteTop();
    auto* palette = new PopUpClass(POPUP_VERTICAL, kToolsKind, kToolsSizeClass, 1, TOOLS_PALETTE_X, top);
    palette->SetButtonSize(0, TOOLS_BUTTON_WIDTH, TOOLS_BUTTON_HEIGHT);
    palette->SetMenuId(TOOL_MAIN);
    for (const ToolsItem& item : kItems) {
        const std::string command = Text(item.commandText);
        const std::string tooltip = Text(item.tooltipText);
        palette->AddCustomItem(PopupCustomItem{item.picture, command.c_str(), tooltip.c_str(), item.name});
    }
    for (int16_t i = 0; i < TOOLS_ITEM_COUNT; ++i)
        palette->SetFlyout(i, i);
    if (palette->Open(0) == 0) {
        // Not registered: nothing would ever delete it.
        delete palette;
        return false;
    }
    palette->SetName(Text(TOOLS_TEXT_TITLE));
    palette->SetKey(TOOLS_PALETTE_KEY);
    gToolPaletteBottom = static_cast<int16_t>(top + palette->GetHeight());
    if (globals != nullptr)
        globals->SetPaletteId(TOOLS_PALETTE_SLOT, palette->GetWindowId());
    return true;
}

void tool_KeepToolsPaletteBelowBars() {
    PopUpClass* palette = tool_ToolsPalette();
    if (palette == nullptr)
        return;
    // Where the build (or the last call) put it: its bottom is kept.
    const int16_t placed = static_cast<int16_t>(gToolPaletteBottom - palette->GetHeight());
    int16_t left = 0, top = 0;
    win_GetWindowRect(palette->GetWindowId(), &left, &top, nullptr, nullptr);
    if (left != TOOLS_PALETTE_X || top != placed)
        return;
    const int16_t wanted = tool_ToolsPaletteTop();
    if (wanted <= top)
        return;
    win_MoveWindow(palette->GetWindowId(), left, wanted, false);
    palette->SetPosition(left, wanted);
    gToolPaletteBottom = static_cast<int16_t>(wanted + palette->GetHeight());
}

void palette_BuildAll() {
    if (globals != nullptr) {
        globals->CurrentTool = TOOL_MAIN;
        globals->CurrentSubTool = 0;
    }
    tool_BuildToolsPalette();
    palette_RunBuilder(PALETTE_STEP_SURFACES);
    palette_RunBuilder(PALETTE_STEP_SOLIDS);
    palette_RunBuilder(PALETTE_STEP_PEN_DEFAULTS);
    popup_BuildAll();
    shell_Services().WorkPlaneMenuRefresh();
    // The shell starts the modelling kernel right after this build.
    palette_RunBuilder(PALETTE_STEP_VIEW_TOOLS);
    // Until a saved layout places the palettes, the Tools palette is shown
    // where it was built (and checked in the Window menu).
    if (globals != nullptr && tool_ToolsPalette() != nullptr) {
        globals->SetPaletteShown(TOOLS_PALETTE_SLOT, true);
        popup_ManageWindows(TOOL_MAIN, -1, -1, POPUP_OP_SHOW);
    }
}

void tool_ResetToSelect() {
    if (globals != nullptr) {
        globals->CurrentTool = TOOL_MAIN;
        globals->CurrentSubTool = 0;
    }
    app_LeaveTool();
    // popup_SelectById makes the drawing window the port when there is no palette.
    popup_SelectById(TOOL_MAIN, 0);
}
