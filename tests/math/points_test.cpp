// Pt3D and DPt3D: normalise and set-length thresholds, tolerant equality,
// nearest point (no points: a failure, not a read past the array), projection,
// and the null-pointer reports of the pointer constructors.
#include <gtest/gtest.h>

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"
#include "tests/support/log_capture.h"

namespace {

// Drives the double and float point types through the inputs where their behaviour changes: both
// sides of a length or equality threshold, ties, empty arrays, aliased outputs and null sources.
// ExpectPt allows a few units in the last place and no absolute slack, so an expected 0 admits
// next to nothing else. Outputs often start from marker values such as (7, 7, 7), which show
// whether a call wrote them. The null-pointer test counts log lines, so the order of its calls
// matters.
void ExpectPt(const Pt3D& p, double x, double y, double z, const char* what) {
    EXPECT_DOUBLE_EQ(p.x, x) << what;
    EXPECT_DOUBLE_EQ(p.y, y) << what;
    EXPECT_DOUBLE_EQ(p.z, z) << what;
}

// The three length operations treat a short vector differently, so each has its own result: for
// 1e-8 Normalize zeroes it, SetLength gives unit +Z instead of length 5, and Pt3D_WithLength
// returns the input.
struct LengthCase {
    const char* name;
    Pt3D in;
    bool normalizes;
    Pt3D normalized;    // Normalize's result
    Pt3D setLength5;    // SetLength(5) of the input
    Pt3D withLengthM2;  // Pt3D_WithLength(-2) of the input
};

TEST(Pt3DLength, NormaliseAndSetLengthThresholds) {
    // 1e-8 squares to 1e-16, under the limit; 2e-7 squares to 4e-14, over it. For (3, 4, 0) the
    // factor is -2 / 5 = -0.4, hence (-1.2, -1.6, 0).
    const LengthCase cases[] = {
        // A squared length below 1e-14 fails: zeroed, and SetLength gives +Z.
        {"1e-8", Pt3D(1e-8, 0, 0), false, Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1e-8, 0, 0)},
        {"2e-7", Pt3D(2e-7, 0, 0), true, Pt3D(1, 0, 0), Pt3D(5, 0, 0), Pt3D(-2, 0, 0)},
        {"zero", Pt3D(0, 0, 0), false, Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0)},
        {"3-4-0", Pt3D(3, 4, 0), true, Pt3D(0.6, 0.8, 0), Pt3D(3, 4, 0), Pt3D(-1.2, -1.6, 0)},
    };
    for (const auto& c : cases) {
        Pt3D n = c.in;
        EXPECT_EQ(n.Normalize(), c.normalizes) << c.name;
        ExpectPt(n, c.normalized.x, c.normalized.y, c.normalized.z, c.name);

        Pt3D s = c.in;
        Pt3D out;
        s.SetLength(&out, 5.0);
        ExpectPt(out, c.setLength5.x, c.setLength5.y, c.setLength5.z, c.name);
        ExpectPt(s, c.setLength5.x, c.setLength5.y, c.setLength5.z, c.name);

        Pt3D w;
        Pt3D_WithLength(&w, c.in, -2.0);
        ExpectPt(w, c.withLengthM2.x, c.withLengthM2.y, c.withLengthM2.z, c.name);
    }
    EXPECT_EQ(Pt3D(1e-8, 0, 0).Length(), 0.0);
    EXPECT_DOUBLE_EQ(Pt3D(3, 4, 0).Length(), 5.0);
}

