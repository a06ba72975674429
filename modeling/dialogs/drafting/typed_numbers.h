// What the drafting dialogs do with a number field whose text is no number:
// the button that would use it is disabled and the status line says why,
// until the text reads again.
#pragma once

#include <cstdint>

class kelDialog;

// Whether the field's text reads as a number (as an angle with degrees,
// minutes and seconds when angle is set); an empty text counts as readable
// when emptyReadable is set.
bool drafting_FieldReadable(kelDialog& dialog, int32_t id, bool angle, bool emptyReadable);
// Enables the button exactly when readable; while not, the status line shows
// that a field holds no number, and it is cleared again afterwards.
void drafting_GateOnNumbers(kelDialog& dialog, int32_t button, bool readable);
