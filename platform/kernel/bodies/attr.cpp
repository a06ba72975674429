// Conversions between kernel colours and the program's three-byte colours.
#include "platform/kernel/bodies/attr.h"

#include <algorithm>

namespace tvk {
namespace {

uint8_t toByte(double component) {
    // Truncation towards zero, as the program has always read kernel colours; NaN and
    // out-of-range values are clamped rather than left to undefined conversion.
    double v = component * 255.0;
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<uint8_t>(v);
}

}  // namespace

Rgb8 toRgb8(const Color& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b)};
}

Color fromRgb8(const Rgb8& c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}

}  // namespace tvk
