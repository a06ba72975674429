// The view palette's choices: the four tools, the display-mode items, the
// environment-map and perspective switches; and the registration of the
// palette's tool and menu with the shell.
#include <array>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/view/viewtool_common.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"

using namespace viewtool_detail;

namespace {

// Item whose RunTool loop is under way, -1 otherwise. viewtool_OnPaletteSelect reads it to
// recognise a mode item chosen in the middle of a tool.
int16_t g_runningItem = -1;
// Item of the last loop run that took its choice from the palette; a double click acts on this
// one.
int16_t g_lastItem = -1;
// Set while the dialog a double click on item 4, 5, 6, 7 or 9 opened is up.
std::array<bool, VIEWTOOL_ITEM_COUNT> g_dialogUp{};
// 1 for an item shown as on, 0 for off. Only the mode items are ever set; the tool items' entries
// stay 0.
std::array<double, VIEWTOOL_ITEM_COUNT> g_values{};

bool ShadedMode(uint8_t mode) {
    return render_IsShadedMode(mode);
}

// The running tool item shown pressed again after a mode item was chosen.
void SelectRunningItem() {
    if (g_runningItem >= 0)
        if (ViewToolPalette* palette = viewtool_Palette())
            palette->Select(g_runningItem);
}

// A tool item's loop: operations one after another until the tool is left,
// or a single one when Shift was held as the tool started.
template <typename Operation>
void RunTool(int16_t item, bool repeat, Operation operation) {
    // Recorded before the first operation, because a palette press handled during it looks here
    // for the running tool.
    g_runningItem = item;
    // The press that chose the item may have set the flag, and a drag loop does not start while it
    // is set.
    gLeaveTool = 0;
    do {
        if (!operation())
            break;
    } while (gLeaveTool == 0 && repeat);
    g_runningItem = -1;
}

// A double click on a mode item opens its dialog once.
void DialogOnce(int16_t item, void (*open)()) {
    // Events handled while the dialog is up can bring the same double click here again; the flag
    // turns it away. The item indexes the array unchecked, so it must lie in
    // 0..VIEWTOOL_ITEM_COUNT - 1.
    if (g_dialogUp[static_cast<size_t>(item)])
        return;
    g_dialogUp[static_cast<size_t>(item)] = true;
    WaitButtonsUp();
    open();
    WaitButtonsUp();
    g_dialogUp[static_cast<size_t>(item)] = false;
}

// Changes the options without drawing; the callers redraw. The shaded choices keep the environment
// map, the others switch it off.
void SetDisplayMode(uint8_t mode, bool keepEnvironmentMap) {
    if (gRenderOptions == nullptr)
        return;
    gRenderOptions->staticMode = mode;
    if (!keepEnvironmentMap)
        gRenderOptions->useEnvironmentMap = false;
}

void OpenViewProperties() {
    if (gCurView != nullptr)
        gCurView->DoCommand(VIEW_CMD_PROPERTIES);
}

}  // namespace

int16_t viewtool_RunningItem() {
    return g_runningItem;
}

double viewtool_ItemValue(int16_t item) {
    return item >= 0 && item < VIEWTOOL_ITEM_COUNT ? g_values[static_cast<size_t>(item)] : 0.0;
}

