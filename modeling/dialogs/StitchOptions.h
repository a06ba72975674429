// The "Stitching Options" dialog (kelStitchOptsDlgC): the two tolerances of a
// stitch and its three switches (simplify the result, make it tolerant, keep
// only closed solids).
//
// The dialog edits copies: the opener sets the values, runs it and after OK
// reads them back. Both tolerances are held to 0 to 5, when they are set and
// when they are read back from the fields.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// The range of both tolerances.
inline constexpr double STITCHOPTS_TOLERANCE_MAX = 5.0;

// Control ids.
inline constexpr int32_t STITCHOPTS_TOLERANCE_LABEL = 101;
inline constexpr int32_t STITCHOPTS_TOLERANCE = 102;
inline constexpr int32_t STITCHOPTS_SECOND_LABEL = 103;
inline constexpr int32_t STITCHOPTS_SECOND = 104;
inline constexpr int32_t STITCHOPTS_OPTION_A = 105;
inline constexpr int32_t STITCHOPTS_OPTION_B = 106;
inline constexpr int32_t STITCHOPTS_OPTION_C = 107;

class kelStitchOptsDlgC : public kelDialog {
  public:
    // The dialog flags (the stitch tool passes DLG_MODAL) and the help value.
    kelStitchOptsDlgC(int32_t helpValue, uint32_t flags);
    ~kelStitchOptsDlgC() override;

    void SetTolerance(double value);
    void SetSecondTolerance(double value);
    void SetOptions(int16_t a, int16_t b, int16_t c);
    double GetTolerance() const { return tolerance_; }
    double GetSecondTolerance() const { return secondTolerance_; }
    int16_t GetOptionA() const { return options_[0]; }
    int16_t GetOptionB() const { return options_[1]; }
    int16_t GetOptionC() const { return options_[2]; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    double tolerance_ = 0.1;
    double secondTolerance_ = 0.1;
    // Bound to the three check boxes.
    int16_t options_[3] = {0, 1, 1};
};

// A tolerance held to 0 to STITCHOPTS_TOLERANCE_MAX.
double stitchopts_Clamp(double value);
