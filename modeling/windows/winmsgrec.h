// Input message records: the conversions between a dispatched message and a
// journal record, the press probe and the input flush.
//
// A message to a drawing window (a window with a WindowRecord) is recorded
// with the window's table index; a paint becomes a repaint record and a
// character keeps its byte in key. A message to a toolkit dialog window, or to
// any window inside one (its controls), is recorded with minus the dialog's
// journal number: its creation order among the dialog windows since the
// recording or playback began. Points inside a dialog are kept in the
// dialog's client coordinates, so that playback finds the control again by
// position (pointer input) or by the keyboard focus (keys), even though the
// windows were made anew. Keyboard and pointer input for a control inside a
// table window (the edit bar's boxes, labels and buttons, an in-place text
// field of a drawing window) is recorded for its nearest ancestor with a
// record and the control's id (journal_ControlWindow), its points in that
// window's client coordinates; playback finds the control by its id, so
// typing, clicks, Tab and Enter in the control replay into it wherever it
// lies. Anything else records all zeros.
#pragma once

#include <cstdint>

#include "modeling/windows/journal.h"
#include "platform/win/wintypes.h"

// Fills a record from a message whose point is already client-relative (the
// getter converts before recording).
void win_MessageToEvent(JournalEvent* out, const MSG& msg);
// Fills a message from a record: the window from the table (or the dialog of
// the journal number, and in it the control the input is for; or the control
// of the table window with the id), the fields, and
// the point; a record with a time moves the pointer there. False when the
// record names no live window: such a record is skipped.
bool win_EventToMessage(MSG* out, const JournalEvent& event);
// 1 when the last dispatched message was a button press.
int16_t win_LastMessageWasPress();
// 1 when the last dispatched message was a pointer move.
int16_t win_LastMessageWasMove();
// Runs the getter without waiting until no input, posted message, timer or
// paint is left in the queue.
void win_FlushInput();

// The journal number of a dialog window (numbering it and every older
// unnumbered dialog on first use in a session); 0 for other windows.
int32_t win_DialogJournalNumber(HWND dialog);
// The dialog window with the number in the current session, or null.
HWND win_DialogByJournalNumber(int32_t number);
// The toolkit dialog window that is the window or holds it, or null.
HWND win_EnclosingDialog(HWND hwnd);
