// The "Show:" palette and the tool it drives (see visibility.h).
#include <algorithm>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_wait.h"
#include "modeling/palettes/caption.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintablewin.h"

namespace {

struct ShowItemText {
    const char* key;
    uint32_t label;
    uint32_t displayName;
    uint32_t tooltip;
    void (*operation)();
};

const ShowItemText kItems[SHOW_ITEM_COUNT] = {
    {"Hide", 522, 528, 529, show_Hide},
    {"Show", 523, 530, 531, show_Show},
    {"Show ALL", 524, 532, 533, show_ShowAll},
    {"Invert", 525, 534, 535, show_Invert},
    {"Show Only", 526, 536, 537, show_ShowOnly},
    {"Hide Parents", 3329, 3329, 4654, show_HideParents},
    {"Show Parents", 3330, 3330, 4655, show_ShowParents},
};

// A text palette at (100, 100) whose choices end the running tool.
constexpr int16_t kOrientation = 3;
constexpr int kKind = 1;
constexpr int kSizeClass = 3;
constexpr int16_t kLeft = 100, kTop = 100;
// Room between the drawing window's title bar and the palette's caption strip.
constexpr int16_t kClearance = 4;

// The palette's top: (100, 100) lies on the title bar of a drawing window that
// opened at the frame's top left, where a palette would hide the window's name
// and buttons; the palette then opens below the bar, its caption strip above
// its items clear of it.
int16_t PaletteTop() {
    int16_t top = kTop;
    if (globals != nullptr && globals->CurDrawWindow >= 0) {
        int16_t x = 0, y = 0;
        win_ClientToScreen(globals->CurDrawWindow, &x, &y);
        top = std::max<int16_t>(top, static_cast<int16_t>(y + ib_CaptionSize() + 1 + kClearance));
    }
    return top;
}

}  // namespace

PopUpClass* show_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(SHOW_PALETTE_ID, &palette) ? palette : nullptr;
}

bool show_BuildPalette() {
    auto* palette = new PopUpClass(kOrientation, kKind, kSizeClass, 1, kLeft, PaletteTop());
    palette->SetButtonSize(0, 30, 24);
    palette->SetMenuId(SHOW_PALETTE_ID);
    for (int16_t i = 0; i < SHOW_ITEM_COUNT; ++i) {
        const ShowItemText& t = kItems[i];
        const std::string label = app_Text(t.label);
        const std::string name = app_Text(t.displayName);
        const std::string tip = app_Text(t.tooltip);
        palette->AddStringItem(PopupStringItem{label.c_str(), 0.0, name.c_str(), tip.c_str(), t.key});
        if (i == 0)
            palette->SetFlyout(0, SHOW_LINKED_PALETTE);
    }
    palette->SetName(app_Text(SHOW_STR_NAME));
    palette->SetKey("Show:");
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    win_SetWindowTitle(palette->GetWindowId(), app_Text(SHOW_STR_TITLE).c_str());
    if (globals != nullptr)
        globals->SetPaletteId(SHOW_PALETTE_SLOT, palette->GetWindowId());
    return true;
}

void show_RunTool(int16_t /*subTool*/) {
    if (globals != nullptr)
        input_SetCursorMode(INPUT_CURSOR_APPLY, 0, globals->CurDrawWindow);
    const PopUpClass* palette = show_Palette();
    const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
    if (item < 0 || item >= SHOW_ITEM_COUNT) {
        input_WaitForClick();
        return;
    }
    kItems[item].operation();
    show_Services().ResetToSelect();
}

void show_Register() {
    palette_SetBuilder(PALETTE_STEP_SHOW, PaletteBuilder{[] { show_BuildPalette(); }, {}});
    tool_SetEntry(TOOL_SHOW, TOOL_ANY_SUBTOOL, show_RunTool);
}

void show_Unregister() {
    tool_SetEntry(TOOL_SHOW, TOOL_ANY_SUBTOOL, {});
    palette_SetBuilder(PALETTE_STEP_SHOW, PaletteBuilder{});
}
