// The model's range: the one bound on coordinates, radii and lengths that the
// kernel's calls, its block reader and writer and the program's record readers
// share, so that nothing the records hold can reach the kernel beyond what the
// kernel would take or keep in its blocks.
//
// OpenCASCADE takes 2e100 as infinite, and its algorithms on numbers far beyond
// a drawing's run for minutes (a sweep of a circle at -2.7e154); no body of a
// drawing comes near the range. Header only, with no OpenCASCADE type, so that
// any module may include it.
#pragma once

#include <cmath>
#include <limits>

#include "platform/kernel/bodies/core.h"

namespace tvk {

inline constexpr double kModelRange = 1e15;

// A finite number of at most the model's range in magnitude (a NaN is not).
inline bool inModelRange(double v) {
    return std::fabs(v) <= kModelRange;
}
inline bool inModelRange(const Point3& p) {
    return inModelRange(p.x) && inModelRange(p.y) && inModelRange(p.z);
}

// A number the kernel keeps in its blocks: within the model's range and zero or
// normal. A subnormal number turns into 0 or infinity in the first division and
// sends OpenCASCADE's walk round a wire into an endless loop.
inline bool kernelNumber(double v) {
    const double a = std::fabs(v);
    return a <= kModelRange && (a == 0.0 || a >= std::numeric_limits<double>::min());
}

}  // namespace tvk
