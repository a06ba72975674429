// The conic page of the Edit Object window: the shape value rho and each
// coordinate of the conic's def points 0 and 1, for one conic or several.
//
// Each coordinate is a value of its own: typing only a new Y moves that Y on
// every conic and keeps their X and Z. A typed rho goes through the conic's
// own checked setter, which brings it into 0.501 to 0.999. Geometry of a
// drawing view is never taken.
#pragma once

#include <cstdint>

#include "modeling/dialogs/properties/entedit_page.h"

class kelEntEditDlgC;

// Field ids: rho, then X, Y and Z of def point 0 and of def point 1.
inline constexpr int32_t CONICPAGE_RHO = 2100;
inline constexpr int32_t CONICPAGE_P0_X = 2101;
inline constexpr int32_t CONICPAGE_P1_X = 2104;

class kelConicEditPage : public kelEntEditCtlPage {
  public:
    kelConicEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelConicEditPage() override;
    void Manage() override;
    void Reset() override;
    bool Accept(EntData* object) override;
    void Apply() override;

  private:
    bool TakesEntity(EntData* entity) const;

    int16_t rhoVaries_ = 0;
    double rho_ = 0.0;
    MixedValue p0_;
    MixedValue p1_;
};

kelEntEditCtlPage* entedit_MakeConicPage(kelEntEditDlgC* dialog, int16_t general);
