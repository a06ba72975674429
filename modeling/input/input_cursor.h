// Cursors, the signal words of the application state, and the small waits
// tools use beside the event wait: polling the buttons, checking for an
// interrupt, idling until the user chooses something else, and dragging a
// rubber-band rectangle. Also the action on the selection that the entity
// list runs, and the Control-with-Shift stroke hook.
//
// Cursor ids: a tool sets its cursor by id (20 and 22..129 accepted, any other
// falls back to 38); the tool cursor shows only inside the current drawing
// window, cursor 0 elsewhere, and cursor 1 for every tool while the custom
// cursors preference is off.
//
// The signal words are the eight first words of the application state's
// keyboard state: 2, 3 and 4 are the zoom, rotate and stroke modes (held
// modifier keys) and are never cleared here; 5 ends point input normally
// after an abort, 6 holds a pending key code, 7 asks the running point input
// to finish.
#pragma once

#include <cstdint>

// Cursor ids.
inline constexpr int16_t INPUT_CURSOR_OUTSIDE = 0;
inline constexpr int16_t INPUT_CURSOR_PLAIN = 1;
inline constexpr int16_t INPUT_CURSOR_PAN = 9;
inline constexpr int16_t INPUT_CURSOR_STROKE = 21;
inline constexpr int16_t INPUT_CURSOR_DEFAULT = 38;
inline constexpr int16_t INPUT_CURSOR_INPUT_SET = 87;
inline constexpr int16_t INPUT_CURSOR_DRAG_PICK = 114;

// Kinds of input_SetCursorMode.
inline constexpr int16_t INPUT_CURSOR_APPLY = 1;
inline constexpr int16_t INPUT_CURSOR_TOOL_AGAIN = 2;

// Signal words.
inline constexpr int INPUT_SIGNAL_ZOOM = 2;
inline constexpr int INPUT_SIGNAL_ROTATE = 3;
inline constexpr int INPUT_SIGNAL_STROKE = 4;
inline constexpr int INPUT_SIGNAL_ABORT_ENDS = 5;
inline constexpr int INPUT_SIGNAL_KEY = 6;
inline constexpr int INPUT_SIGNAL_FINISH = 7;
// Values of the pending key code.
inline constexpr int32_t INPUT_PENDING_FLYOUT = 255;
inline constexpr int32_t INPUT_PENDING_NEXT_FIELD = 9;
inline constexpr int32_t INPUT_PENDING_ENTER = 13;

// The idle prompt of input_WaitForClick.
inline constexpr uint32_t INPUT_TEXT_IDLE_PROMPT = 1583;

// Stores a tool cursor id (20 or 22..129) and applies it; any other id stores
// 38 instead, applies it and answers false.
bool win_SetCursorShape(int16_t id);
// The stored tool cursor id.
int16_t input_StoredCursor();
// Kind 1 applies id at once and, unless window is -1, makes it the tool
// cursor; kind 2 applies the tool cursor again; any other kind applies the
// tool cursor when window is the current drawing window, else cursor 0.
void input_SetCursorMode(int16_t kind, int16_t id, int16_t window);
// Applies the stored id (cursor 1 while custom cursors are off) and makes it
// the tool cursor.
void input_ApplyToolCursor();
// The cursor for an event's window.
void input_UpdateCursor(int16_t h, int16_t v, int16_t window);

// Signal word n (0..7), cleared unless it is a mode word (2, 3, 4); n = -1
// clears every word but the mode words and answers false.
bool input_TestSignal(int n);
// The word's value, and setting it (without clearing anything else).
int32_t input_Signal(int n);
void input_SetSignal(int n, int32_t value);
// Word 7 set, or word 6 holding 13.
bool input_EnterSignalled();

// The button state after the pending mouse messages were handled.
int16_t input_StillDown();
// Mode 10: the next queued key is Esc (taken from the queue). Modes 1 and 3
// with a button down wait for the release and answer true; modes 2 and 3
// otherwise answer whether the next queued key is Esc; others false.
bool input_UserInterrupt(int16_t mode);
// Shows the idle prompt and reads events until gLeaveTool is set.
void input_WaitForClick();
// A rubber-band rectangle in the current drawing window (mode 1 first waits
// for a held button to be released, mode 2 starts at any event there); a
// rectangle under 4 pixels both ways becomes a pick-box square about the
// press and *isPoint 1. Whether a rectangle was taken.
bool input_TrackRectangle(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom, int16_t mode,
                          int16_t* isPoint);
// The action on the selection: plays selected sounds, shows selected
// pictures again, or opens the Edit Object dialog. False when the pick
// buffer is empty.
bool input_EditSelection();
// The Control-with-Shift hook: records and applies a mouse stroke in stroke
// mode while navigation is allowed; whether one was.
int16_t input_StrokeHook(int16_t value);

// The stored cursor back to 38 (tests, a new program run).
void input_ResetCursorState();
