// The tool dispatcher and the palette loops (see tool_dispatch.h).
#include "modeling/tools/tool_dispatch.h"

#include <map>
#include <string>
#include <utility>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"

namespace {

// Items of the Surfaces and Solids palettes that run their sub-palette loops.
constexpr int16_t kSubPaletteLoops = 5;

std::map<std::pair<int16_t, int16_t>, ToolHandler>& ItemEntries() {
    static std::map<std::pair<int16_t, int16_t>, ToolHandler> entries;
    return entries;
}

std::function<void()>& ViewToolsRefresh() {
    static std::function<void()> refresh;
    return refresh;
}

// A palette press after an Escape chose the tool about to start: the Escape
// still clears the selection it was typed over (its other meaning, back to
// the selection tool, the press has spent).
void ClearSelectionOfSpentEscape() {
    if (popup_TakeEscapeSpentByPress() && selection_Port().CountSelected(false) != 0)
        selection_Port().DeselectAll(false);
}

// Runs the entry of the tool and sub-tool, or the idle tool without one:
// every tool the dispatcher or a palette's own loop starts begins here.
void RunEntry(int16_t tool, int16_t subTool) {
    ClearSelectionOfSpentEscape();
    if (ToolHandler entry = tool_FindEntry(tool, subTool))
        entry(subTool);
    else
        tool_IdleTool();
}

// One palette loop: the item the user selected runs, again and again while
// the choices stay on this palette.
void PaletteLoop(int16_t paletteId, int16_t items) {
    for (;;) {
        PopUpClass* palette = nullptr;
        if (gLeaveTool != 0 || !popup_FindById(paletteId, &palette))
            return;
        const int16_t item = palette->GetSelection();
        const int16_t value = palette->GetSelectionValue();
        if (item != gPrevSubTool)
            palette->SelectItem(item, 0);
        if (item >= 0 && item < items)
            RunEntry(paletteId, item);
        else
            tool_IdleTool();
        // The tool may have taken the palette down.
        if (!popup_FindById(paletteId, &palette))
            return;
        if (value != 0)
            palette->SelectItem(item, 0);
        palette->ContinueToolLoop();
    }
}

void EnterLoop(int16_t tool, int16_t subTool) {
    gPrevTool = tool;
    gPrevSubTool = subTool;
}

}  // namespace

void tool_SetEntry(int16_t tool, int16_t subTool, ToolHandler handler) {
    if (subTool == TOOL_ANY_SUBTOOL) {
        app_SetToolHandler(tool, std::move(handler));
        return;
    }
    if (handler)
        ItemEntries()[{tool, subTool}] = std::move(handler);
    else
        ItemEntries().erase({tool, subTool});
}

ToolHandler tool_FindEntry(int16_t tool, int16_t subTool) {
    const auto it = ItemEntries().find({tool, subTool});
    if (it != ItemEntries().end())
        return it->second;
    return app_ToolHandler(tool);
}

void tool_SetViewToolsRefresh(std::function<void()> refresh) {
    ViewToolsRefresh() = std::move(refresh);
}

void tool_IdleTool() {
    const char* text = IString_GetString(TOOL_TEXT_NO_TOOL);
    status_Port().ui_ShowStatus(1, 0, text != nullptr ? text : "");
    IString_ReleaseString(TOOL_TEXT_NO_TOOL);
    input_WaitForClick();
}

void tool_MainPaletteLoop(int16_t subTool) {
    EnterLoop(TOOL_MAIN, subTool);
    // Every item may carry a tool family; those without one idle.
    PaletteLoop(TOOL_MAIN, INT16_MAX);
}

void tool_SurfacePaletteLoop(int16_t subTool) {
    EnterLoop(TOOL_SURFACES, subTool);
    PaletteLoop(TOOL_SURFACES, kSubPaletteLoops);
}

void tool_SolidPaletteLoop(int16_t subTool) {
    EnterLoop(TOOL_SOLIDS, subTool);
    PaletteLoop(TOOL_SOLIDS, kSubPaletteLoops);
}

void tool_MeshTools(int16_t subTool) {
    EnterLoop(TOOL_MESH, subTool);
    RunEntry(TOOL_MESH, subTool);
}

void tool_SymbolTools(int16_t subTool) {
    EnterLoop(TOOL_SYMBOLS, subTool);
    RunEntry(TOOL_SYMBOLS, subTool);
}

void tool_ViewTools(int16_t subTool) {
    if (ToolHandler entry = tool_FindEntry(TOOL_VIEW, subTool))
        entry(subTool);
    if (ViewToolsRefresh())
        ViewToolsRefresh()();
    if (globals != nullptr) {
        globals->CurrentTool = gPrevTool;
        globals->CurrentSubTool = gPrevSubTool;
    }
}

void app_RunTool(int16_t tool, int16_t subTool) {
    if (globals == nullptr)
        return;
    if (globals->ExtentsStale != 0)
        shell_Services().RefreshExtents(true);
    if (globals->EscapePressed() != 0) {
        // A new Escape request stands for itself.
        popup_TakeEscapeSpentByPress();
        if (selection_Port().CountSelected(false) == 0) {
            // Esc with nothing selected: back to the selection tool.
            PopUpClass* main = nullptr;
            if (popup_FindById(TOOL_MAIN, &main))
                main->SelectItem(0, 0);
            globals->CurrentTool = TOOL_MAIN;
            globals->CurrentSubTool = 0;
            globals->EscapePressed() = 0;
            return;
        }
        // The first Esc clears the selection; the request stays for the next pass.
        selection_Port().DeselectAll(false);
    }
    switch (tool) {
        case TOOL_MAIN:
        case TOOL_FILL_COLOUR:
        case TOOL_PEN_COLOUR:
            tool_MainPaletteLoop(subTool);
            break;
        case TOOL_MESH:
            tool_MeshTools(subTool);
            break;
        case TOOL_VIEW:
            tool_ViewTools(subTool);
            break;
        case TOOL_SURFACES:
            tool_SurfacePaletteLoop(subTool);
            break;
        case TOOL_SOLIDS:
            tool_SolidPaletteLoop(subTool);
            break;
        case TOOL_SYMBOLS:
            tool_SymbolTools(subTool);
            break;
        case TOOL_PREVIOUS:
            globals->CurrentTool = gPrevTool;
            globals->CurrentSubTool = gPrevSubTool;
            break;
        default:
            // The light, visibility, drawing-view, assembly, catalogue and
            // sketch tools, and any other registered tool; the idle tool for
            // an id without one.
            RunEntry(tool, subTool);
            break;
    }
}
