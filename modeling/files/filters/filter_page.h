// What the option pages of the model filters share: placing a control on the
// owner's page, the drawing-units list and the document's unit as an entry of
// that list.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "modeling/ui/rect/kelrect.h"

class kelBaseListControl;
class kelCheckBtnControl;
class kelControl;
class kelCtlPage;
class kelDialog;

// The entries of the units list: inches, feet, millimetres, centimetres, metres.
inline constexpr int16_t FILTER_UNITS_COUNT = 5;
// The title of the units frame.
inline constexpr uint32_t FILTER_STR_UNITS = 8180;

// A rectangle in dialog units as the dialog's pixels.
kelRect filter_UnitRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
// Adds a control to the page (without one, to the dialog); the page or the
// dialog owns it from then on. The control is answered for chaining.
bool filter_PlaceControl(kelDialog* dialog, kelCtlPage* page, kelControl* control);
template <class Control>
Control* filter_Place(kelDialog* dialog, kelCtlPage* page, Control* control) {
    filter_PlaceControl(dialog, page, control);
    return control;
}
// Empties the list and adds the five units.
void filter_FillUnitsList(kelBaseListControl* list);
// The units entry of a document unit code: feet (2, 3) 1, millimetres 2,
// centimetres 3, metres 4, any other 0.
int16_t filter_UnitsEntryOfDocumentUnit(int16_t unitCode);
// The selected entry of a list, or -1 when none is selected.
int32_t filter_SelectedIndex(kelBaseListControl* list);
// Shows (or hides) each control that exists; null ones are passed over.
void filter_ShowControls(std::initializer_list<kelControl*> controls, int16_t shown);

// One check box of an option page: its id, caption (a language text with
// its fallback) and rectangle in dialog units.
struct FilterCheckRow {
    int32_t id;
    uint32_t textId;
    const char* fallback;
    int16_t left, top, right, bottom;
};

// Makes the check box of a row (a tab stop) and places it as
// filter_PlaceControl does.
kelCheckBtnControl* filter_MakeCheckBox(kelDialog* dialog, kelCtlPage* page, const FilterCheckRow& row);
