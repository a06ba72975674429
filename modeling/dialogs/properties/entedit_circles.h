// The circle, arc and ellipse pages of the Edit Object window: one family
// that differs only in which curves each takes, which values it shows and
// which setters it calls.
//
// kelCircleEditPage edits the diameter and centre of full circles (kinds 1,
// 2, 3 and 7), kelArcEditPage the diameter, start and end angle and end
// points of arcs (kinds 4, 5, 6, 8, 9 and 10), kelEllipseEditPage the two
// diameters, the angles and the centre of ellipses. Each takes a selection
// only when every object offered is of its kind (so circles and arcs
// together show neither page) and none is geometry of a drawing view; shows
// one value per field, blank where the objects differ; and writes only what
// the user typed, through the curve's own setters in a fixed order (arc:
// radius, angles, points), to every object, recording each first. A
// diameter of 0 or below is refused with a message and the curve keeps its size.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"

class kelEntEditDlgC;

// Field ids.
inline constexpr int32_t CIRCLEPAGE_DIAMETER = 350;
inline constexpr int32_t CIRCLEPAGE_CENTER_X = 351;
inline constexpr int32_t ARCPAGE_DIAMETER = 400;
inline constexpr int32_t ARCPAGE_START_ANGLE = 401;
inline constexpr int32_t ARCPAGE_END_ANGLE = 405;
inline constexpr int32_t ARCPAGE_START_X = 402;
inline constexpr int32_t ARCPAGE_END_X = 406;
inline constexpr int32_t ELLIPSEPAGE_X_DIAMETER = 450;
inline constexpr int32_t ELLIPSEPAGE_Y_DIAMETER = 451;
inline constexpr int32_t ELLIPSEPAGE_START_ANGLE = 452;
inline constexpr int32_t ELLIPSEPAGE_END_ANGLE = 453;
inline constexpr int32_t ELLIPSEPAGE_CENTER_X = 454;

// One value the page shows for all its objects: the first object's, with
// whether a later one differs.
struct CurvePageValue {
    double value = 0.0;
    int16_t varies = 0;
};

class kelCircleEditPage : public kelEntEditCtlPage {
  public:
    kelCircleEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelCircleEditPage() override;
    void Manage() override;
    void Reset() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    bool TakesEntity(EntData* entity) const;

    CurvePageValue diameter_;
    MixedValue center_;
};

class kelArcEditPage : public kelEntEditCtlPage {
  public:
    kelArcEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelArcEditPage() override;
    void Manage() override;
    void Reset() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    bool TakesEntity(EntData* entity) const;

    CurvePageValue diameter_;
    CurvePageValue startAngle_;
    CurvePageValue endAngle_;
    MixedValue start_;
    MixedValue end_;
};

class kelEllipseEditPage : public kelEntEditCtlPage {
  public:
    kelEllipseEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelEllipseEditPage() override;
    void Manage() override;
    void Reset() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    bool TakesEntity(EntData* entity) const;

    CurvePageValue xDiameter_;
    CurvePageValue yDiameter_;
    CurvePageValue startAngle_;
    CurvePageValue endAngle_;
    MixedValue center_;
};

kelEntEditCtlPage* entedit_MakeCirclePage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeArcPage(kelEntEditDlgC* dialog, int16_t general);
kelEntEditCtlPage* entedit_MakeEllipsePage(kelEntEditDlgC* dialog, int16_t general);
