// The point and line pages of the Edit Object window.
//
// kelPointEditPage edits the position and the marker style of plain points
// (subtypes 0 and 53); kelLineEditPage the length, the angle in the current
// work plane and the end points of lines. Both take a selection only when
// every object offered is of their kind and not geometry of a drawing view,
// show one value per field (blank where the objects differ) and write only
// what the user typed, to every object, recording each first.
//
// A line's length and angle typed together are both written, length first;
// coordinates typed with either are not, and the status line says so. A
// length of 0 or below is refused with a message. The marker style counts as
// changed only when the user picked another one.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"

class kelDropDownControl;
class kelEditControl;
class kelEntEditDlgC;

// Field ids.
inline constexpr int32_t POINTPAGE_X = 250;
inline constexpr int32_t POINTPAGE_Y = 251;
inline constexpr int32_t POINTPAGE_Z = 252;
inline constexpr int32_t POINTPAGE_STYLE = 253;
inline constexpr int32_t LINEPAGE_LENGTH = 300;
inline constexpr int32_t LINEPAGE_ANGLE = 301;
inline constexpr int32_t LINEPAGE_START_X = 302;
inline constexpr int32_t LINEPAGE_END_X = 305;

class kelPointEditPage : public kelEntEditCtlPage {
  public:
    kelPointEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelPointEditPage() override;

    void Manage() override;
    void Reset() override;
    bool Accept(EntData* object) override;
    void Apply() override;

    kelDropDownControl* StyleList() const { return style_; }

  private:
    bool TakesEntity(EntData* entity) const;

    MixedValue point_;
    kelDropDownControl* style_ = nullptr;
    int16_t markerStyle_ = 0;
    int16_t styleVaries_ = 0;
    int32_t shownItem_ = -1;  // the list item Manage selected (-1: none)
};

class kelLineEditPage : public kelEntEditCtlPage {
  public:
    kelLineEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelLineEditPage() override;

    void Manage() override;
    void Reset() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    bool TakesEntity(EntData* entity) const;

    MixedValue start_;
    MixedValue end_;
    double length_ = 0.0;  // inches while gathering, the display unit after Manage
    double angle_ = 0.0;   // degrees in the work plane
    int16_t lengthVaries_ = 0;
    int16_t angleVaries_ = 0;
};

kelEntEditCtlPage* entedit_MakePointPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeLinePage(kelEntEditDlgC* dialog, int16_t general);
