// The event wait of every tool, and what it serves while a tool waits.
//
// The program has no central message pump: each tool runs its own loop and
// asks for the next input itself. input_GetEvent is the layer between those
// loops and the central event getter: it waits for the next event that
// concerns the running tool and on the way serves keyboard shortcuts, typing
// into the edit bar and the data-entry bar, Esc and Delete, the arrow keys,
// view navigation with the mouse and the space bar, the secondary-click popup,
// clicks on palettes, bars and other windows, and pick or point requests that
// a modeless dialog posted. Whatever starts something else sets gLeaveTool,
// so the waiting loop ends and the tool returns.
//
// Everything here runs on the main thread. Re-entry happens only through
// nested loops (a navigation gesture or a served request reads events itself)
// and is guarded by the navigation-busy word and the negative kinds of a
// request being served.
#pragma once

#include <cstdint>

#include "modeling/input/input_event.h"

// Modes of input_GetEvent.
inline constexpr int16_t INPUT_WAIT_PASS = 0;    // one pass through the getter
inline constexpr int16_t INPUT_WAIT_BUTTON = 1;  // until a button event, Enter or the tool is left
inline constexpr int16_t INPUT_WAIT_IDLE = 2;    // one pass that does not wait

// Key codes the wait acts on.
inline constexpr uint8_t INPUT_KEY_NONE = 126;
inline constexpr uint8_t INPUT_KEY_ENTER = 13;
inline constexpr uint8_t INPUT_KEY_ESC = 27;
inline constexpr uint8_t INPUT_KEY_CTRL_E = 5;
inline constexpr uint8_t INPUT_KEY_DELETE = 8;
inline constexpr uint8_t INPUT_KEY_SPACE = 32;
inline constexpr uint8_t INPUT_KEY_PLANE = 99;  // "c"
inline constexpr uint8_t INPUT_KEY_LEFT = 128;
inline constexpr uint8_t INPUT_KEY_RIGHT = 129;
inline constexpr uint8_t INPUT_KEY_UP = 130;
inline constexpr uint8_t INPUT_KEY_DOWN = 131;

// Kinds of posted requests.
inline constexpr int32_t INPUT_REQUEST_PICK = 1;
inline constexpr int32_t INPUT_REQUEST_POINT = 2;

// Waits for the next event of the tool. Mode INPUT_WAIT_BUTTON waits until a
// button event in a program window, Enter or the tool is left; any other mode
// returns after one pass through the getter (INPUT_WAIT_IDLE not waiting when
// nothing is queued). h, v in pixels of the event's window, key a key code
// (126 none), button 0 none, 1 primary, 2 middle, 3 secondary, window its
// window-table index (-1 none). Every output may be null.
void input_GetEvent(int16_t* h, int16_t* v, uint8_t* key, int16_t* button, int16_t mode, int16_t* window);

// Acts on a key of an event (nothing for 126): the edit bar and the
// data-entry bar, the key's shortcut, Esc, Delete and the arrow keys. A key
// that ran a shortcut becomes 126.
void input_HandleKey(uint8_t* key, int16_t button);
// The arrow keys: rotate the view in rotate mode, else scroll it.
void input_ArrowKey(uint8_t key);
// Delete: deletes the selection when the pick buffer holds entities.
void input_DeleteKey();
// The "c" key while the cursor state has a snap: a work plane from it.
void input_PlaneKey(uint8_t key);
// Whether the snapped point lies within 1% of the view's width of the
// work-plane origin.
bool input_SnapAtPlaneOrigin();

// View navigation by the space bar and the mouse, one level deep; whether it
// handled the event (a nested call answers true and does nothing).
bool input_Navigate(uint8_t key, int16_t button, int16_t h, int16_t v, int16_t window);
// The secondary-click popup: opens the pick menu for button 3 (button becomes 0).
void input_RightClickPopup(int16_t h, int16_t v, int16_t* button);

// Posts a pick (1) or point (2) request for the running tool loop; false and
// nothing posted for another kind or a null callback. The value reaches the
// callback as the record's ClientData.
bool input_PostRequest(int32_t kind, InputFeedbackProc callback, int32_t value);
// The posted kind (negative while it is served); 0 none.
int32_t input_GetPostedRequest();
void input_ClearPostedRequest();
// Serves a posted request; whether one was served.
bool input_ServePostedRequest();

// Set by point tracking around its wait when the record ends on secondary
// clicks: the secondary-click popup is then not opened.
void input_SetTrackingEndsOnSecondary(bool on);

// Every piece of module state back to its start (tests, a new program run).
void input_ResetWaitState();
