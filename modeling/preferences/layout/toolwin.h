// The floating tool windows that keep their own "DisplayAtStartup" setting
// (Edit Object, the render library, the Design Explorer, the snap filters,
// the equations, the font dialogs, the selection mask, the bill-of-materials
// attributes). Each dialog registers its window here; the layout then asks
// every registered window to store its open state when the layout is saved,
// to show itself at start-up when its setting says so, and to close when the
// palettes are reset. An empty registry does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The codes a window's show action takes: most windows store their open
// state with 100 and show at start-up with 99; the font dialogs take 5 and
// 4, the selection mask the flags 0x20 and 0x10.
inline constexpr int16_t TOOLWIN_STORE = 100;
inline constexpr int16_t TOOLWIN_STARTUP = 99;
inline constexpr int16_t TOOLWIN_FONT_STORE = 5;
inline constexpr int16_t TOOLWIN_FONT_STARTUP = 4;
inline constexpr int16_t TOOLWIN_MASK_STORE = 0x20;
inline constexpr int16_t TOOLWIN_MASK_STARTUP = 0x10;

// The names the windows register under; the reset closes them in this order.
inline constexpr const char* TOOLWIN_SELECTION_MASK = "SelectionMask";
inline constexpr const char* TOOLWIN_TEXT_FONT = "TextFont";
inline constexpr const char* TOOLWIN_DIMENSION_FONT = "DimensionFont";
inline constexpr const char* TOOLWIN_RENDER_LIBRARY = "RenderLibrary";
inline constexpr const char* TOOLWIN_EDIT_OBJECT = "EditObject";
inline constexpr const char* TOOLWIN_DESIGN_EXPLORER = "DesignExplorer";
inline constexpr const char* TOOLWIN_SNAP_FILTERS = "SnapFilters";
inline constexpr const char* TOOLWIN_EQUATIONS = "Equations";
inline constexpr const char* TOOLWIN_BOM_ATTRIBUTES = "BomAttributes";

using ToolWinShow = std::function<void(int16_t code)>;
using ToolWinClose = std::function<void()>;

// Registers (or, under a name already known, replaces) a window: show runs
// with the store code when the layout is saved and with the start-up code
// when it is restored (codes 0: the window takes part only in the reset); an
// empty action is skipped.
void toolwin_Register(const std::string& name, ToolWinShow show, ToolWinClose close,
                      int16_t storeCode = TOOLWIN_STORE, int16_t startupCode = TOOLWIN_STARTUP);
void toolwin_Unregister(const std::string& name);
void toolwin_Clear();

// What the layout runs over the registered windows.
void toolwin_StoreAll();
void toolwin_ShowAtStartup();
void toolwin_CloseAll();
