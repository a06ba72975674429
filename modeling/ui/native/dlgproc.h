// The dialog window procedure: every dialog of the program is a window of the
// toolkit's dialog class whose procedure turns the messages that concern the
// dialog and its controls into kelEvent records, hands each to the dialog's
// event dispatch (kelUserObj::DispatchEvent) and returns the record's result;
// what it does not take goes to the default dialog processing.
//
// Here too: the keyboard filter the central event getter runs on every
// message, the list of dialog windows it serves, the builder of raw mouse and
// key events the owner-drawn window shares, and the creation of the native
// window of every dialog and control.
//
// Over Qt, two things the program expects to hear of before they happen are
// reported as they happen: a dialog resized or moved by the user (the window
// manager already did it) first gets the sizing or moving event with the new
// rectangle, and a handler that changes that rectangle has the window put
// there; a tab strip reverts a change the user made until the dialog agrees.
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"
#include "platform/win/wintypes.h"

class kelUserObj;

// The private message that delivers edit focus events after the focus moved:
// wParam the event code (2049 or 2050), lParam the edit field's control id
// (a window handle would not survive into a journal's playback).
inline constexpr UINT WIN_MSG_EDIT_FOCUS = 0x0400 + 100;

// Default dialog processing: the default button (DM_SETDEFID, DM_GETDEFID)
// and the default window processing for everything else.
inline constexpr UINT DM_GETDEFID = 0x0400;
inline constexpr UINT DM_SETDEFID = 0x0401;
inline constexpr LRESULT DC_HASDEFID = 0x534B;
LRESULT win_DefDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The procedure of the dialog class.
LRESULT win_DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Run by the event getter on each message it takes; nonzero when the message
// was taken and must be neither translated nor dispatched.
int16_t win_DialogKeyFilter(MSG* msg);

// The list of dialog windows the keyboard filter serves; a window is kept
// once, in the first empty entry.
void win_RegisterDialogWindow(HWND hwnd);
void win_UnregisterDialogWindow(HWND hwnd);

// Builds a group-0 event with the code, ORs the extra flags into the live
// ones, sets source and control and dispatches it to the target id; 0 and
// nothing built without a dialog.
int16_t win_SendRawEvent(kelUserObj* dialog, int16_t code, uint32_t extraFlags, int32_t targetId, HWND source,
                         kelUserObj* control);

// The item's rectangle (LB_GETITEMRECT, the native exclusive edges); 1 on
// success, else 0 with the rectangle untouched.
int16_t win_GetListItemRect(HWND list, int32_t index, RECT* rect);

// Creates the window of a dialog (kind 1: the rectangle is the client area)
// or of a control of any kind: position left, top, size right - left by
// bottom - top; the text (empty when none); the id as its child id. A control
// gets the dialog font (the fixed font with flag 0x2000000), and a push button
// with BS_DEFPUSHBUTTON becomes its dialog's default button. Null when a
// parent is given that is not a window, or without a class name.
HWND win_CreateObjectWindow(HWND parent, int16_t kind, const char* className, uint32_t exStyle,
                            uint32_t style, int32_t id, const kelRect& rect, const char* text,
                            uint32_t flags);

// The program-wide flag that the dialog dispatch keeps: whether the last
// event dispatched reported a held button. Popup menus clear it.
void win_SetDialogButtonHeld(bool held);
bool win_DialogButtonHeld();

// The auto-hide pass that runs before mouse moves over a dialog: every other
// edge-docked auto-hide dialog collapses. The dialog toolkit installs it
// (null: nothing happens).
using WinCollapseOthersHook = void (*)(kelUserObj* except);
void win_SetCollapseOthersHook(WinCollapseOthersHook hook);

// Installs the dialog and owner-drawn procedures in the toolkit's window
// classes (registering them when needed).
void win_InstallDialogProcedures();
