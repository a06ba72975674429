// What the filters' option pages share: rectangles given in dialog units and
// the placing of a control on the owner's option page (or, without a page,
// on the owning dialog itself).
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"

class kelControl;
class kelCtlPage;
class kelDialog;

// A rectangle given in dialog units (left, top, right, bottom) in pixels.
kelRect filter_UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom);

// Adds the control to the page, or to the dialog when there is no page; the
// page (or dialog) owns it from then on.
bool filter_PlaceControl(kelDialog* ownerDialog, kelCtlPage* optionPage, kelControl* control);
