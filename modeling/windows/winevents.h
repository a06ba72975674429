// The event loop's layer: the central event getter on which every input loop
// of the program waits, its event state, the modifier-key state machine, the
// tick clock, the small waits and polls, the beep, the date, the thread timer
// and the cursor table.
//
// There is no central message pump. Each pass of the application main, each
// tool's input loop, modal dialogs, popups and drags call win_GetNextEvent,
// which takes one message (or, while a journal plays, one journal record),
// lets the 3D mouse, the built-in Control shortcuts, the accelerator table and
// the dialog key filter take their share, dispatches the rest to the window
// procedures on the caller's stack and reports one event: the pointer in the
// event window's client coordinates, a key code, the button state and the
// window-table index of the window that got it. While a journal is recorded,
// every message it dispatches is written to it.
//
// Time is counted in 1/60 s ticks of the window layer's 64-bit monotonic
// clock; during playback that clock follows the records' times, so drags and
// double clicks replay as they were recorded.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

// Key codes reported to tools.
inline constexpr uint8_t WIN_KEY_NONE = 126;
inline constexpr uint8_t WIN_KEY_TAB = 9;
inline constexpr uint8_t WIN_KEY_DELETE = 8;
inline constexpr uint8_t WIN_KEY_LEFT = 128;
inline constexpr uint8_t WIN_KEY_RIGHT = 129;
inline constexpr uint8_t WIN_KEY_UP = 130;
inline constexpr uint8_t WIN_KEY_DOWN = 131;
inline constexpr uint8_t WIN_KEY_F1 = 240;  // F1..F15 = 240..254

// Modes of the getter.
inline constexpr int16_t WIN_WAIT = 0;
inline constexpr int16_t WIN_IDLE = 2;

// Private messages.
inline constexpr UINT WIN_MSG_HANDOFF = 11023;         // a file hand-off or converter report to the frame
inline constexpr WPARAM WIN_CMD_FIELD_NEXT = 10998;    // Tab in a data-entry field
inline constexpr WPARAM WIN_CMD_FIELD_ACCEPT = 10999;  // Return in a data-entry field
inline constexpr WPARAM WIN_SHORTCUT_BASE = 0x10000;   // wParam of a built-in Control shortcut

// The event state the getter and the window procedures share (main thread only).
struct WinEventState {
    MSG LastMessage;          // the last message dispatched (or played)
    int16_t ButtonState = 0;  // 0 none, 1 primary, 2 middle, 3 secondary
    int64_t PressTime = 0;    // message time of the last press (ms); 0 after a press of another button
    uint8_t KeyCode = WIN_KEY_NONE;
    bool TabPending = false;
    int32_t ControlTaken = 0;
    bool ScrollBusy = false;
    // Double-click state of the window procedures: the previous press's button
    // (drawing windows) and point, kept apart for drawing and menu windows.
    int16_t PrevPressButton = 0;
    POINT PrevPressPoint;
    POINT MenuPrevPressPoint;
    int64_t MenuPressTime = 0;
    // The window a played WM_PAINT validates without drawing (win_DiscardPaint).
    HWND SkipPaintWindow = nullptr;
    // Whether the clock follows the journal being played.
    bool ClockFromJournal = false;
};

WinEventState& win_EventState();
// Back to the start state (tests and rebuilds).
void win_ResetEventState();

// The central event getter. Every output is optional (null allowed): x, y the
// client coordinates of the event's window (16-bit), key the key code, buttons
// ButtonState, window the window-table index (-1 none). mode WIN_IDLE does not
// wait; any other mode waits for a message. The event-taken flag of the
// application state is cleared on entry and raised when the call returns
// without a tool event.
void win_GetNextEvent(int16_t* x, int16_t* y, uint8_t* key, int16_t* buttons, int16_t* window, int16_t mode);

// The poll of long work that shows a progress dialog (an import): serves,
// without waiting, the paint of every window and the input of the dialog and
// its controls (its Cancel button), and nothing else. Other input stays
// queued, a playing journal is not read and nothing is recorded, so a menu
// command, a key of another window or the journal's next record waits until
// the work ended and the program's own loop takes it.
void win_ServeProgress(HWND dialog);

// During playback: takes the recorded choice of a popup menu (a 22226 record
// without time) that the getter read just before the message whose handling
// opens that popup, or else the first menu command a poll held back. False
// when there is none.
bool win_TakePlayedPopupChoice(int32_t* command);

// ButtonState after handling at most one pending mouse message; never waits.
int16_t win_PollMouseButton();
// The virtual key of a pending key press (removed), or 126; never waits.
uint8_t win_GetKeyDown();
// 1 when a pending key press was Escape (which also raises the stop flag);
// the press is removed whatever key it was.
int16_t win_CheckEscape();
// Nonzero while the key is down.
int16_t win_IsKeyDown(int vk);

// Ticks of 1/60 s of the monotonic clock (also stored when out is given).
int64_t win_GetTicks(int64_t* out = nullptr);
// The clock in ms.
double win_Clock();
// Sleeps n x 10 ms, dispatching nothing; n <= 0 returns at once.
void win_Delay(int32_t n);
// The default beep (the argument is ignored).
void win_Beep(int32_t ignored = 0);
// The local date: day 1..31, month 1..12, years since 1900.
void win_GetDate(int16_t* day, int16_t* month, int16_t* year);
// Installs the function the 16 ms thread timer calls (none stops the timer).
void win_SetTimerCallback(void (*callback)());
// The thread timer's id, 0 when none runs.
uintptr_t win_ThreadTimerId();

// 1, or 0 for an unknown id: 0..129 set that cursor while the pointer is in a
// client area; -1 loads the table; -2 destroys it; -3 sets again the cursor
// applied last (the arrow when none was).
int16_t win_ApplyCursor(int16_t id);
// The cursor-tracking flag the window procedures raise in client areas.
void win_SetCursorTracking(bool on);
// The id last applied (-1 none).
int16_t win_LastCursorId();

// 1 when the getter must not translate the key message (Tab or Return taken).
// Return in a multi-line field that wants it is never taken.
int16_t win_RouteEditKey(const MSG* msg);
// 1 when the key press belongs to the text field that has the keyboard:
// Control+A selects the field's text, as the toolkit's text fields do, and
// never reaches the menus' accelerators (Edit > Select All).
int16_t win_EditOwnsKey(const MSG* msg);
// One step of the modifier-key state machine.
void win_TrackModifierKeys();
// 1 when the key press was a built-in Control shortcut, posted to the frame as
// a menu command.
int16_t win_BuiltInShortcut(HWND hwnd, const MSG* msg);
// Hands a screen point to the record's hover handling, or closes the hover
// popup when there is no record.
class WindowRecord;
void win_NotifyPointer(WindowRecord* record, int32_t x, int32_t y);