// Without render options or a current view the earlier values stand and the palette is not
// touched.
void viewtool_UpdateModeItems() {
    if (gRenderOptions == nullptr || gCurView == nullptr)
        return;
    const uint8_t mode = gRenderOptions->staticMode;
    g_values[VIEWTOOL_WIREFRAME] = mode == 1 || mode == 12 ? 1 : 0;
    g_values[VIEWTOOL_HIDDEN_DIMMED] = mode == RENDER_HIDDEN_DIMMED ? 1 : 0;
    g_values[VIEWTOOL_HIDDEN] = mode == RENDER_HIDDEN ? 1 : 0;
    g_values[VIEWTOOL_SHADED] = ShadedMode(mode) ? 1 : 0;
    // The switch counts only together with a shaded mode: with the map on and staticMode at
    // RENDER_HIDDEN the item still shows 0.
    g_values[VIEWTOOL_ENVMAP] = gRenderOptions->useEnvironmentMap && ShadedMode(mode) ? 1 : 0;
    g_values[VIEWTOOL_PERSPECTIVE] = gCurView->IsPerspective() ? 1 : 0;
    if (ViewToolPalette* palette = viewtool_Palette())
        for (int16_t item = VIEWTOOL_WIREFRAME; item < VIEWTOOL_ITEM_COUNT; ++item)
            palette->SetValue(item, g_values[static_cast<size_t>(item)]);
}

// Sets a mode by its value instead of by a palette item; 0 is ignored.
void viewtool_ChooseDisplayMode(uint8_t mode) {
    if (gRenderOptions == nullptr || mode == 0)
        return;
    const bool shaded = ShadedMode(mode);
    SetDisplayMode(mode, shaded);
    // Remembered so that the palette's shaded item later returns to this shaded mode and not to a
    // fixed one.
    if (shaded)
        gRenderOptions->shadedStaticMode = mode;
    ActivateCurrentWindow();
    if (gCurView != nullptr)
        view_Redraw(gCurView, DisplayMode(), 1, 1, nullptr);
    viewtool_RefreshPalette();
}

void viewtool_RefreshPalette() {
    ViewToolPalette* palette = viewtool_Palette();
    if (palette == nullptr)
        return;
    viewtool_UpdateModeItems();
    for (int16_t item = VIEWTOOL_WIREFRAME; item < VIEWTOOL_ITEM_COUNT; ++item)
        palette->DrawItem(item, g_values[static_cast<size_t>(item)] != 0);
}

int16_t viewtool_DrawPaletteItems() {
    viewtool_UpdateModeItems();
    ViewToolPalette* palette = viewtool_Palette();
    if (palette == nullptr)
        return 1;
    // Tool items are first drawn released, then the selected one is drawn pressed over that, and
    // only while the view tool is the current tool.
    for (int16_t item = VIEWTOOL_ZOOM_UP; item <= VIEWTOOL_DYN_ROTATE; ++item)
        palette->DrawItem(item, false);
    const int16_t selected = palette->SelectedItem();
    if (globals != nullptr && globals->CurrentTool == VIEWTOOL_TOOL_ID && selected >= 0 &&
        selected < VIEWTOOL_ITEM_COUNT)
        palette->DrawItem(selected, true);
    // Comes last so that a selected mode item, drawn pressed just above, ends up showing its real
    // value.
    for (int16_t item = VIEWTOOL_WIREFRAME; item < VIEWTOOL_ITEM_COUNT; ++item)
        palette->DrawItem(item, g_values[static_cast<size_t>(item)] != 0);
    return 1;
}

int16_t viewtool_OnPaletteSelect(int16_t value) {
    // A press on a tool item makes tool 115 current and reaches the loop
    // through the tool dispatcher; a press on a mode item (which leaves the
    // current tool alone) and a double click run the loop from here.
    ViewToolPalette* palette = viewtool_Palette();
    if (value == 0 || palette == nullptr)
        return 1;
    const int16_t item = palette->SelectedItem();
    const bool toolItem = item >= VIEWTOOL_ZOOM_UP && item <= VIEWTOOL_DYN_ROTATE;
    const bool doubleClick = palette->DoubleClicked();
    // The press asked to leave the current tool, as every press on a tool
    // palette does; a mode item chosen while a tool item runs is applied and
    // the running tool carries on.
    if (!doubleClick && item >= VIEWTOOL_WIREFRAME && item < VIEWTOOL_ITEM_COUNT && g_runningItem >= 0)
        gLeaveTool = 0;
    if (doubleClick || !toolItem) {
        // The 0 makes the loop take the item and the double-click state from the palette, which is
        // why the double click is not cleared here.
        viewtool_PaletteLoop(0);
        viewtool_DrawPaletteItems();
    }
    return 1;
}

