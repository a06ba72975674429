// The tool dispatcher: once per pass of the main loop it runs the current
// tool (the tool id and sub-tool of globals).
//
// Tool ids of palettes enter a palette loop, which runs the tool of the
// palette item the user selected and keeps running tools of that palette
// until the user leaves it (a tool of another palette, a menu command or a
// window request, all of which set gLeaveTool). The view tools and tool 146
// are temporary: afterwards the program returns to the palette loop entered
// last (gPrevTool, gPrevSubTool). A tool id without a tool runs the idle
// tool, which shows a prompt and waits for the user to pick something.
//
// The tool families of the subsystems register their entries here per tool
// id and sub-tool (the item of a palette loop); the dispatcher's table of
// which id runs which loop is its own. An entry runs one turn of its tool
// until gLeaveTool is set.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/shell/shell_services.h"

// Tool ids the dispatcher knows.
inline constexpr int16_t TOOL_MAIN = 100;
inline constexpr int16_t TOOL_MESH = 110;
inline constexpr int16_t TOOL_LIGHT = 112;
inline constexpr int16_t TOOL_SHOW = 114;
inline constexpr int16_t TOOL_VIEW = 115;
inline constexpr int16_t TOOL_SURFACES = 120;
inline constexpr int16_t TOOL_SOLIDS = 130;
inline constexpr int16_t TOOL_SYMBOLS = 140;
inline constexpr int16_t TOOL_PREVIOUS = 146;
inline constexpr int16_t TOOL_DRAWING_VIEWS = 150;
inline constexpr int16_t TOOL_ASSEMBLY = 201;
inline constexpr int16_t TOOL_CATALOGUE = 205;
inline constexpr int16_t TOOL_SKETCH = 206;
inline constexpr int16_t TOOL_FILL_COLOUR = 250;
inline constexpr int16_t TOOL_PEN_COLOUR = 251;
// Status messages of the idle tool (kind 1).
inline constexpr uint32_t TOOL_TEXT_NO_TOOL = 874;
// An entry for every sub-tool of a tool id.
inline constexpr int16_t TOOL_ANY_SUBTOOL = -1;

// Registers (an empty handler removes) the entry of a tool id and sub-tool;
// TOOL_ANY_SUBTOOL registers the tool's entry for every sub-tool, which the
// shell's registry keeps (app_SetToolHandler).
void tool_SetEntry(int16_t tool, int16_t subTool, ToolHandler handler);
// The entry of a tool id and sub-tool: the sub-tool's own, else the tool's;
// empty when neither is registered.
ToolHandler tool_FindEntry(int16_t tool, int16_t subTool);
// Called after each view tool to refresh the view-tools palette's item states.
void tool_SetViewToolsRefresh(std::function<void()> refresh);

// One tool turn (the main loop's call).
void app_RunTool(int16_t tool, int16_t subTool);
// The palette loops of the main Tools palette (100), the Surfaces palette
// (120) and the Solids palette (130).
void tool_MainPaletteLoop(int16_t subTool);
void tool_SurfacePaletteLoop(int16_t subTool);
void tool_SolidPaletteLoop(int16_t subTool);
// Single tool turns.
void tool_MeshTools(int16_t subTool);
void tool_SymbolTools(int16_t subTool);
void tool_ViewTools(int16_t subTool);
// Shows status message 874, then waits (input_WaitForClick) until gLeaveTool.
void tool_IdleTool();
