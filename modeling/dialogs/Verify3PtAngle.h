// The three-point angle window (kelVerify3PtAngleDlgC): while it is open the
// user picks three points in a drawing window, again and again, and the
// window shows the angle they make and its complement to 360 degrees.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/ui/dialog/dialog.h"

class kelInputSetAngle3Pt;

// Control ids.
inline constexpr int32_t VERIFYANGLE_GROUP = 101;
inline constexpr int32_t VERIFYANGLE_OUTER = 103;  // 360 degrees minus the angle
inline constexpr int32_t VERIFYANGLE_ANGLE = 105;

class kelVerify3PtAngleDlgC : public kelDialog {
  public:
    // Every opener passes help value 0 and DLG_MODAL.
    kelVerify3PtAngleDlgC(int32_t helpValue, uint32_t flags);
    ~kelVerify3PtAngleDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    std::unique_ptr<kelInputSetAngle3Pt> angleSet_;
};
