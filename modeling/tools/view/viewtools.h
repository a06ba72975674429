// The view tools: they change how the current drawing window looks at the
// model without changing the model. A rectangle zoom ("Zoom Up"), dynamic
// pan and zoom that follow the pointer while a button is held, dynamic
// rotation (through a hook), the display-mode items (wireframe, hidden with
// dimmed, hidden, shaded), the environment-map and perspective switches, and
// the automatic spin after a document opens.
//
// Every tool works on the current drawing window's view (gWindowView) and
// redraws through the redraw dispatcher: in the dynamic display mode while a
// drag lasts, in the display (static) mode for the final state. Tools read
// input through the input layer and the central getter, so journals drive
// them; Shift repeats a tool, Control reverses Zoom Up's direction.
#pragma once

#include <cstdint>

// The palette's items, in palette order.
enum ViewToolItem : int16_t {
    VIEWTOOL_ZOOM_UP = 0,
    VIEWTOOL_DYN_PAN = 1,
    VIEWTOOL_DYN_ZOOM = 2,
    VIEWTOOL_DYN_ROTATE = 3,
    VIEWTOOL_WIREFRAME = 4,
    VIEWTOOL_HIDDEN_DIMMED = 5,
    VIEWTOOL_HIDDEN = 6,
    VIEWTOOL_SHADED = 7,
    VIEWTOOL_ENVMAP = 8,
    VIEWTOOL_PERSPECTIVE = 9,
    VIEWTOOL_ITEM_COUNT = 10,
};

// The tool and menu id of the view palette.
inline constexpr int16_t VIEWTOOL_TOOL_ID = 115;
// The value of the leave-current-tool flag that ends only Zoom Up's repetition.
inline constexpr uint8_t VIEWTOOL_END_REPEAT = 123;

// Modes of the dynamic tools: started from a command, with a button already
// down (the space-bar and Control gestures), or with the first event given
// by the caller (the Shift and middle-button gestures; Dyn Pan only).
inline constexpr int16_t VIEWTOOL_FROM_COMMAND = 2;
inline constexpr int16_t VIEWTOOL_EVENT_GIVEN = 5;
inline constexpr int16_t VIEWTOOL_BUTTON_DOWN = 10;

// Zoom Up: 1 zooms in, 2 out; repeats while Shift is held.
void viewtool_ZoomUp(int16_t mode);
// The Shift hook of Zoom Up: a released Shift ends the repetition (123).
int16_t viewtool_ZoomUpShiftHook(int16_t value);
// The Control hook: Control held reverses the direction; 2 when it changed it.
int16_t viewtool_ZoomUpControlHook(int16_t value);
// The current zoom direction: 0 in, 1 out.
int16_t viewtool_ZoomDirection();
// A typed scale (its absolute value; below 1e-6 refused) for the active view.
void viewtool_ZoomUpTypedScale(const char* text);

// Dyn Pan and Dyn Zoom. For VIEWTOOL_EVENT_GIVEN, (x, y, window, key) is the
// event that started the gesture.
void viewtool_DynPan(int16_t mode, int16_t x, int16_t y, int16_t window, uint8_t key);
void viewtool_DynZoom(int16_t mode);

// The automatic spin: the model turns by -5 degrees about the world Z axis
// through the centre of its box each time the event queue runs empty, until
// a button is pressed or the tool is left. The dynamic mode is the user's
// again afterwards.
void viewtool_Spin();
// Switches perspective on the window's view (no redraw).
void viewtool_TogglePerspective();

// One choice of the palette: n < 0 runs item -n (menu 115), n >= 0 the
// palette's selected item.
void viewtool_PaletteLoop(int16_t n);
// The mode items' values (1 pressed, 0 not), stored into the palette.
void viewtool_UpdateModeItems();
// The mode items shown again (after the display mode, the environment map,
// the perspective or the active view changed).
void viewtool_RefreshPalette();
// The display mode chosen from a menu, as the palette's mode items choose
// theirs: it becomes the static mode (wireframe and the hidden-line modes turn
// the environment map off, a shaded mode becomes the remembered shaded mode),
// the current window's view is redrawn in it and the palette shows it.
void viewtool_ChooseDisplayMode(uint8_t mode);
// The value of a mode item as viewtool_UpdateModeItems last stored it.
double viewtool_ItemValue(int16_t item);
// The item whose tool loop runs, -1 none.
int16_t viewtool_RunningItem();

// The "ViewTools:" palette: one row of ten skinned buttons 3 pixels below
// the Tools palette, tool and menu id 115, built once at start-up; its
// window id goes into palette slot 5. The palette's window id, 0 when it
// could not be opened.
int16_t viewtool_BuildPalette();
// The tools no longer refer to the palette (shut-down; the palette layer
// deletes the palette itself).
void viewtool_ReleasePalette();
// The palette's select callback, called with 1 after each press on the
// palette: a press on a mode item or on no item, and a double click, run
// the palette loop at once, then draw the items again; a press on a tool
// item is left to the tool dispatcher (tool 115). Always 1.
int16_t viewtool_OnPaletteSelect(int16_t value);
// The palette's after-draw callback: the tool items unpressed but the
// running choice of tool 115, the mode items pressed by their values.
int16_t viewtool_DrawPaletteItems();

// Registers the palette's tool (115) and menu (115) with the shell, its
// start-up build with the palette builders and its item refresh with the
// tool dispatcher.
void viewtool_Register();
void viewtool_Unregister();
// Back to the start state (tests).
void viewtool_Reset();
