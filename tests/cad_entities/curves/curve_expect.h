// The point comparison of the curve tests: the geometry suites' one, with the
// curve tests' default tolerance.
#pragma once

#include "modeling/math/pt3d.h"
#include "tests/math/expect_point.h"

namespace torvex::test {

inline void ExpectNearPt(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    ExpectPt(a, b, tolerance);
}

}  // namespace torvex::test
