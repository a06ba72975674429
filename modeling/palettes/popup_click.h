// Presses on palettes, flyouts and the current tool.
//
// A press on a palette makes the item under the pointer its selection and,
// for a tool palette, the current tool (CurTool and CurSubTool of globals: the
// palette's id and the item). A text line is toggled or asks for a number. An
// item that carries a flyout opens the flyout palette next to it, at once or
// after the button is held for 15 ticks; the user drags onto the flyout's
// items and releases on the wanted one, or drags the flyout out into another
// window to tear it off as a palette of its own. The running tool learns of
// the choice through gLeaveTool, and each palette loop asks its palette after
// every pass whether the new choice still belongs to it
// (PopUpClass::ContinueToolLoop).
//
// The press-and-hold wait and the flyout tracking read their input through
// the central event getter, so journals record and play them like any loop.
// Everything runs on the main thread; gFlyoutTracking guards the one nested
// press handling of a tracked flyout.
#pragma once

#include <cstdint>

class PopUpClass;

// The one shared window every flyout is shown in while it is tracked; 255
// until the first flyout opens.
extern int16_t gFlyoutWindow;
// 1 while a press inside a tracked flyout is handled.
extern int16_t gFlyoutTracking;
// The tool popup_SetCurrentTool saved.
extern int16_t gSavedTool;
extern int16_t gSavedSubTool;

inline constexpr int16_t POPUP_NO_FLYOUT_WINDOW = 255;
// A held press opens a flyout after this many ticks.
inline constexpr int64_t POPUP_HOLD_TICKS = 15;
// The value prompt's text and limits of a value line.
inline constexpr uint32_t POPUP_TEXT_VALUE_PROMPT = 1612;

// A primary press in a window: the HandleClick answer of the first open
// palette shown there, 0 when there is none.
int16_t popup_HandleClickInWindow(int16_t window, int16_t x, int16_t y);
// Window 40 with code 8 hands a press at (256, 14) to that window's palette;
// every other pair answers 0.
int16_t popup_ForwardFixedClick(int16_t window, int16_t code);

// Whether a press that chose a tool spent an Escape request since the last
// call; the answer is cleared. The chosen tool's start then clears the
// selection, as the dispatcher's first pass after an Escape does.
bool popup_TakeEscapeSpentByPress();
// The item takes the press: the selection, and the current tool.
void popup_ChooseItem(PopUpClass* palette, int16_t item);
// A text line's action (value prompt, toggle); the palette's kind for other
// kinds. handled is 1 for every kind but 5.
int16_t popup_ActivateListItem(PopUpClass* palette, int16_t item, int16_t* handled);
// The parent's item that opens the flyout becomes the current tool (not
// while a flyout is being tracked).
void popup_SelectFlyoutInParent(int16_t parentId, int16_t flyoutId);
// Removes the highlights of every palette with a selection (palette null or a
// tool palette), else only of that palette.
void popup_ClearHighlights(PopUpClass* palette);
// Selects the item in the open palette with the id, highlighted.
void popup_SelectById(int16_t id, int16_t item);
// In the open flyout of item `item` of palette `id`, selects `selection`.
void popup_SelectInFlyout(int16_t id, int16_t item, int16_t selection);
// The first item of palette `id` that opens flyout `flyoutId`; -1 when none.
int16_t popup_FindItemByFlyout(int16_t id, int16_t flyoutId);
// Shows the flyout of the current tool's selected item.
void popup_ShowCurrentFlyout();
// Makes (tool, item) current, saving the current pair; (0, 0) restores the
// saved pair. Raises gLeaveTool and selects the item in its palette.
void popup_SetCurrentTool(int16_t tool, int16_t item);
// The application state's window-event hook: a double click in a palette
// window (value: the window's id) sets the palette's selection value to 1
// and calls its highlight callback with 1; 1 when a palette took it.
int16_t popup_WindowEventHook(int32_t value);

// While the primary button stays held: 1 after 15 ticks, 2 for an event in
// another window, 3 for a pointer beyond x limit; 0 when released.
int16_t popup_WaitForFlyout(int16_t window, int16_t xLimit);
// Tracks the open palette of flyout id |flyoutId| from the item corner (x0, y0).
void popup_OpenFlyout(int16_t orientation, int16_t window, int16_t flyoutId, int16_t x0, int16_t y0);
// Places (creating it once) the shared flyout window at client point (x, y)
// of the parent window, kept on the work area; its id, -1 when it cannot be made.
int16_t popup_PlaceFlyoutWindow(int16_t parentWindow, int16_t x, int16_t y, int16_t width, int16_t height);
// Closes the shared flyout window (shut-down).
void popup_ReleaseFlyoutWindow();
