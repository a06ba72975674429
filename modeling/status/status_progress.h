// Progress and the busy cursor of long work, and the signal a data-entry bar
// field leaves for the running tool.
//
// Readers, writers, regenerations and other long loops call ui_SpinBusy on
// every pass: mode 3 turns the busy cursor (cursors 15, 16, 17, 18 in turn, at
// most one change per two ticks of 1/60 s), mode 1 shows the program-wide
// progress dialog at current out of total. The dialog is made on first use
// and kept, closed by ui_EndProgress and deleted with the bar. An update moves
// the dialog's bar and label on every call, which changes pixels only when the
// fraction moves one; what changed is shown at most once per tick, and always
// for the last position, so a loop of a million records is not slowed by its
// progress display. Nothing waits for the user.
//
// Nothing happens in a hidden instance, while lower-level work has cleared
// the application's progress flag, or while the busy switch is 0.
#pragma once

#include <cstdint>

class kelProgressDlgC;

// Mode 1: the progress dialog at current of total (total below 5 shows
// nothing; title, when given, becomes its first line). Mode 3: the busy
// cursor. The step is not used.
void ui_SpinBusy(int16_t mode, const char* title, int32_t total, int32_t step, int32_t current);
// Mode 1 closes the progress dialog (nothing while printing).
void ui_EndProgress(int16_t mode);
// The busy switch (1 at start).
void ui_SetBusyEnabled(int16_t flag);
// The progress dialog, null before the first mode-1 call that made one.
kelProgressDlgC* ui_ProgressDialog();
// Deletes the progress dialog (the bar's end).
void ui_DeleteProgressDialog();
// The leave-current-tool flag as it was; a 2 (a bar field ended the tool's
// wait: read the bar and go on) is cleared, any other value stays.
uint8_t input_CheckCancel();
// The busy cursor's state back to its start (a new run, tests).
void ui_ResetBusyState();
