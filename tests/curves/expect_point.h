// The point comparison of the curve tests: every coordinate within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "modeling/math/pt3d.h"

namespace torvex::test {

inline void ExpectNearPt(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace torvex::test
