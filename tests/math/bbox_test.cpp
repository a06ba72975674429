// Bounding boxes (plain, in view coordinates, packed runs cut at the array's
// end) and point sequences: duplicates, simplification, chaining, and the
// nearest point of a polyline beyond its ends.
#include "modeling/math/bbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/geom_entity.h"
#include "modeling/math/ptseq.h"
#include "tests/math/expect_point.h"

namespace {

using torvex::test::ExpectPt;

// A view that doubles x; records the pieces drawn.
class RecordingContext : public GeomContext {
  public:
    void WorldToViewPoints(Pt3D* points, int count) const override {
        for (int i = 0; i < count; ++i)
            points[i].x *= 2.0;
    }
    void draw_PolyLine3D(const Pt3D* points, int count, int flag) override {
        EXPECT_EQ(count, 2);
        EXPECT_EQ(flag, 2);
        drawn.push_back(points[0]);
        drawn.push_back(points[1]);
    }
    std::vector<Pt3D> drawn;
};

class BoxContext : public ::testing::Test {
  protected:
    void SetUp() override { GEOM_SetContext(&ctx); }
    void TearDown() override { GEOM_SetContext(nullptr); }
    RecordingContext ctx;
};

TEST(GeomBoundingBox, EmptyInputLeavesTheBoxAlone) {
    Pt3D mn(1, 2, 3), mx(4, 5, 6);
    const Pt3D p(9, 9, 9);
    Pt3D_BoundingBox(&p, 0, 1, 0, &mn, &mx);
    Pt3D_BoundingBox(nullptr, 3, 1, 0, &mn, &mx);
    ExpectPt(mn, Pt3D(1, 2, 3));
    ExpectPt(mx, Pt3D(4, 5, 6));

    BoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    const Pt3D pts[] = {{1, -2, 3}, {-1, 5, 0}};
    Pt3D_BoundingBox(pts, 2, 0, 0, &box.min, &box.max);
    EXPECT_FALSE(box.IsEmpty());
    ExpectPt(box.min, Pt3D(-1, -2, 0));
    ExpectPt(box.max, Pt3D(1, 5, 3));
}

TEST_F(BoxContext, ViewFlagMeasuresInViewCoordinates) {
    const DPt3D pts[] = {{1, 0, 0}, {3, 1, 0}};
    Pt3D mn, mx;
    DPt3D_BoundingBox(pts, 2, 1, GEOM_BOX_VIEW, &mn, &mx);
    ExpectPt(mn, Pt3D(2, 0, 0));
    ExpectPt(mx, Pt3D(6, 1, 0));
    DPt3D_BoundingBox(pts, 2, 1, 0, &mn, &mx);
    ExpectPt(mx, Pt3D(3, 1, 0));
}

TEST(GeomBoundingBox, PackedRunsNeverReadPastTheArray) {
    // Two runs; the second claims five points but only one is there.
    const DPt3D runs[] = {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 1, 1}, {5, 0, 0}, {-4, 2, 0}};
    Pt3D mn(GEOM_FAR, GEOM_FAR, GEOM_FAR), mx(-GEOM_FAR, -GEOM_FAR, -GEOM_FAR);
    DPt3D_RunsBoundingBox(runs, 6, 0, &mn, &mx);
    ExpectPt(mn, Pt3D(-4, 0, 0));
    ExpectPt(mx, Pt3D(1, 2, 1));
    // A run count that is NaN or negative reads nothing.
    const DPt3D bad[] = {{-3, 0, 0}, {1, 0, 0}};
    Pt3D a(0, 0, 0), b(0, 0, 0);
    DPt3D_RunsBoundingBox(bad, 2, 0, &a, &b);
    ExpectPt(a, Pt3D(0, 0, 0));
}

TEST(GeomBoxCorners, RoundTrip) {
    const Pt3D mn(-1, 2, -3), mx(4, 5, 6);
    Pt3D c[8];
    ASSERT_TRUE(GEOM_BoxCorners(mn, mx, c));
    ExpectPt(c[0], mn);
    ExpectPt(c[2], Pt3D(4, 2, 6));
    ExpectPt(c[6], mx);
    ExpectPt(c[7], Pt3D(-1, 5, 6));
    Pt3D a(9, 9, 9), b;
    ASSERT_TRUE(GEOM_BoxOfEightPoints(c, &a, &b));
    ExpectPt(a, mn);
    ExpectPt(b, mx);
    EXPECT_FALSE(GEOM_BoxCorners(mn, mx, nullptr));
    EXPECT_FALSE(GEOM_BoxOfEightPoints(nullptr, &a, &b));
}

TEST(GeomExtentsCentre, NeedsAnExtentsCache) {
    struct Boxed : GeomEntity {
        bool has = true;
        int Type() const override { return 9; }
        bool WorldExtents(Pt3D* mn, Pt3D* mx) const override {
            mn->Set(0, 0, 0);
            mx->Set(2, 4, 6);
            return has;
        }
    } e;
    Pt3D c;
    ASSERT_TRUE(GEOM_ExtentsCentre(&e, &c));
    ExpectPt(c, Pt3D(1, 2, 3));
    e.has = false;
    EXPECT_FALSE(GEOM_ExtentsCentre(&e, &c));
    EXPECT_FALSE(GEOM_ExtentsCentre(nullptr, &c));
}