TEST(DPt3DLength, NormaliseAndSetLengthThresholds) {
    DPt3D tiny(1e-8f, 0, 0);
    EXPECT_EQ(tiny.Length(), 0.0f);
    EXPECT_FALSE(tiny.Normalize());
    EXPECT_EQ(tiny.x, 0.0f);

    DPt3D zero(0, 0, 0);
    DPt3D out(9, 9, 9);
    // Asking for 7 still yields length 1: a zero vector has no direction to scale.
    zero.SetLength(&out, 7.0f);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 1.0f);

    DPt3D v(0, 3, 4);
    DPt3D_WithLength(&out, v, 10.0f);
    EXPECT_FLOAT_EQ(out.y, 6.0f);
    EXPECT_FLOAT_EQ(out.z, 8.0f);
    EXPECT_TRUE(v.Normalize());
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(Pt3DCompare, AbsoluteTolerances) {
    // The limit itself counts as different: 1e-6 apart is unequal, 9e-7 is equal. The mixed float
    // and double comparisons below are looser: 9e-5 apart passes and 2e-4 does not.
    EXPECT_FALSE(Pt3D(0, 0, 0) == Pt3D(1e-6, 0, 0));
    EXPECT_TRUE(Pt3D(0, 0, 0) == Pt3D(9e-7, 0, 0));
    EXPECT_TRUE(Pt3D(0, 0, 0) != Pt3D(0, 0, -1e-6));
    EXPECT_TRUE(Pt3D_EqualsFloat(Pt3D(1.00005, 2.00005, 3.00005), DPt3D(1, 2, 3)));
    EXPECT_TRUE(DPt3D_EqualsPt3D(DPt3D(1, 2, 3), Pt3D(1.00009, 2, 3)));
    EXPECT_FALSE(DPt3D_EqualsPt3D(DPt3D(1, 2, 3), Pt3D(1.0002, 2, 3)));
    EXPECT_TRUE(DPt3D_DiffersPt3D(DPt3D(1, 2, 3), Pt3D(1.0002, 2, 3)));
}

TEST(Pt3DNearestOf, FirstOfEqualsAndEmptyFails) {
    // Entries 1 and 2 are both at distance 1; keeping the lower index means a later point has to
    // be strictly nearer to replace it.
    const Pt3D pts[] = {Pt3D(5, 0, 0), Pt3D(-1, 0, 0), Pt3D(1, 0, 0)};
    Pt3D out(7, 7, 7);
    ASSERT_TRUE(Pt3D_NearestOf(Pt3D(0, 0, 0), pts, 3, &out));
    ExpectPt(out, -1, 0, 0, "lower index of two equally near");

    // No points: the call fails and leaves the output alone.
    out.Set(7, 7, 7);
    EXPECT_FALSE(Pt3D_NearestOf(Pt3D(0, 0, 0), pts, 0, &out));
    EXPECT_FALSE(Pt3D_NearestOf(Pt3D(0, 0, 0), nullptr, 3, &out));
    EXPECT_FALSE(Pt3D_NearestOf(Pt3D(0, 0, 0), pts, -1, &out));
    ExpectPt(out, 7, 7, 7, "untouched");

    // Beyond the search start (1e12) the first point is the answer.
    const Pt3D far[] = {Pt3D(2e12, 0, 0), Pt3D(3e12, 0, 0)};
    ASSERT_TRUE(Pt3D_NearestOf(Pt3D(0, 0, 0), far, 2, &out));
    ExpectPt(out, 2e12, 0, 0, "far");
}

TEST(Pt3DOps, ProjectionCrossAndCombinations) {
    Pt3D out(1, 1, 1);
    EXPECT_EQ(Pt3D_ProjectOnDirection(Pt3D(3, 4, 5), Pt3D(0, 0, 0), &out), 0.0);
    ExpectPt(out, 0, 0, 0, "zero direction");
    // Returns the multiple of the direction, not a distance: 8 / 4 = 2, and 2 * (0, 2, 0) is the
    // foot (0, 4, 0).
    EXPECT_DOUBLE_EQ(Pt3D_ProjectOnDirection(Pt3D(3, 4, 5), Pt3D(0, 2, 0), &out), 2.0);
    ExpectPt(out, 0, 4, 0, "onto y");

    Pt3D_CrossOf(&out, 1, 0, 0, 0, 1, 0);
    ExpectPt(out, 0, 0, 1, "x cross y");
    ExpectPt(Pt3D(0, 1, 0) ^ Pt3D(0, 0, 1), 1, 0, 0, "y cross z");
    Pt3D inPlace(0, 0, 1);
    Pt3D_Cross(&inPlace, Pt3D(1, 0, 0));
    ExpectPt(inPlace, 0, 1, 0, "z cross x in place");
    // (10 - 4) * 1 = 6: the first point less the third, dotted with the second.
    EXPECT_DOUBLE_EQ(Pt3D_Dot(Pt3D(1, 2, 10), Pt3D(0, 0, 1), Pt3D(0, 0, 4)), 6.0);

    Pt3D_Combine(2, Pt3D(1, 0, 0), 3, Pt3D(0, 1, 0), &out);
    ExpectPt(out, 2, 3, 0, "combine");
    Pt3D_ScaledProduct(2, Pt3D(1, 2, 3), Pt3D(4, 5, 6), &out);
    ExpectPt(out, 8, 20, 36, "scaled product");
    Pt3D a(0, 0, 0);
    Pt3D_Sub(&a, Pt3D(5, 5, 5), a);  // output aliasing an input
    ExpectPt(a, 5, 5, 5, "sub aliasing");
    Pt3D_PointAt(&out, 0.25, Pt3D(0, 0, 0), Pt3D(4, 8, 0));
    ExpectPt(out, 1, 2, 0, "point at");
    double d = 0.0;
    EXPECT_DOUBLE_EQ(Pt3D_DistanceSquared(Pt3D(1, 1, 1), Pt3D(2, 3, 4), &d), 14.0);
    // 5e-8 squares to 2.5e-15, under 1e-14, so the distance is exactly 0.
    EXPECT_EQ(Pt3D_Distance(Pt3D(0, 0, 0), Pt3D(5e-8, 0, 0)), 0.0);
}

