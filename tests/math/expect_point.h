// Expectations on points shared by the geometry suites: every coordinate of a
// point within a tolerance of the wanted one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "modeling/math/pt3d.h"

namespace torvex::test {

// `what` names the case in the failure message.
inline void ExpectPt(const Pt3D& p, const Pt3D& want, const std::string& what, double tol = 1e-12) {
    EXPECT_NEAR(p.x, want.x, tol) << what;
    EXPECT_NEAR(p.y, want.y, tol) << what;
    EXPECT_NEAR(p.z, want.z, tol) << what;
}

inline void ExpectPt(const Pt3D& p, const Pt3D& want, double tol = 1e-12) {
    ExpectPt(p, want, std::string(), tol);
}

}  // namespace torvex::test
