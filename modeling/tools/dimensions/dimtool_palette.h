// The "Dimen:" palette under item 8 of the Tools palette, and the dimension
// tool that the Tools palette's loop runs while that item is chosen: it runs
// the tool of the palette's chosen item until the user leaves it.
//
// Building the palette also makes the list of dimension standards (when the
// program has none yet) and loads the defaults of new dimensions; the list
// stays for the whole session, whatever happens to the palette.
#pragma once

#include <cstdint>

class PopUpClass;

inline constexpr int16_t DIMTOOL_PALETTE_ID = 8;
inline constexpr int16_t DIMTOOL_TOOLS_ITEM = 8;
inline constexpr const char* DIMTOOL_PALETTE_KEY = "Dimen:";
inline constexpr uint32_t DIMTOOL_TEXT_PALETTE_NAME = 486;

enum : int16_t {
    DIMTOOL_ITEM_SMART = 0,
    DIMTOOL_ITEM_HORIZONTAL,
    DIMTOOL_ITEM_VERTICAL,
    DIMTOOL_ITEM_OBLIQUE,
    DIMTOOL_ITEM_ORDINATES,
    DIMTOOL_ITEM_RADIAL_IN,
    DIMTOOL_ITEM_RADIAL_OUT,
    DIMTOOL_ITEM_DIAMETER_OUT,
    DIMTOOL_ITEM_DIAMETER_IN,
    DIMTOOL_ITEM_ANGULAR,
    DIMTOOL_ITEM_CENTER_MARK,
    DIMTOOL_ITEM_BALLOON,
    DIMTOOL_ITEM_LENGTH,
    DIMTOOL_ITEM_GDT,
    DIMTOOL_ITEM_COUNT
};

// One palette item: its picture (also its item id), the key name and its two texts.
struct DimToolItem {
    int16_t picture;
    const char* key;
    uint32_t name;
    uint32_t tooltip;
};
const DimToolItem* dimtool_PaletteItems();

// Builds the palette once (a second call does nothing); false when it could
// not be opened.
bool dimtool_BuildPalette();
PopUpClass* dimtool_Palette();

// The dimension tool: the chosen item's tool, until gLeaveTool is set.
int16_t dimtool_Run();
// The tool of an item (an item without a tool waits for one click).
int16_t dimtool_RunItem(int16_t item);

// Registers the palette's builder and the tool of the Tools palette's item
// 8; Unregister takes both away.
void dimtool_RegisterTools();
void dimtool_UnregisterTools();