TEST(Pt3DNullPointer, ReportedOnceAndZeroOrUnchanged) {
    torvex::test::ErrorCapture errors;
    // A typed null picks the constructor; a bare nullptr would fit both pointer overloads of Pt3D.
    const Pt3D* none = nullptr;
    Pt3D p(none);
    ExpectPt(p, 0, 0, 0, "from null Pt3D");
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find(":Error:"), std::string::npos);
    EXPECT_NE(errors.lines()[0].find("pt3d\\line "), std::string::npos) << errors.lines()[0];
    EXPECT_NE(errors.lines()[0].find(":\tp"), std::string::npos) << errors.lines()[0];

    Pt3D q(1, 2, 3);
    q.Assign(nullptr);
    ExpectPt(q, 1, 2, 3, "assign null leaves it");
    const DPt3D* noFloat = nullptr;
    Pt3D r(noFloat);
    DPt3D f(nullptr);
    EXPECT_EQ(f.x, 0.0f);
    // One line each for p, Assign, r and f. f comes last, which is why entry 3 must name dpt3d.
    EXPECT_EQ(errors.lines().size(), 4u);
    EXPECT_NE(errors.lines()[3].find("dpt3d\\line "), std::string::npos) << errors.lines()[3];

    const DPt3D src(1.5f, 2.5f, -3.0f);
    Pt3D widened(&src);
    ExpectPt(widened, 1.5, 2.5, -3.0, "widened");
}

TEST(DPt3DGeometry, SegmentProjectionAndCollinearity) {
    const DPt3D a(0, 0, 0), b(10, 0, 0);
    DPt3D foot(9, 9, 9);
    // The raw parameter is about 1.000005; it snaps to exactly 1 and the foot to b. A segment of
    // zero length, tried next, gives 0 instead of a division by zero.
    EXPECT_EQ(DPt3D_ProjectOnSegment(DPt3D(10.00005f, 0.00005f, 0), a, b, &foot), 1.0f);
    EXPECT_EQ(foot.x, 10.0f);
    EXPECT_EQ(foot.y, 0.0f);
    EXPECT_EQ(DPt3D_ProjectOnSegment(DPt3D(3, 3, 0), a, a, &foot), 0.0f);
    EXPECT_EQ(foot.x, 0.0f);
    EXPECT_FLOAT_EQ(DPt3D_ProjectOnSegment(DPt3D(15, 2, 0), a, b, &foot), 1.5f);  // not clamped

    EXPECT_TRUE(DPt3D_Collinear(DPt3D(1, 1, 1), DPt3D(1, 1, 1), DPt3D(50, -3, 7)));
    EXPECT_TRUE(DPt3D_Collinear(DPt3D(0, 0, 0), DPt3D(1, 1, 0), DPt3D(2, 2, 0)));
    EXPECT_FALSE(DPt3D_Collinear(DPt3D(0, 0, 0), DPt3D(1, 1.01f, 0), DPt3D(2, 2, 0)));

    DPt3D_TriangleNormal(&foot, DPt3D(0, 0, 0), DPt3D(2, 0, 0), DPt3D(0, 3, 0));
    EXPECT_EQ(foot.z, 1.0f);
    // Three equal points have no normal; z drops from 1 to 0 rather than becoming NaN.
    DPt3D_TriangleNormal(&foot, DPt3D(1, 1, 1), DPt3D(1, 1, 1), DPt3D(1, 1, 1));
    EXPECT_EQ(foot.z, 0.0f);
}

}  // namespace
