// Shared pieces of the model filters' option pages.
#include "modeling/files/filters/filter_page.h"

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/templates/templates.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kGroupFlags = 0x20000000;
constexpr int32_t kGroupId = -1;

struct UnitRow {
    uint32_t text;
    const char* fallback;
};
constexpr UnitRow kUnits[FILTER_UNITS_COUNT] = {
    {8184, "Inches"}, {8185, "Feet"}, {8186, "Millimeters"}, {8187, "Centimeters"}, {8188, "Meters"},
};

}  // namespace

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
    list->ResetContent();
    for (const UnitRow& row : kUnits)
        list->AddString(IString_Text(row.text, row.fallback).c_str());
}

int16_t filter_UnitsEntryOfDocumentUnit(int16_t unitCode) {
    switch (unitCode) {
        case UNIT_FOOT:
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
    return filter_Place(
        dialog, page,
        new kelCheckBtnControl(dialog, row.id, kTabStop, IString_Text(row.textId, row.fallback).c_str(),
                               filter_UnitRect(row.left, row.top, row.right, row.bottom)));
}

kelGroupControl* filter_MakeGroup(kelDialog* dialog, kelCtlPage* page, uint32_t titleId, const char* fallback,
                                  int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return filter_Place(
        dialog, page,
        new kelGroupControl(dialog, kGroupId, kGroupFlags, IString_Text(titleId, fallback).c_str(),
                            filter_UnitRect(left, top, right, bottom)));
}

FilterListFrame filter_MakeListFrame(kelDialog* dialog, kelCtlPage* page, int32_t listId, uint32_t titleId,
                                     const char* fallback, int16_t down) {
    FilterListFrame frame;
    frame.group = filter_MakeGroup(dialog, page, titleId, fallback, 157, static_cast<int16_t>(21 + down), 280,
                                   static_cast<int16_t>(64 + down));
    frame.list = filter_Place(dialog, page,
                              new kelDropDownControl(dialog, listId, kTabStop,
                                                     filter_UnitRect(162, static_cast<int16_t>(37 + down),
                                                                     275, static_cast<int16_t>(189 + down))));
    return frame;
}