// A negative n names the item itself: menu item 5 arrives as -5 and is selected in the palette.
// With 0 or more the number is not used and the palette's selection decides; without a palette the
// item stays -1.
void viewtool_PaletteLoop(int16_t n) {
    ViewToolPalette* palette = viewtool_Palette();
    bool repeat = true;
    bool doubleClick = false;
    view_DrawingViewContext(3);
    // Read once at the start, so pressing or releasing Shift later does not change whether the
    // tool repeats.
    if (ShiftHeld())
        repeat = false;
    int16_t item = -1;
    if (n < 0) {
        item = static_cast<int16_t>(-n);
        if (palette != nullptr)
            palette->Select(item);
    } else if (palette != nullptr) {
        item = palette->SelectedItem();
        doubleClick = palette->DoubleClicked();
        if (doubleClick) {
            // The selection may no longer be the clicked item: choosing the shaded item while Dyn
            // Pan runs selects Dyn Pan again, yet the double click is meant for the shaded item.
            item = g_lastItem;
            palette->ClearDoubleClick();
        }
        g_lastItem = item;
    }
    ViewToolServices& s = viewtool_Services();
    switch (item) {
        case -1:
            if (!doubleClick) {
                s.RunSelectTool();
            } else {
                WaitButtonsUp();
                render_OptionsCommand();
                WaitButtonsUp();
            }
            break;
        case VIEWTOOL_ZOOM_UP:
            WaitButtonsUp();
            if (!doubleClick) {
                input_Services().EditBarSetMode(0);
                RunTool(item, repeat, [] {
                    if (gWindowView == nullptr)
                        return false;
                    // Control is read afresh for each zoom, so the direction can change between
                    // two zooms of one run.
                    gWindowView->DoCommand(ControlHeld() ? VIEW_CMD_ZOOM_UP_OUT : VIEW_CMD_ZOOM_UP_IN);
                    return true;
                });
                input_Services().EditBarSetMode(1);
            }
            break;
        case VIEWTOOL_DYN_PAN:
        case VIEWTOOL_DYN_ZOOM:
            if (!doubleClick) {
                const bool pan = item == VIEWTOOL_DYN_PAN;
                RunTool(item, repeat, [pan] {
                    if (gWindowView == nullptr)
                        return false;
                    // viewtool_DynPan looks up the active drawing view before it switches to the
                    // window's own view, so the switch made at the top of this loop is undone
                    // first.
                    if (pan)
                        view_DrawingViewContext(4);
                    gWindowView->DoCommand(pan ? VIEW_CMD_DYN_PAN : VIEW_CMD_DYN_ZOOM);
                    // The drag leaves a picture in the dynamic mode; a redraw in the static mode
                    // is needed only when the two differ.
                    if (render_DynamicDiffers())
                        RedrawWindowView(false);
                    return true;
                });
            }
            break;
        case VIEWTOOL_DYN_ROTATE:
            WaitButtonsUp();
            if (!doubleClick && globals != nullptr) {
                const AppSettings::KeyHook keptShift = globals->GetShiftKeyHook();
                input_Services().EditBarSetMode(0);
                // The Shift hook is off for the whole rotation loop and put back after it. Dyn Pan
                // and Dyn Zoom do this themselves in DragFrame.
                globals->SetShiftKeyHook(nullptr);
                RunTool(item, repeat, [&s] { return s.DynRotate(VIEWTOOL_FROM_COMMAND); });
                globals->SetShiftKeyHook(keptShift);
                input_Services().EditBarSetMode(1);
            }
            break;
        case VIEWTOOL_WIREFRAME:
        case VIEWTOOL_HIDDEN_DIMMED:
        case VIEWTOOL_HIDDEN:
        case VIEWTOOL_SHADED:
            if (!doubleClick) {
                if (item == VIEWTOOL_SHADED)
                    SetDisplayMode(
                        gRenderOptions != nullptr ? gRenderOptions->shadedStaticMode : RENDER_PHONG_EDGES,
                        true);
                else
                    SetDisplayMode(item == VIEWTOOL_WIREFRAME ? RENDER_WIREFRAME
                                   : item == VIEWTOOL_HIDDEN  ? RENDER_HIDDEN
                                                              : RENDER_HIDDEN_DIMMED,
                                   false);
            } else {
                DialogOnce(item, render_OptionsCommand);
            }
            SelectRunningItem();
            break;
        case VIEWTOOL_ENVMAP:
            // In a shaded mode the switch flips; in any other mode the result is false, so the map
            // cannot be turned on there.
            if (!doubleClick && gRenderOptions != nullptr)
                gRenderOptions->useEnvironmentMap =
                    ShadedMode(gRenderOptions->staticMode) && !gRenderOptions->useEnvironmentMap;
            SelectRunningItem();
            break;
        case VIEWTOOL_PERSPECTIVE:
            // The tool's options, as every tool's, come with Control held.
            if (!doubleClick && ControlHeld()) {
                DialogOnce(item, [] { view_Host().RunPerspectiveDistance(); });
            } else if (!doubleClick) {
                viewtool_TogglePerspective();
            } else {
                // The first click of the double click switched it already:
                // switching again leaves it as it was.
                DialogOnce(item, [] {
                    OpenViewProperties();
                    viewtool_TogglePerspective();
                });
            }
            SelectRunningItem();
            break;
        default:
            input_WaitForClick();
            SelectRunningItem();
            break;
    }
    // The mode cases above mostly change settings only, so the view is redrawn here once for them.
    // Tool items draw during their own operations.
    if (item >= VIEWTOOL_WIREFRAME && item < VIEWTOOL_ITEM_COUNT) {
        ActivateCurrentWindow();
        if (gCurView != nullptr)
            view_Redraw(gCurView, DisplayMode(), 1, 1, nullptr);
    }
    viewtool_UpdateModeItems();
    // Closes the context opened with 3 at the top; each case breaks out of the switch to reach
    // this point.
    view_DrawingViewContext(4);
    entlist_SetExtentsStale(1);
}

