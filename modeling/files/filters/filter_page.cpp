// Shared pieces of the model filters' option pages.
#include "modeling/files/filters/filter_page.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/templates/templates.h"

namespace {

// Places the option pages' controls and maps units to list rows. Rectangles given in dialog units
// become pixels, and a control goes to the page when there is one, otherwise to the dialog. The
// order of the unit table fixes the entry numbers that filter_UnitsEntryOfDocumentUnit answers, so
// the two must change together.
struct UnitRow {
    uint32_t text;
    const char* fallback;
};
constexpr UnitRow kUnits[FILTER_UNITS_COUNT] = {
    {8184, "Inches"}, {8185, "Feet"}, {8186, "Millimeters"}, {8187, "Centimeters"}, {8188, "Meters"},
};

}  // namespace

// Right and bottom are exclusive edges, so one pixel comes off after the conversion: a right edge
// that converts to 420 ends the rectangle at 419.
kelRect filter_UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return kelRect(dlg_UnitsToPixelsX(left), dlg_UnitsToPixelsY(top),
                   static_cast<int16_t>(dlg_UnitsToPixelsX(right) - 1),
                   static_cast<int16_t>(dlg_UnitsToPixelsY(bottom) - 1));
}

bool filter_PlaceControl(kelDialog* dialog, kelCtlPage* page, kelControl* control) {
    if (page != nullptr)
        return page->AddControl(control, false);
    return dialog != nullptr && dialog->AddControl(control);
}

void filter_FillUnitsList(kelBaseListControl* list) {
    if (list == nullptr)
        return;
    // Emptying first lets the list be filled again without doubling its entries.
    list->ResetContent();
    for (const UnitRow& row : kUnits)
        list->AddString(IString_Text(row.text, row.fallback).c_str());
}

int16_t filter_UnitsEntryOfDocumentUnit(int16_t unitCode) {
    switch (unitCode) {
        case UNIT_FOOT:
        // Plain feet and feet with inches share entry 1, so the document's code cannot be
        // recovered from the entry.
        case UNIT_FEET_INCH:
            return 1;
        case UNIT_MM:
            return 2;
        case UNIT_CM:
            return 3;
        case UNIT_M:
            return 4;
        default:
            return 0;
    }
}

int32_t filter_SelectedIndex(kelBaseListControl* list) {
    int32_t index = -1;
    // A missing list and a list without a selection both answer -1, so callers need just the test
    // for index >= 0.
    if (list == nullptr || !list->GetCurSel(&index, nullptr, 0))
        return -1;
    return index;
}

void filter_ShowControls(std::initializer_list<kelControl*> controls, int16_t shown) {
    for (kelControl* control : controls)
        if (control != nullptr)
            control->Show(shown);
}

kelCheckBtnControl* filter_MakeCheckBox(kelDialog* dialog, kelCtlPage* page, const FilterCheckRow& row) {
    constexpr uint32_t kTabStop = 0x10000000;
    return filter_Place(
        dialog, page,
        new kelCheckBtnControl(dialog, row.id, kTabStop, IString_Text(row.textId, row.fallback).c_str(),
                               filter_UnitRect(row.left, row.top, row.right, row.bottom)));
}
