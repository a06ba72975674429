// The select tool and its "Select:" palette.
//
// The palette hangs under the Tools palette's first item (Select) with three
// items: 0 "Select", 1 "EyeDrop", 2 "SelectDeep". The select tool is what the
// tool dispatcher runs for that item (tool 100, sub-tool 0), the tool the
// program returns to whenever no other runs: until the tool is left it runs
// one pass of the palette's current item after another. Choosing "Select"
// again while it is the current tool selects everything the request in force
// lets a pick take.
//
// The passes of the three items belong to the entity-list tools (clicks,
// boxes, drags and nudges of the selection; the deep select; the eye dropper)
// and reach the tool through SelectToolPasses. Until those are installed the
// "Select" pass runs one pick loop on the selection mask and the other two
// wait for a click.
#pragma once

#include <cstdint>

class PopUpClass;

// The palette: its own id (under the Tools palette's item 0), its items, the
// title text and the key.
inline constexpr int16_t SELECT_PALETTE_ID = 0;
inline constexpr int16_t SELECT_PARENT_ITEM = 0;
inline constexpr int16_t SELECT_ITEM_SELECT = 0;
inline constexpr int16_t SELECT_ITEM_EYEDROP = 1;
inline constexpr int16_t SELECT_ITEM_DEEP = 2;
inline constexpr int16_t SELECT_ITEM_COUNT = 3;
inline constexpr uint32_t SELECT_TEXT_TITLE = 913;
inline constexpr const char* SELECT_PALETTE_KEY = "Select:";
// The pictures of the items (their pressed forms are 12000 above).
inline constexpr int16_t SELECT_PICTURE_SELECT = 129;
inline constexpr int16_t SELECT_PICTURE_EYEDROP = 11023;
inline constexpr int16_t SELECT_PICTURE_DEEP = 126;

// One pass of each item of the palette, installed by the entity-list tools.
class SelectToolPasses {
  public:
    virtual ~SelectToolPasses() = default;
    // seltool_Select: clicks and boxes of the select tool. The default runs
    // one pick loop with the selection mask.
    virtual void Select(PopUpClass* palette);
    // seltool_EyeDrop (0, 1): the eye dropper. The default waits for a click.
    virtual void EyeDrop(int16_t mode, int16_t option);
    // seltool_SelectDeep: the deep select. The default waits for a click.
    virtual void SelectDeep(PopUpClass* palette);
};

// The installed passes (the defaults when none is installed); the caller
// keeps ownership; null restores the defaults.
SelectToolPasses& select_Passes();
void select_SetPasses(SelectToolPasses* passes);

// Builds the palette under the Tools palette's item 0 (or on its own when
// the Tools palette is not open) and opens it; true when open. Choosing its
// current item again while the select tool runs sets its re-chosen flag.
bool select_BuildPalette();
// The palette (null before the build or after the palettes were deleted).
PopUpClass* select_Palette();
// True while the Tools palette's current item is 0 (the select tool) and the
// palette's is 2 ("SelectDeep").
bool select_IsDeepSelect();

// The select tool's loop: until the tool is left, one pass of the palette's
// current item; item 0 chosen again selects everything CurrentRequest lets a
// pick take (Select All in mode 1) and the re-chosen flag is cleared after
// the pass. Answers the leave-current-tool value it ended on.
uint8_t select_SelectTool();

// Registers the palette's builder and the tool's entry (tool 100, sub-tool 0)
// with the tool dispatcher; and removes them.
void select_Register();
void select_Unregister();
