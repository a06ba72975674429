// The slider's position and value mapping (see slidermap.h).
#include "modeling/ui/native/slidermap.h"

#include <cmath>
#include <cstdint>

// Converts between 16-bit thumb positions and double values along a straight line, and pulls
// outside input into range. The conversions do not clamp, so input that may lie outside goes
// through ClampPos or ClampValue first. The divisions rely on both spans being above zero.
double kelSliderRange::PosToValue(uint16_t position) const {
    if (position == minPos)
        return minValue;
    if (position == maxPos)
        return maxValue;
    return minValue + (maxValue - minValue) * (static_cast<double>(position) - minPos) /
                          (static_cast<double>(maxPos) - minPos);
}

uint16_t kelSliderRange::ValueToPos(double value) const {
    // With positions 0 to 100 and values 0 to 1, 0.299 gives 29.9 and so position 29.
    double share =
        std::trunc((value - minValue) * (static_cast<double>(maxPos) - minPos) / (maxValue - minValue));
    // NaN and infinite shares end at minPos, as they have no integer to be cast to.
    if (!std::isfinite(share))
        return minPos;
    return static_cast<uint16_t>(static_cast<int64_t>(minPos + share));
}

bool kelSliderRange::ClampPos(uint16_t* position, bool* outside) const {
    if (!position)
        return false;
    bool inside = minPos <= *position && *position <= maxPos;
    if (!inside && clamping)
        *position = *position < minPos ? minPos : maxPos;
    if (outside)
        *outside = !inside;
    return inside || clamping;
}

bool kelSliderRange::ClampValue(double* value, bool* outside) const {
    if (!value)
        return false;
    bool inside = minValue <= *value && *value <= maxValue;
    if (!inside && clamping)
        *value = *value > maxValue ? maxValue : minValue;
    if (outside)
        *outside = !inside;
    return inside || clamping;
}

uint32_t kelSliderRange::SizeToPositions(double size) const {
    double count = static_cast<double>(maxPos) - minPos + 1.0;
    // Both end positions count, unlike in ValueToPos: with the default range a size of 0.1 is
    // 10001 x 0.1 = 1000.1, so 1000 positions. PositionsToSize turns these into slightly less than
    // 0.1, the truncated part being lost.
    double positions = std::trunc(count * (size / (maxValue - minValue)));
    return positions <= 0.0 ? 0u : positions >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(positions);
}

double kelSliderRange::PositionsToSize(uint32_t positions) const {
    return (maxValue - minValue) * positions / (static_cast<double>(maxPos) - minPos + 1.0);
}
