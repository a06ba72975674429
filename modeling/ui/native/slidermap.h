// The position and value mapping of a slider: integer thumb positions mapped
// linearly onto a range of double values, with the clamping rule. Pure: the
// slider control keeps one, and the dialog procedure uses it to clamp a
// scroll bar's steps and to report the value at a position.
#pragma once

#include <cstdint>

class kelSliderRange {
  public:
    uint16_t minPos = 0;
    uint16_t maxPos = 10000;  // always above minPos
    double minValue = 0.0;
    double maxValue = 1.0;  // always above minValue
    bool clamping = true;   // out-of-range positions and values go to the nearer end

    // The ends map exactly onto the ends of the value range; positions in
    // between linearly.
    double PosToValue(uint16_t position) const;
    // minPos + the truncated (not rounded) share of the position span.
    uint16_t ValueToPos(double value) const;
    // Pulls an outside position to the nearer end when clamping; outside (when
    // given) tells whether it was outside. True when the position may be used.
    bool ClampPos(uint16_t* position, bool* outside) const;
    // The same for values; a value that does not compare (NaN) is outside and
    // becomes the minimum value.
    bool ClampValue(double* value, bool* outside) const;
    // A size in value units as positions: truncate(count x size / value span),
    // count being the number of positions (maxPos - minPos + 1); and back.
    uint32_t SizeToPositions(double size) const;
    double PositionsToSize(uint32_t positions) const;
};
