// The polygon page of the Edit Object window.
//
// For every selected polygon it offers the outline and the fill. For
// polygons that are all of one kind it adds that kind's values: the size,
// side count and inscribed or circumscribed choice of regular polygons, the
// two sizes and point count of stars, the width and height of rectangles;
// for exactly one free polygon, its vertices in the point list (the closing
// point, which repeats vertex 0, is not listed and follows vertex 0).
// Polygons of different kinds show only the outline and the fill. Sizes of
// 0 or below, side counts outside 3 to 100 and star point counts outside 3
// to 50 are refused with a status message and leave that value as it was.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_pointlist.h"

class kelDropDownControl;
class kelEntEditDlgC;

// Control ids.
inline constexpr int32_t POLYPAGE_OUTLINE = 550;
inline constexpr int32_t POLYPAGE_FILL = 551;
inline constexpr int32_t POLYPAGE_SIZE = 552;
inline constexpr int32_t POLYPAGE_SIDES = 553;
inline constexpr int32_t POLYPAGE_REGULAR_KIND = 554;
inline constexpr int32_t POLYPAGE_WIDTH = 558;
inline constexpr int32_t POLYPAGE_HEIGHT = 559;
inline constexpr int32_t POLYPAGE_STAR_SIZE1 = 570;
inline constexpr int32_t POLYPAGE_STAR_SIZE2 = 571;
inline constexpr int32_t POLYPAGE_STAR_POINTS = 572;
inline constexpr EntEditPointListIds POLYPAGE_POINTS{562, 563, 564, 565, 566, 567, 568, 569};
// The kind of polygons of different subtypes.
inline constexpr uint8_t POLYPAGE_MIXED_KIND = 255;

// Status-line texts of refused values.
inline constexpr uint32_t POLYPAGE_TEXT_SIZE = 6605;
inline constexpr uint32_t POLYPAGE_TEXT_SIDES = 6606;
inline constexpr uint32_t POLYPAGE_TEXT_STAR_POINTS = 6607;

class kelPolygonEditPage : public kelEntEditCtlPage {
  public:
    kelPolygonEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelPolygonEditPage() override;
    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool Accept(EntData* object) override;
    void Apply() override;

    uint8_t Kind() const { return kind_; }
    EntEditPointList& Points() { return points_; }

    // A value shown for all polygons, with whether they differ (while
    // gathering) or it was left unchanged (in Apply).
    struct Value {
        double value = 0.0;
        int16_t varies = 0;
    };

  private:
    bool TakesEntity(EntData* entity) const;
    bool OneFreePolygon() const;

    uint8_t kind_ = 0;
    Value outline_, fill_;
    Value size_, sides_;
    Value star1_, star2_, starPoints_;
    Value width_, height_;
    kelDropDownControl* outlineList_ = nullptr;
    kelDropDownControl* fillList_ = nullptr;
    kelDropDownControl* kindList_ = nullptr;
    EntEditPointList points_;
};

kelEntEditCtlPage* entedit_MakePolygonPage(kelEntEditDlgC* dialog, int16_t general);
