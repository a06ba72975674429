// Rectangles of the general dialogs given in dialog units, as their layout
// tables give them (left, top, right, bottom), turned into pixels by the
// dialog font.
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"

// A control rectangle (client pixels, inclusive edges) from its dialog-unit corners.
kelRect dlg_UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
// A dialog's client rectangle of that many dialog units, at the screen's origin
// (the dialog's placement moves it).
kelRect dlg_UnitBox(int16_t width, int16_t height);