TEST(GeomPointSequence, RemoveDuplicatesKeepsOnlyAgainstTheLastKept) {
    Pt3D pts[] = {{0, 0, 0}, {5e-7, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    int n = -1;
    ASSERT_TRUE(Pt3D_RemoveDuplicates(pts, 4, &n));
    ASSERT_EQ(n, 3);
    ExpectPt(pts[1], Pt3D(1, 0, 0));
    ExpectPt(pts[2], Pt3D(0, 0, 0));
    EXPECT_FALSE(Pt3D_RemoveDuplicates(pts, 0, &n));

    // A drifting run: each point within the 1e-6 tolerance of the one before it,
    // the third not of the first. Compared with the last kept point (the first),
    // the third stays; compared with the input point before it, it would go.
    Pt3D drift[] = {{0, 0, 0}, {0.6e-6, 0, 0}, {1.2e-6, 0, 0}};
    ASSERT_TRUE(Pt3D_RemoveDuplicates(drift, 3, &n));
    ASSERT_EQ(n, 2);
    ExpectPt(drift[1], Pt3D(1.2e-6, 0, 0));
}

TEST(GeomPointSequence, Simplify) {
    Pt3D line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    int n = 0;
    ASSERT_TRUE(GEOM_SimplifyPolyline(0.01, line, 4, &n));
    ASSERT_EQ(n, 2);
    ExpectPt(line[1], Pt3D(3, 0, 0));
    Pt3D corner[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    ASSERT_TRUE(GEOM_SimplifyPolyline(0.1, corner, 3, &n));
    EXPECT_EQ(n, 3);
    Pt3D one[] = {{1, 2, 3}};
    ASSERT_TRUE(GEOM_SimplifyPolyline(0.1, one, 1, &n));
    EXPECT_EQ(n, 1);
}

TEST(GeomPointSequence, Reverse) {
    Pt3D pts[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    Pt3D_Reverse(pts, 3);
    ExpectPt(pts[0], Pt3D(3, 0, 0));
    ExpectPt(pts[2], Pt3D(1, 0, 0));
}

TEST_F(BoxContext, ChainSegmentsJoinsNearEndsOnly) {
    const Pt3D segs[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
    Pt3D* out = nullptr;
    int n = 0;
    ASSERT_TRUE(GEOM_ChainSegments(segs, 4, &out, &n));
    ASSERT_EQ(n, 3);
    ExpectPt(out[0], Pt3D(0, 0, 0));
    ExpectPt(out[1], Pt3D(1, 0, 0));
    ExpectPt(out[2], Pt3D(2, 0, 0));
    MEM_Free(out);
    EXPECT_EQ(ctx.drawn.size(), 2u) << "the new piece is drawn";

    const Pt3D gap[] = {{0, 0, 0}, {1, 0, 0}, {1.006, 0, 0}, {2, 0, 0}};
    ASSERT_TRUE(GEOM_ChainSegments(gap, 4, &out, &n));
    EXPECT_EQ(n, 2);
    MEM_Free(out);

    // Grown from both ends of the first segment, and closed when it comes round.
    const Pt3D square[] = {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0},
                           {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}};
    ASSERT_TRUE(GEOM_ChainSegments(square, 8, &out, &n));
    ASSERT_EQ(n, 5);
    ExpectPt(out[0], out[4]);
    MEM_Free(out);
    EXPECT_FALSE(GEOM_ChainSegments(segs, 1, &out, &n));
    EXPECT_EQ(out, nullptr);
}

TEST_F(BoxContext, ChainSegmentPairsTurnsEachPairNearEndFirst) {
    Pt3D segs[] = {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}, {2, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}};
    ASSERT_TRUE(GEOM_ChainSegmentPairs(segs, 8));
    const double xs[] = {0, 1, 1, 2, 2, 5, 5, 6};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(segs[i].x, xs[i], 1e-12) << i;
}

TEST(GeomNearestOnPolyline, InsideAndBeyondTheEnds) {
    const DPt3D pts[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    Pt3D foot, dir;
    double t = 0;
    ASSERT_TRUE(GEOM_NearestOnPolyline(pts, 3, Pt3D(2.5, 1, 0), &foot, &dir, &t));
    ExpectPt(foot, Pt3D(2, 1, 0));
    EXPECT_NEAR(t, 0.75, 1e-12);
    ExpectPt(dir, Pt3D(0, 1, 0));
    // Beyond the first point on the extension of the first segment.
    ASSERT_TRUE(GEOM_NearestOnPolyline(pts, 3, Pt3D(-1, 0, 0), &foot, &dir, &t));
    ExpectPt(foot, Pt3D(-1, 0, 0));
    EXPECT_NEAR(t, -0.5, 1e-12);
    ExpectPt(dir, Pt3D(1, 0, 0));
    // Beyond the last point.
    ASSERT_TRUE(GEOM_NearestOnPolyline(pts, 3, Pt3D(2, 3, 0), &foot, &dir, &t));
    ExpectPt(foot, Pt3D(2, 3, 0));
    EXPECT_NEAR(t, 1.5, 1e-12);
    EXPECT_FALSE(GEOM_NearestOnPolyline(pts, 0, Pt3D(), &foot, &dir, &t));
}

}  // namespace
