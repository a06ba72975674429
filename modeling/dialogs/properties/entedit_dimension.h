// The dimension page of the Edit Object window and what the pages of the
// dimension families share.
//
// kelDimEditPage edits the ordinary dimensions (every kind but balloons,
// section marks, centre marks and feature-control frames, which have pages
// of their own): the text of one dimension ("#" keeps the measured value
// between prefix and suffix), five lengths that place text, leader and
// extension lines, the upper and lower tolerance, the display unit, the
// scale-with-text switch, the four zero-suppression switches and the size of
// the tolerance text in percent. It takes a selection only when every object
// offered is such a dimension; a value that differs among them shows blank
// (numbers), no entry (units) or the third state (switches), and only what
// the user changed is written, to every dimension, each recorded for undo
// first. Inside a drawing view the five lengths show multiplied by the
// view's scale and typed ones are divided by it; the tolerances are never
// scaled. A field whose text does not read as a number beeps and is not
// written; the other fields of the Apply still are.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/ui/rect/kelrect.h"

class DimenClass;
class EntData;
class kelCheckBtnControl;
class kelDropDownControl;
class kelEntEditDlgC;
class kelEvent;
class kelFloatControl;

// Control ids.
inline constexpr int32_t DIMPAGE_TEXT = 2050;
inline constexpr int32_t DIMPAGE_TEXT_OFFSET = 2051;
inline constexpr int32_t DIMPAGE_ARROW_LEADER = 2052;
inline constexpr int32_t DIMPAGE_EXTENSION_OVER = 2053;
inline constexpr int32_t DIMPAGE_EXTENSION_GAP = 2054;
inline constexpr int32_t DIMPAGE_FIRST_OFFSET = 2055;
inline constexpr int32_t DIMPAGE_UPPER_TOLERANCE = 2056;
inline constexpr int32_t DIMPAGE_LOWER_TOLERANCE = 2057;
inline constexpr int32_t DIMPAGE_UNITS = 2058;
inline constexpr int32_t DIMPAGE_SCALE_WITH_TEXT = 2059;
inline constexpr int32_t DIMPAGE_DIM_LEADING = 2060;
inline constexpr int32_t DIMPAGE_DIM_TRAILING = 2061;
inline constexpr int32_t DIMPAGE_TOL_LEADING = 2062;
inline constexpr int32_t DIMPAGE_TOL_TRAILING = 2063;
inline constexpr int32_t DIMPAGE_TOL_TEXT_SIZE = 2064;

// The stored unit code while the dimensions' codes differ.
inline constexpr int16_t DIMPAGE_UNITS_VARY = -1000;
// The stored value of a switch whose box shows the third state.
inline constexpr int16_t DIMPAGE_SWITCH_VARIES = 99;

// A switch of the page: after Accept the flag says that the values differ;
// after Manage that the user changed the box.
struct DimPageSwitch {
    int16_t flag = 0;
    int16_t value = 0;
};

// The page's switches in the order of its boxes: scale with text, then the
// leading and trailing zeros of the value and of the tolerances.
int16_t DimPage_SwitchOf(const DimenClass& d, int i);
void DimPage_SetSwitch(DimenClass& d, int i, int16_t value);

// A static text of the page (flags 0x4 right-aligned, 0x2 centred), and a
// right-aligned label with the text of a string id; no control id unless given.
void DimPage_AddStatic(kelEntEditCtlPage* page, uint32_t flags, const char* text, const kelRect& rect,
                       int32_t id = -1);
void DimPage_AddLabel(kelEntEditCtlPage* page, uint32_t textId, const kelRect& rect, int32_t id = -1);
// A numeric field, a three-state box with a tab stop, and the filled units
// list of the page.
kelFloatControl* DimPage_AddNumber(kelEntEditCtlPage* page, int32_t id, const kelRect& rect);
kelCheckBtnControl* DimPage_AddBox(kelEntEditCtlPage* page, int32_t id, uint32_t textId, const kelRect& rect);
kelDropDownControl* DimPage_AddUnits(kelEntEditCtlPage* page, int32_t id, const kelRect& rect);
// The units list: the document's unit (code -1), then the long names of the
// codes 1 to 6.
void DimPage_FillUnitsList(kelDropDownControl* list);
// Shows the code in the list: no entry while the codes differ (the code
// becomes DIMPAGE_UNITS_VARY) or for a code the list does not name.
void DimPage_ShowUnits(kelDropDownControl* list, bool differ, int16_t* code);
// The code of the entry picked, when it differs from the stored code.
bool DimPage_UnitsPicked(kelDropDownControl* list, int16_t stored, int16_t* picked);
// Shows a switch: the third state (value 99) when the values differ, else
// its value; the flag is cleared and from then on means changed.
void DimPage_ShowCheck(kelCheckBtnControl* box, DimPageSwitch* field);
// A click on a switch's box: the third state is never chosen; a new state is
// stored and marks the switch changed.
void DimPage_CheckClicked(kelCheckBtnControl* box, DimPageSwitch* field, kelEvent* event);
// Text typed into a numeric field that does not read as a number: the field
// gives no value, and the user hears a beep.
bool DimPage_Unreadable(kelFloatControl* field);
// A length typed into the field, in inches.
bool DimPage_LengthTyped(kelFloatControl* field, double* inches);
// A leader's length typed into the field, in inches: a negative one is
// refused with a message and gives no value.
bool DimPage_LeaderTyped(kelFloatControl* field, double* inches);
// The kind code of a dimension.
uint8_t DimPage_Kind(const EntData* entity);

class kelDimEditPage : public kelEntEditCtlPage {
  public:
    kelDimEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDimEditPage() override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    // A dimension this page edits (type 33, none of the kinds of the other
    // dimension pages).
    static bool IsDimensionOfPage(const EntData* entity);
    kelFloatControl* Field(int32_t id) const;
    kelCheckBtnControl* Switch(int32_t id) const;
    kelDropDownControl* Units() const { return units_; }

  private:
    static constexpr int kLengths = 7;
    static constexpr int kSwitches = 5;

    int16_t several_ = 0;
    char text_[256] = {};
    int16_t unitsVary_ = 0;
    int16_t unitsCode_ = -1;
    DimPageSwitch switches_[kSwitches];
    kelFloatControl* lengths_[kLengths] = {};
    kelDropDownControl* units_ = nullptr;
    kelCheckBtnControl* boxes_[kSwitches] = {};
    kelFloatControl* tolSize_ = nullptr;
};

kelEntEditCtlPage* entedit_MakeDimensionPage(kelEntEditDlgC* dialog, int16_t general);
