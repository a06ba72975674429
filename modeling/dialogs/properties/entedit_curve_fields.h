// What the curve pages of the Edit Object window share: their labelled
// fields, which curves they never take, the test of a typed value that also
// reads a blank field, and the status-line message of a refused value.
//
// A field the page left blank because its objects differ has no value to
// compare with: any valid number typed into it is the user's change (0
// included), while in a field that shows one value only a number that
// differs from it as the field shows it counts.
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"

class EntData;
class kelEditControl;
class kelEntEditCtlPage;
class kelUserObj;

// Status-line texts of refused values and of coordinates left unapplied.
inline constexpr uint32_t CURVEPAGE_TEXT_LENGTH = 6600;
inline constexpr uint32_t CURVEPAGE_TEXT_DIAMETER = 6601;
inline constexpr uint32_t CURVEPAGE_TEXT_PITCH = 6602;
inline constexpr uint32_t CURVEPAGE_TEXT_TAPER = 6603;
inline constexpr uint32_t CURVEPAGE_TEXT_COORDINATES = 6604;

// A right-aligned label with the text of a string id (no control id) on the page.
void CurvePage_AddLabel(kelEntEditCtlPage* page, uint32_t textId, const kelRect& rect);
// A label and an empty edit field with the id on the page; the field.
kelEditControl* CurvePage_AddField(kelEntEditCtlPage* page, uint32_t labelId, const kelRect& labelRect,
                                   int32_t fieldId, const kelRect& fieldRect);

// Whether the entity is geometry a drawing view generated: the curve pages
// never take it.
bool CurvePage_IsViewGeometry(const EntData* entity);

// Whether the user typed a new number into a field showing `shown` (a blank
// field when varies): the number goes to out. Lengths and plain numbers
// compare as EditPage_DoubleChanged does, angles as EditPage_AngleChanged.
// Text that does not read beeps once and reads as unchanged.
bool CurvePage_NumberTyped(kelUserObj* control, bool varies, double shown, double* out);
bool CurvePage_AngleTyped(kelUserObj* control, bool varies, double shown, double* out);

// Tells the user on the status line why a typed value was not written (a
// string id above), with a beep.
void CurvePage_Refuse(uint32_t textId);
