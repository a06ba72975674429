// The parts catalogue's palette (palette and tool 205, key "MechSoft:"): twelve
// buttons that each hand a command code to the catalogue, which then works on
// the model through its callbacks. The Window menu's row 10 shows and hides it;
// the row is enabled only when the catalogue link started.
#pragma once

#include <cstdint>

class PopUpClass;

// The palette's slot in the application state (the Window menu's row 10).
inline constexpr int CATALOGUE_PALETTE_SLOT = 10;
inline constexpr int16_t CATALOGUE_ITEM_COUNT = 12;
// The last item opens the catalogue's options instead of sending a code.
inline constexpr int16_t CATALOGUE_ITEM_OPTIONS = 11;

// The command code item `item` sends; -1 for the options item and out of range.
int catalogue_ItemCode(int16_t item);
// The palette; null before it is built.
PopUpClass* catalogue_Palette();
// Builds the palette hidden (once).
void catalogue_BuildPalette();
// Runs the palette's chosen item on the live catalogue and returns to the select tool.
void catalogue_Tool();
// The tool's entry in the dispatcher.
void catalogue_RegisterTool();
void catalogue_UnregisterTool();
