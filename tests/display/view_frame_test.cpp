// Standard view frames: the frame construction with its degenerate up
// vectors, the axes and eye of every standard code in both conventions.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/display/view/view.h"
#include "modeling/display/view/view_frame.h"
#include "tests/support/log_capture.h"

namespace {

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(ViewFrame, LookAtReplacesAnUpAlongTheDirection) {
    struct Case {
        Pt3D target, up, x, y;
    } cases[] = {
        // up along the direction: world X serves as up
        {Pt3D(0, 0, -1), Pt3D(0, 0, -1), Pt3D(0, -1, 0), Pt3D(1, 0, 0)},
        // up against the direction is replaced as well (no singular frame)
        {Pt3D(0, 0, -1), Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D(1, 0, 0)},
        // looking along X: world Y serves as up
        {Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 1, 0)},
        {Pt3D(-1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, -1), Pt3D(0, 1, 0)},
        // an up slanted towards the direction is made orthogonal
        {Pt3D(0, 0, -5), Pt3D(0, 1, -1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
    };
    for (const Case& c : cases) {
        ViewFrame f;
        f.LookAt(c.target, c.up);
        ExpectNear(f.XAxis(), c.x, 1e-12, "X");
        ExpectNear(f.YAxis(), c.y, 1e-12, "Y");
        // right-handed: X x Y = Z
        const Pt3D x = f.XAxis(), y = f.YAxis(), z = f.ZAxis();
        ExpectNear(Pt3D(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x), z, 1e-12, "Z");
    }
    ViewFrame same;
    same.LookAt(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(same.distance, 0.0f);
    ExpectNear(same.ZAxis(), Pt3D(0, 0, 0), 0, "a target at the position has no direction");
}

TEST(ViewFrame, StandardCodesGiveTheirCameras) {
    const double s2 = std::sqrt(0.5), s3 = std::sqrt(1.0 / 3.0), s6 = std::sqrt(1.0 / 6.0);
    struct Case {
        int code;
        Pt3D x, y, z;
        double distance;
    } cases[] = {
        {1, Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 500},
        {2, Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0), 500},
        {3, Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), 500},
        {4, Pt3D(0, -1, 0), Pt3D(0, 0, 1), Pt3D(-1, 0, 0), 500},
        {5, Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 1, 0), 500},
        {6, Pt3D(-1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, -1), 500},
        {7, Pt3D(s2, s2, 0), Pt3D(-s6, s6, 2 * s6), Pt3D(s3, -s3, s3), 866.0254},
        {8, Pt3D(0.556829, 0.830627, 0), Pt3D(-0.325127, 0.217957, 0.92021),
         Pt3D(0.764351, -0.5124, 0.391424), 499.99973},
        {31, Pt3D(s2, s2, 0), Pt3D(-s6, s6, 2 * s6), Pt3D(s3, -s3, s3), 866.0254},
        {39, Pt3D(0.556829, 0.830627, 0), Pt3D(-0.325127, 0.217957, 0.92021),
         Pt3D(0.764351, -0.5124, 0.391424), 499.99973},
        {30, Pt3D(-s2, s2, 0), Pt3D(-s6, -s6, 2 * s6), Pt3D(s3, s3, s3), 866.0254},
        {37, Pt3D(s2, -s2, 0), Pt3D(-s6, -s6, 2 * s6), Pt3D(-s3, -s3, -s3), 866.0254},
    };
    for (const Case& c : cases) {
        ViewClass v;
        ASSERT_TRUE(v.SetStandardView(c.code, 0)) << c.code;
        const ViewData& d = v.Data();
        const double tol = c.code == 8 || c.code == 39 ? 2e-6 : 1e-6;
        ExpectNear(d.normal, -c.z, tol, "normal");
        ExpectNear(d.up, c.y, tol, "up");
        ExpectNear(d.eye, c.z * c.distance, 1e-3, "eye");
        EXPECT_EQ(d.reference.x, 0);
        // The matrix carries a point to its coordinates along X, Y, Z; the inverse back.
        Pt3D p(1, 2, 3);
        Matrix3D_TransformPoint(&p, p, d.matrix);
        EXPECT_NEAR(p.x, c.x.x + 2 * c.x.y + 3 * c.x.z, tol * 6) << c.code;
        EXPECT_NEAR(p.z, c.z.x + 2 * c.z.y + 3 * c.z.z, tol * 6) << c.code;
        Matrix3D_TransformPoint(&p, p, d.inverse);
        ExpectNear(p, Pt3D(1, 2, 3), 1e-9, "inverse");
    }
    ViewClass top;
    top.SetStandardView(3, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(top.Data().matrix.m[r][c], r == c ? 1.0 : 0.0);
}

TEST(ViewFrame, CornerCodesLookFromTheirCorners) {
    const double e = 866.0254 / std::sqrt(3.0);
    struct Case {
        int code;
        Pt3D eye;
    } cases[] = {
        {30, Pt3D(e, e, e)},  {31, Pt3D(e, -e, e)},  {32, Pt3D(e, e, -e)},  {33, Pt3D(e, -e, -e)},
        {34, Pt3D(-e, e, e)}, {35, Pt3D(-e, -e, e)}, {36, Pt3D(-e, e, -e)}, {37, Pt3D(-e, -e, -e)},
    };
    for (const Case& c : cases) {
        ViewClass v;
        ASSERT_TRUE(v.SetStandardView(c.code, 0));
        ExpectNear(v.Data().eye, c.eye, 1e-3, "corner eye");
        // The up stays in the vertical plane through the line of sight.
        EXPECT_GT(v.Data().up.z, 0.8) << c.code;
    }
}

TEST(ViewFrame, AerospaceTableAndUnknownCodes) {
    // Aerospace: front (code 2) looks from -x; the corners have x negated.
    struct Case {
        int code;
        Pt3D eye;
    } cases[] = {
        {2, Pt3D(-500, 0, 0)},      {5, Pt3D(500, 0, 0)},        {4, Pt3D(0, -500, 0)},
        {1, Pt3D(0, 500, 0)},       {3, Pt3D(0, 0, 500)},        {7, Pt3D(-500, -500, 500)},
        {30, Pt3D(-500, 500, 500)}, {37, Pt3D(500, -500, -500)}, {8, Pt3D(382.1755, -256.2, 195.712)},
    };
    for (const Case& c : cases) {
        ViewClass v;
        ASSERT_TRUE(v.SetStandardView(c.code, 1));
        ExpectNear(v.Data().eye, c.eye, 1e-3, "aerospace eye");
    }
    for (int code : {0, 9, 29, 38, 40, -1}) {
        torvex::test::LogCapture log;
        ViewClass v;
        const ViewData before = v.Data();
        EXPECT_FALSE(v.SetStandardView(code, 0));
        EXPECT_TRUE(log.Contains("Not implemented!")) << code;
        EXPECT_EQ(v.Data().eye.x, before.eye.x);
        EXPECT_EQ(v.Data().matrix.m[0][0], 1.0);
    }
}

}  // namespace
