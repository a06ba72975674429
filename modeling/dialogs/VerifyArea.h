// The "Verify Area" dialog (kelVerifyAreaDlgC): one area shown in three
// units, each value beside its unit's text, under a caption that says what
// was measured. VerifyArea_Run builds, runs and destroys it.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t VERIFYAREA_GROUP = 101;
inline constexpr int32_t VERIFYAREA_VALUE1 = 102;  // 102..104 the values
inline constexpr int32_t VERIFYAREA_UNIT1 = 105;   // 105..107 their units

class kelVerifyAreaDlgC : public kelDialog {
  public:
    // The caption and the three unit texts (borrowed; null shows "* unknown *"
    // and "???"), the three values (copied).
    kelVerifyAreaDlgC(const char* caption, const char* const units[3], const double values[3],
                      int32_t helpValue, uint32_t flags);
    ~kelVerifyAreaDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    const char* caption_;
    const char* units_[3];
    double values_[3];
};

// Shows the three values with their unit texts under the caption: the
// dialog's result (1 OK; 0 when a control is missing). Nothing, and 0,
// without values.
int16_t VerifyArea_Run(const char* caption, const char* unit1, const char* unit2, const char* unit3,
                       const double* values);
