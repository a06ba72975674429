// The status window and its status line.
//
// The status window is a strip of the main frame, 41 pixels high, made once at
// start-up (a table window of kind 12 with its own backing image). From left
// to right it carries the fields of the data-entry bar (entrybar.h) and then
// the status line: the prompt of the running tool or a transient message.
// Every tool shows its prompt through ui_ShowStatus.
//
// Status kinds of ui_ShowStatus:
//   1  shows the text as the prompt and remembers it;
//   2, 4 (and any other) show the text until the next message;
//   5  shows the remembered prompt again (after a transient message or a bar redraw).
// In the text the first occurrence of string 49 becomes string 50.
//
// Nothing is drawn while the bar does not exist, while output goes to a
// printer or an off-screen bitmap, or (for messages) while there is no current
// drawing window; the calls simply return.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/status/entrybar.h"

// The status window's height in pixels.
inline constexpr int16_t STATUS_WINDOW_HEIGHT = 41;
// The string ids of the replaced text and of its replacement.
inline constexpr uint32_t STATUS_TEXT_PATTERN = 49;
inline constexpr uint32_t STATUS_TEXT_REPLACEMENT = 50;

// The single bar object; null before ui_CreateDataEntryBar and after ui_DestroyDataEntryBar.
extern DataEntryBar* gDataEntryBar;

// Creates and shows the status window across the top of the frame (its index
// goes to gStatusWindow); its background is the system's menu colour.
void ui_CreateStatusWindow();
// Creates the bar when there is none, lays it out and draws it.
void ui_CreateDataEntryBar();
// barRect and the baseline from the status window's client rectangle; the
// line under the bar and the readout's labels. Nothing without a bar.
void ui_LayoutStatusWindow();
// Deletes the bar and the progress dialog.
void ui_DestroyDataEntryBar();
// Shows a status message (kinds above); level changes nothing.
void ui_ShowStatus(int16_t kind, int16_t level, const char* text);
// The status window's background colour.
Color8 ui_StatusColor();
// Makes a bar window (the status window or the edit-bar window) the drawing
// port, with the interface font at 10 pixels, a solid one-pixel pen, and text
// drawn over the bar's face, whose colour the background fills take.
void ui_BarPort(int16_t window);
// The line text of a message: the first occurrence of string 49 replaced by string 50.
std::string ui_StatusLineText(const char* text);
