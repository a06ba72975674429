// In-place text entry: a modal edit field over a rectangle of a window, in
// which the user types a text directly over the drawing (text entities are
// created and edited this way).
//
// The field is a multi-line edit control (a plain-text edit child of the
// window) in the text's font; its loop reads input through the central event
// getter, so journals record and play it. The edit ends after a mouse button
// or wheel message for any window other than the field (the message has
// already gone to the window clicked) or, with stop-on-Return, after a Return
// (which has already put a line break into the text); Escape gives the edit
// up. Line breaks are given back as CR LF, as the program's texts keep them.
#pragma once

#include <cstdint>

#include "modeling/appstate/appsettings_textfont.h"

// The control id of the field.
inline constexpr int WIN2D_EDIT_FIELD_ID = 10600;

// Runs the field over (left, top, right, bottom) of table window n, grown by 4
// pixels left and right and 6 up and down, aligned 0 left, 1 centred, 2 right,
// starting with buffer's text; afterwards buffer holds the field's text (at
// most size - 1 characters and a terminator). 1, or 0 with the buffer
// unchanged when buffer is null, size is 1 or less, n is not a valid window,
// no field could be made or the user pressed Escape.
int16_t win2d_EditTextInPlace(int16_t n, TextFontSpec font, int16_t alignment, int16_t left, int16_t top,
                              int16_t right, int16_t bottom, char* buffer, int16_t size,
                              int16_t stopOnReturn);
