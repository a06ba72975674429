// The Tools palette and the start-up build of the frame's palettes.
//
// The Tools palette is the column of thirteen skinned buttons at the frame's
// left edge from which the user reaches the selection, drawing, text,
// dimension, corner, trim, curve-utility and transform tools. Its id is the
// main palette loop's tool id (100); item i is sub-tool i and opens the
// flyout palette whose id is i. The start-up build makes it, then the
// Surfaces and Solids palettes, the default pen and fill, every sub-palette
// and the view-tools palette (palette_services.h has their builders).
#pragma once

#include <cstdint>

class PopUpClass;

// The Tools palette's place and look: at (0, 72), or lower where the
// status window reaches lower (tool_ToolsPaletteTop).
inline constexpr int16_t TOOLS_PALETTE_X = 0;
inline constexpr int16_t TOOLS_PALETTE_Y = 72;
inline constexpr int16_t TOOLS_BUTTON_WIDTH = 30;
inline constexpr int16_t TOOLS_BUTTON_HEIGHT = 24;
inline constexpr int16_t TOOLS_ITEM_COUNT = 13;
// Its title text and key.
inline constexpr uint32_t TOOLS_TEXT_TITLE = 1585;
inline constexpr const char* TOOLS_PALETTE_KEY = "Tools:";
// The application state's palette slot of the Tools palette (Window menu item 1).
inline constexpr int TOOLS_PALETTE_SLOT = 1;

// The Tools palette while it exists; null before the build and after shut-down.
PopUpClass* tool_ToolsPalette();
// The y just below the Tools palette (the view-tools palette starts 3 below).
extern int16_t gToolPaletteBottom;

// The top of the Tools palette: TOOLS_PALETTE_Y, or, when the status window
// reaches lower on the screen (a window manager's title bar above the frame),
// just low enough that the palette's caption strip starts below it: the
// palette never covers the data-entry bar's fields and the prompt.
int16_t tool_ToolsPaletteTop();
// Builds and opens the Tools palette (true) at tool_ToolsPaletteTop, stores
// its bottom and its window in palette slot 1.
bool tool_BuildToolsPalette();
// The frame moved: a window manager frames the window some time after it is
// shown and moves it down by its title bar, which may be after the palettes
// were built. The Tools palette, while it is still where it was built, moves
// down to tool_ToolsPaletteTop; one placed elsewhere (by the user or a
// restored layout) stays where it is.
void tool_KeepToolsPaletteBelowBars();
// The start-up build: tool 100, sub-tool 0 current; the Tools palette, the
// Surfaces and Solids palettes, the default pen and fill, the sub-palettes,
// the work-plane menu, the view-tools palette. The Tools palette is shown.
void palette_BuildAll();
// Ends the running tool and makes selection (100, item 0) current, selected
// and highlighted in the Tools palette.
void tool_ResetToSelect();
