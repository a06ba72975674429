// Dialog-unit rectangles of the general dialogs (see dialog_units.h).
#include "modeling/dialogs/dialog_units.h"

#include "modeling/ui/templates/templates.h"

// Converts dialog-unit corners to pixels one by one, then takes 1 off right and bottom because the
// edges are inclusive, so rectangles sharing a unit edge meet without overlapping.
kelRect dlg_UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const int16_t l = dlg_UnitsToPixelsX(left);
    const int16_t t = dlg_UnitsToPixelsY(top);
    return kelRect(l, t, static_cast<int16_t>(dlg_UnitsToPixelsX(right) - 1),
                   static_cast<int16_t>(dlg_UnitsToPixelsY(bottom) - 1));
}

kelRect dlg_UnitBox(int16_t width, int16_t height) {
    return kelRect(0, 0, static_cast<int16_t>(dlg_UnitsToPixelsX(width) - 1),
                   static_cast<int16_t>(dlg_UnitsToPixelsY(height) - 1));
}