void viewtool_Register() {
    // The tool handler passes its number unchanged, while the menu handler negates the item so
    // that the loop takes it as an explicit choice.
    app_SetToolHandler(VIEWTOOL_TOOL_ID, [](int16_t subTool) { viewtool_PaletteLoop(subTool); });
    app_SetMenuHandler(VIEWTOOL_TOOL_ID,
                       [](int16_t, int16_t item) { viewtool_PaletteLoop(static_cast<int16_t>(-item)); });
    palette_SetBuilder(PALETTE_STEP_VIEW_TOOLS, PaletteBuilder{[] { viewtool_BuildPalette(); }, {}});
    // After each view tool the dispatcher draws the palette's items again.
    tool_SetViewToolsRefresh([] { viewtool_DrawPaletteItems(); });
}

// The refresh and the builder go before the palette is released, so neither can draw or build it
// again afterwards.
void viewtool_Unregister() {
    tool_SetViewToolsRefresh(nullptr);
    palette_SetBuilder(PALETTE_STEP_VIEW_TOOLS, PaletteBuilder{});
    viewtool_ReleasePalette();
    app_SetToolHandler(VIEWTOOL_TOOL_ID, nullptr);
    app_SetMenuHandler(VIEWTOOL_TOOL_ID, nullptr);
}

// Restores the starting values of this state alone; the palette, the handlers and the render
// options are not touched.
void viewtool_Reset() {
    g_runningItem = -1;
    g_lastItem = -1;
    g_dialogUp.fill(false);
    g_values.fill(0.0);
}
