// The "Select:" palette and the select tool it drives (see select_tool.h).
#include <string>

#include "modeling/base/istring.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/select/select_palette.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintablewin.h"

namespace {

struct SelectItem {
    int16_t picture;
    uint32_t text;
    uint32_t tooltip;
    const char* name;
};

constexpr SelectItem kItems[SELECT_ITEM_COUNT] = {
    {SELECT_PICTURE_SELECT, 1586, 1587, "Select"},
    {SELECT_PICTURE_EYEDROP, 2674, 2675, "EyeDrop"},
    {SELECT_PICTURE_DEEP, 1586, 1587, "SelectDeep"},
};

// A bar of skinned buttons (skin set 2) at (100, 100), one row of 30 x 24, a
// tool palette.
constexpr int kSkinSet = 2;
constexpr int16_t kButtonWidth = 30;
constexpr int16_t kButtonHeight = 24;

// The prompt of the select tool's pick.
constexpr uint32_t kSelectPrompt = 1583;

SelectToolPasses g_defaultPasses;
SelectToolPasses* g_passes = nullptr;

// Whether the select tool runs, and the palette's item when its pass began:
// a press on that same item meanwhile chooses it again.
bool g_running = false;
int16_t g_itemAtPass = -1;

// The palette's answer to a press on one of its items: the item that was
// current while the select tool ran is chosen again.
void OnPaletteHighlight(PopUpClass* palette, int on) {
    if (palette == nullptr || on == 0 || !g_running)
        return;
    if (palette->GetSelection() == g_itemAtPass)
        palette->SetSelectionValue(1);
}

}  // namespace

void SelectToolPasses::Select(PopUpClass*) {
    PickLoopInput& in = pick_LoopInput();
    if (gSelect == nullptr) {
        in.WaitForClick();
        return;
    }
    in.ShowStatus(1, IString_Text(kSelectPrompt));
    PickRequest request = gSelect->SelectionMask;
    pick_PickEntities(*gSelect, request, false);
}

void SelectToolPasses::EyeDrop(int16_t, int16_t) {
    pick_LoopInput().WaitForClick();
}

void SelectToolPasses::SelectDeep(PopUpClass*) {
    pick_LoopInput().WaitForClick();
}

SelectToolPasses& select_Passes() {
    return g_passes != nullptr ? *g_passes : g_defaultPasses;
}

void select_SetPasses(SelectToolPasses* passes) {
    g_passes = passes;
}

PopUpClass* select_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(SELECT_PALETTE_ID, &palette) ? palette : nullptr;
}

bool select_BuildPalette() {
    if (select_Palette() != nullptr)
        return true;
    auto* palette = new PopUpClass(POPUP_HORIZONTAL, POPUP_SKINNED, kSkinSet, 1, 100, 100);
    palette->SetButtonSize(1, kButtonWidth, kButtonHeight);
    PopUpClass* tools = nullptr;
    if (popup_FindById(POPUP_ID_MAIN_TOOLS, &tools) && SELECT_PARENT_ITEM < tools->GetNumItems()) {
        palette->SetParent(POPUP_ID_MAIN_TOOLS, SELECT_PARENT_ITEM, SELECT_PALETTE_ID);
        tools->SetFlyout(SELECT_PARENT_ITEM, SELECT_PALETTE_ID);
    } else {
        palette->SetMenuId(SELECT_PALETTE_ID);
    }
    for (const SelectItem& item : kItems) {
        const std::string text = IString_Text(item.text);
        const std::string tip = IString_Text(item.tooltip);
        palette->AddCustomItem(PopupCustomItem{item.picture, text.c_str(), tip.c_str(), item.name});
    }
    const std::string title = IString_Text(SELECT_TEXT_TITLE);
    palette->SetName(title);
    palette->SetKey(SELECT_PALETTE_KEY);
    palette->highlightCallback = OnPaletteHighlight;
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    win_SetWindowTitle(palette->GetWindowId(), title.c_str());
    return true;
}

bool select_IsDeepSelect() {
    PopUpClass* tools = nullptr;
    const PopUpClass* palette = select_Palette();
    return popup_FindById(POPUP_ID_MAIN_TOOLS, &tools) && tools->GetSelection() == SELECT_PARENT_ITEM &&
           palette != nullptr && palette->GetSelection() == SELECT_ITEM_DEEP;
}

uint8_t select_SelectTool() {
    PickLoopInput& in = pick_LoopInput();
    const bool wasRunning = g_running;
    g_running = true;
    while (in.LeaveTool() == 0) {
        PopUpClass* palette = select_Palette();
        const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
        const bool chosenAgain = palette != nullptr && palette->GetSelectionValue() != 0;
        g_itemAtPass = item;
        SelectToolPasses& passes = select_Passes();
        if (item == SELECT_ITEM_SELECT && chosenAgain && gSelect != nullptr) {
            gSelect->SelectAll(1, 0);
        } else if (item == SELECT_ITEM_SELECT) {
            passes.Select(palette);
        } else if (item == SELECT_ITEM_EYEDROP) {
            passes.EyeDrop(0, 1);
        } else if (item == SELECT_ITEM_DEEP) {
            passes.SelectDeep(palette);
        } else {
            in.WaitForClick();
        }
        // The flag goes with value 0 on the item now current (the pass may
        // have taken the palette down, or the user chosen another item).
        palette = select_Palette();
        if (chosenAgain && palette != nullptr)
            palette->SelectItem(palette->GetSelection(), 0);
    }
    g_running = wasRunning;
    return in.LeaveTool();
}

void select_Register() {
    palette_SetBuilder(PALETTE_STEP_SELECT_FLYOUT, PaletteBuilder{[] { select_BuildPalette(); }, {}});
    tool_SetEntry(TOOL_MAIN, SELECT_PARENT_ITEM, [](int16_t) { select_SelectTool(); });
}

void select_Unregister() {
    tool_SetEntry(TOOL_MAIN, SELECT_PARENT_ITEM, {});
    palette_SetBuilder(PALETTE_STEP_SELECT_FLYOUT, PaletteBuilder{});
}
