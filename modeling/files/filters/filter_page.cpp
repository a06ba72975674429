// The option pages' shared placing of controls (see filter_page.h).
#include "modeling/files/filters/filter_page.h"

#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/templates/templates.h"

kelRect filter_UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return kelRect(dlg_UnitsToPixelsX(left), dlg_UnitsToPixelsY(top),
                   static_cast<int16_t>(dlg_UnitsToPixelsX(right) - 1),
                   static_cast<int16_t>(dlg_UnitsToPixelsY(bottom) - 1));
}

bool filter_PlaceControl(kelDialog* ownerDialog, kelCtlPage* optionPage, kelControl* control) {
    if (optionPage != nullptr)
        return optionPage->AddControl(control, false);
    return ownerDialog != nullptr && ownerDialog->AddControl(control);
}
