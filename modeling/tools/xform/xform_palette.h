// The "XForm:" palette and its tool loop. The palette hangs under item 12 of
// the Tools palette; the tool dispatcher runs xform_ToolLoop for that item,
// which runs the tool of the palette's selected item once and returns, and is
// run again for as long as the item stays chosen. Most transform tools show
// the objects/faces buttons on the data-entry bar; a click on one ends the
// tool and the loop starts it again in that mode.
//
// The tools of the items register here (xform_SetItemTool); an item without a
// tool waits for one click. The objects/faces mode is the remembered tool
// option gCopyType ("Last Tools Options"), kept between runs with the other
// tools' options. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class PopUpClass;

// The palette's id (its own menu id), the Tools palette item it hangs under,
// its items and its key.
inline constexpr int16_t XFORM_PALETTE_ID = 12;
inline constexpr int16_t XFORM_TOOLS_ITEM = 12;
inline constexpr int16_t XFORM_ITEM_COUNT = 10;
inline constexpr const char* XFORM_PALETTE_KEY = "XForm:";
inline constexpr uint32_t XFORM_TEXT_PALETTE_TITLE = 1004;
// The items.
inline constexpr int16_t XFORM_ITEM_TRANSLATE = 0;
inline constexpr int16_t XFORM_ITEM_ROTATE = 1;
inline constexpr int16_t XFORM_ITEM_SCALE = 2;
inline constexpr int16_t XFORM_ITEM_MIRROR = 3;
inline constexpr int16_t XFORM_ITEM_PATH = 4;
inline constexpr int16_t XFORM_ITEM_LINEAR = 5;
inline constexpr int16_t XFORM_ITEM_POLAR = 6;
inline constexpr int16_t XFORM_ITEM_SPHERICAL = 7;
inline constexpr int16_t XFORM_ITEM_CYLINDRICAL = 8;
inline constexpr int16_t XFORM_ITEM_ALIGN = 9;
// The objects/faces buttons: fields 0 and 1 of the data-entry bar, their
// pictures and help texts.
inline constexpr uint8_t XFORM_BAR_OBJECTS = 0;
inline constexpr uint8_t XFORM_BAR_FACES = 1;
inline constexpr int16_t XFORM_PICTURE_OBJECTS = 989;
inline constexpr int16_t XFORM_PICTURE_FACES = 988;
inline constexpr uint32_t XFORM_TEXT_OBJECTS_HELP = 4069;
inline constexpr uint32_t XFORM_TEXT_FACES_HELP = 5539;
// One item's picture, texts and key.
struct XFormPaletteItem {
    int16_t picture;
    uint32_t name;     // string id; 0: the key is the text
    uint32_t tooltip;  // string id; 0: the key is the text
    const char* key;
};
// The ten items, in palette order.
const XFormPaletteItem* xform_PaletteItems();

// Builds the palette (once; true when it is open) under Tools item 12.
bool xform_BuildPalette();
// The palette; null before the build and after the palettes were deleted.
PopUpClass* xform_Palette();
// The tool of an item (an empty function removes it). Item 0 is the
// Translate tool from the start.
void xform_SetItemTool(int16_t item, std::function<void()> tool);
// Runs the selected item's tool once (the dispatcher's entry for Tools item 12).
void xform_ToolLoop();
// The objects/faces buttons on the data-entry bar, the current mode pressed.
void xform_ShowObjectsFacesBar();
// After a tool ended by a click on a bar field: the mode of a click on the
// objects or faces button, and the bar closed.
void xform_ReadObjectsFacesBar();

// Registers the palette's start-up builder and the Tools item's entry; removes them.
void xform_RegisterTools();
void xform_UnregisterTools();
// The mode from the remembered tool option, and back into it (the loop writes
// it back after each tool).
void xform_ReadOptions();
void xform_WriteOptions();
