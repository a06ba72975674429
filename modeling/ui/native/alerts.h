// Alerts: small modal questions and warnings shown with the system message
// box, apart from the program's own message-box dialog. Every box has no owner
// window and stays above all windows of the program, blocking them all
// (MB_TASKMODAL, MB_TOPMOST). Texts are literal or string ids of the language
// table (empty while there is no table or no text for the id).
#pragma once

#include <cstdint>

// The out-of-memory warning.
void alert_NoMemory();
// OK answers true.
bool alert_ConfirmDeleteLayer();
// "Save changes" for the document name: answer 1 Yes, 2 No, 4 Cancel
// (unchanged for any other result). Answers 1.
int16_t alert_SaveChanges(uint8_t* answer, const char* name);
// 4 for Cancel, 1 for Yes, 2 otherwise.
int16_t alert_YesNoCancel(const char* text);
// OK answers true.
bool alert_OkCancel();
// Kinds 1 and 3 OK with a warning, 2 Yes and No, 4 OK with information; any
// other kind OK with a warning and the caption "Unknown Alert Option". True
// only for Yes of kind 2.
bool alert_Show(int16_t kind, const char* text, const char* caption);
// The open error with the caption (a missing caption: the error caption). True.
bool alert_OpenError(const char* caption);
// The text as an error. True.
bool alert_Error(const char* text);
// Shows nothing; the value stays. False.
bool alert_AskValue(double* value);
