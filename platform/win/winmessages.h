// Messages: the one queue of Win32-numbered records and the calls that post,
// send, wait for, retrieve, translate and dispatch them.
//
// The queue holds posted messages and the input that the application event
// filter (wininput.h) took from Qt, in arrival order. A window with an update
// region gets a WM_PAINT, and a due timer a WM_TIMER, only when no queued
// message passes the caller's filter.
//
// Waiting is Qt's: GetMessage runs QCoreApplication::processEvents with
// WaitForMoreEvents until a message is there; PeekMessage runs one
// processEvents(AllEvents) and answers at once. No Qt event loop is ever
// exec()'d: every loop of the program pulls messages through these calls.
//
// Sent messages (SendMessage) call the procedure at once, on the caller's
// stack. DispatchMessage does the same for a retrieved message; when the
// message is input for a native Qt control, DefWindowProc gives the control
// the matching Qt event, so controls react when the program dispatches their
// input and journals drive them too.
#pragma once

#include <cstdint>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

// Appends a message to the queue (a null window makes a thread message);
// false for a dead window.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts WM_QUIT with the exit code.
void PostQuitMessage(int exitCode);
// Calls the window's procedure now; 0 for a dead window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls a procedure directly (the subclassing form).
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Waits for the next message that passes the filter (window null: any window;
// min and max 0: any message) and removes it. Answers 0 for WM_QUIT, else 1.
int GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max);
// Runs the Qt events pending once, then looks for a message that passes the
// filter; with PM_REMOVE it is taken off the queue. False when none.
bool PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags);
// Which kinds (QS_ bits) wait in the queue, in the low word; pending Qt events
// are taken in first.
uint32_t GetQueueStatus(UINT flags);

// For a key press: queues its WM_CHAR (WM_SYSCHAR with Alt) to be retrieved
// next. True when a character was queued.
bool TranslateMessage(const MSG* msg);
// Delivers a retrieved message to its window's procedure (a WM_TIMER with a
// timer procedure in lParam calls that procedure) and answers its result.
LRESULT DispatchMessage(const MSG* msg);

// The default processing of a message: WM_CLOSE destroys the window,
// WM_ERASEBKGND fills the class background, WM_PAINT validates, the text
// messages read and set the title or the control's text, WM_SETCURSOR asks
// the parent first and then sets the class cursor, WM_SETFONT gives a control
// its font, and the mouse and key messages of a native control hand it the
// matching Qt event (a press first gives it the focus when it takes focus by
// clicks). Everything else answers 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Timers: a WM_TIMER (wParam the id, lParam the procedure) comes every period
// while some loop retrieves messages. With a null window the id is chosen and
// answered; otherwise a window's timer of the same id is replaced. 0 on failure.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT periodMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, uintptr_t id);

// The message most recently retrieved by GetMessage or PeekMessage (with
// removal): its time and point are what GetMessageTime and GetMessagePos give.
int64_t GetMessageTime();
POINT GetMessagePos();

// The number of messages waiting in the queue (posted and input, not paints
// or timers).
size_t qwin_QueueLength();
// Removes every queued message, pending paint and due timer (tests, rebuilds).
void qwin_ClearQueue();
// Deletes the widgets whose deletion was deferred (destroyed windows, Qt's
// deleteLater). The program calls it after each modal loop and once per main pass.
void qwin_FlushDeletes();
