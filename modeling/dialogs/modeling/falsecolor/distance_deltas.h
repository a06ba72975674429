// The distance and deltas dialog (kelDistanceDeltasDlgC): a distance in one
// group and its differences along X, Y and Z in another, both titled with
// the document's length unit. With a nonzero help value it shows the values
// it was given (DistanceDeltas_Show); with help value 0 its four fields form
// a length input set that starts empty and takes picked points.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/ui/dialog/dialog.h"

class kelInputSetLength;

inline constexpr int32_t DISTDELTAS_LENGTH_GROUP = 101;
inline constexpr int32_t DISTDELTAS_LENGTH = 102;
inline constexpr int32_t DISTDELTAS_DELTA_GROUP = 103;
inline constexpr int32_t DISTDELTAS_DX = 105;
inline constexpr int32_t DISTDELTAS_DY = 107;
inline constexpr int32_t DISTDELTAS_DZ = 109;

class kelDistanceDeltasDlgC : public kelDialog {
  public:
    // A null title takes the dialog's own.
    kelDistanceDeltasDlgC(const char* title, int32_t helpValue, uint32_t flags);
    ~kelDistanceDeltasDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // The distance and the X, Y and Z differences, in the document unit.
    void SetValues(const double values[4]);
    kelInputSetLength* InputSet() const { return inputSet_.get(); }

  private:
    double values_[4] = {0, 0, 0, 0};
    std::unique_ptr<kelInputSetLength> inputSet_;
};

// Shows the four values (distance, dx, dy, dz) in a modal dialog: the
// dialog's result. Nothing, and 0, without values.
int16_t DistanceDeltas_Show(const double* values);
