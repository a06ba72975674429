// Input: the application event filter that turns Qt's mouse, wheel and key
// events for our windows into queued messages, and the key, button and
// pointer state that goes with them.
//
// The filter takes every mouse, wheel and key event addressed to a registered
// window (native controls included), queues its message and holds the Qt event
// back; the widget gets the input only when the message is dispatched
// (DefWindowProc). So the program's loops see input first, a journal records
// all of it, and playback drives native controls the same way. Events on parts
// Qt draws around a window (an MDI child's title bar, the frame's menu bar)
// and on unregistered top-level windows pass untouched.
//
// Some messages reach the procedure at once rather than through the queue: size, move, activation, focus,
// close (the Qt close is refused; the procedure decides) and, before each mouse move is queued, WM_SETCURSOR.
//
// Two key states are kept: the state as of the message last retrieved (or
// played back), GetKeyState, and the state as input arrived, GetAsyncKeyState.
#pragma once

#include <cstdint>

#include "platform/win/winconst.h"
#include "platform/win/wintypes.h"

class QCursor;
class QKeyEvent;

// Installs the application event filter (once; needs the QApplication).
void qwin_InstallInputFilter();

// High bit (0x8000) set while the key or button is down; the low bit of
// GetKeyState toggles with each press (Caps Lock's state).
int16_t GetKeyState(int vk);
int16_t GetAsyncKeyState(int vk);
// Marks a key as down or up in both states (tests and playback of records
// that carry no key message).
void qwin_SetKeyDown(int vk, bool down);
// Brings both key states in step with a message that is handled without being
// retrieved from the queue (journal playback sends its records directly).
void qwin_NoteInputMessage(const MSG& msg);
// Forgets every key and button held (a fresh start for tests and rebuilds).
void qwin_ResetKeyState();

// The pointer in screen coordinates: the last position input or playback gave.
bool GetCursorPos(POINT* point);
// Moves the pointer (QCursor::setPos where the platform allows it; the layer's
// own record in any case).
bool SetCursorPos(int x, int y);
// Shows a cursor over the window the pointer is in (the one that got the last
// WM_SETCURSOR), or over the capture window.
void qwin_SetCursor(const QCursor& cursor);
// The window that got the last WM_SETCURSOR, or null.
HWND qwin_CursorWindow();

// Whether the primary and secondary buttons are swapped (settable for tests).
bool qwin_ButtonsSwapped();
void qwin_SetButtonsSwapped(bool swapped);
// The double-click interval in ms (500 unless set).
UINT GetDoubleClickTime();
void qwin_SetDoubleClickTime(UINT ms);

// The virtual key of a Qt key (0 when it has none) and back.
int qwin_VirtualKeyOf(int qtKey);
int qwin_QtKeyOf(int vk);
// The WM_KEYDOWN/WM_KEYUP lParam for a Qt key event (repeat and release bits).
LPARAM qwin_KeyLParam(const QKeyEvent& event, bool release);

// Files dropped on a window come as WM_DROPFILES when it accepts them.
void DragAcceptFiles(HWND hwnd, bool accept);
// With index 0xFFFFFFFF the number of files; else copies file index (bytes of
// the path, cut to size - 1) and answers its length.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
void DragFinish(HDROP drop);
// Makes a drop list (what the filter posts; tests and hand-offs build their own).
HDROP qwin_MakeDrop(const char* const* paths, int count);
