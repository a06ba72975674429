// Where curves meet: intersections (plain and extended), polyline capacity, plane
// slices and closest points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/cad_entities/curveutils/curve_contact.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class IntersectTest : public CurveUtilFixture {
  protected:
    std::vector<Pt3D> Meet(EntData* a, EntData* b, int16_t extended) {
        Pt3D out[CURVE_INTERSECT_CAPACITY];
        int count = -1;
        curve_Intersect(a, b, extended, out, &count);
        return std::vector<Pt3D>(out, out + count);
    }
};

TEST_F(IntersectTest, LinePairsPlainAndExtended) {
    struct Case {
        const char* name;
        Pt3D a0, a1, b0, b1;
        int plain, extended;
        Pt3D at;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, 1, {1, 1, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, 0, {}},
        {"beyond the ends", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, 0, 1, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* a = Line({c.a0, c.a1});
        LineClass* b = Line({c.b0, c.b1});
        const auto plain = Meet(a, b, 0);
        const auto extended = Meet(a, b, 1);
        ASSERT_EQ(static_cast<int>(plain.size()), c.plain);
        ASSERT_EQ(static_cast<int>(extended.size()), c.extended);
        if (c.extended == 1)
            ExpectNearPt(extended[0], c.at, 1e-9);
    }
}

TEST_F(IntersectTest, ExtendedArcCountsAsItsFullCircle) {
    CircleClass* arc = Arc({0, 0, 0}, 1.0, 0.0, 90.0);
    LineClass* line = Line({{-2, -0.5, 0}, {2, -0.5, 0}});
    EXPECT_TRUE(Meet(arc, line, 0).empty());
    const auto full = Meet(arc, line, 1);
    ASSERT_EQ(full.size(), 2u);
    for (const Pt3D& p : full) {
        EXPECT_NEAR(p.Length(), 1.0, 1e-9);
        EXPECT_NEAR(p.y, -0.5, 1e-9);
    }
    // Two arcs that miss each other: extended, the first counts as its full circle.
    CircleClass* other = Arc({1.5, 0, 0}, 1.0, 180.0, 270.0);
    EXPECT_EQ(Meet(arc, other, 0).size(), 0u);
    const auto met = Meet(arc, other, 1);
    ASSERT_EQ(met.size(), 1u);
    ExpectNearPt(met[0], Pt3D(0.75, -std::sqrt(1 - 0.75 * 0.75), 0), 1e-9);
}

TEST_F(IntersectTest, ExtendedLineAgainstASplineLeavesTheModelLineAlone) {
    LineClass* line = Line({{0, 0, 0}, {1, 0, 0}});
    BSplClass* spline = Spline({{2, -1, 0}, {2.1, 0, 0}, {2, 1, 0}});
    EXPECT_TRUE(Meet(line, spline, 0).empty());
    const uint32_t version = line->PointsVersion();
    const auto met = Meet(line, spline, 1);
    ASSERT_EQ(met.size(), 1u);
    EXPECT_NEAR(met[0].y, 0.0, 1e-6);
    EXPECT_NEAR(met[0].x, 2.1, 1e-6);
    EXPECT_EQ(line->PointsVersion(), version);
    ExpectNearPt(line->RefPts(1), Pt3D(1, 0, 0));
}

TEST_F(IntersectTest, KernelPairsMeetOnBothCurves) {
    CircleClass* arc = Arc({0, 0, 0}, 2.0, 0.0, 180.0);
    BSplClass* spline = Spline({{-3, 1, 0}, {0, 1.2, 0}, {3, 1, 0}});
    const auto met = Meet(arc, spline, 0);
    ASSERT_EQ(met.size(), 2u);
    for (const Pt3D& p : met) {
        EXPECT_NEAR(p.Length(), 2.0, 1e-6);
        Pt3D foot;
        double t = 0.0;
        spline->ClosestPoint(0, p, &foot, nullptr, &t);
        EXPECT_LT(Pt3D_Distance(p, foot), 1e-6);
    }
}

TEST_F(IntersectTest, PolylinesStoreUpToTheCapacityAndStop) {
    // A zigzag crossing the axis 60 times.
    std::vector<Pt3D> zig;
    for (int i = 0; i <= 60; ++i)
        zig.emplace_back(i, i % 2 == 0 ? 1.0 : -1.0, 0.0);
    auto* zigzag = Keep(new LineClass(zig.data(), static_cast<int>(zig.size())));
    zigzag->Update();
    LineClass* axis = Line({{-1, 0, 0}, {61, 0, 0}});
    Pt3D out[CURVE_INTERSECT_CAPACITY + 1];
    out[CURVE_INTERSECT_CAPACITY] = Pt3D(99, 99, 99);
    int count = 0;
    curve_Intersect(zigzag, axis, 0, out, &count);
    ASSERT_EQ(count, CURVE_INTERSECT_CAPACITY);
    for (int i = 0; i < count; ++i)
        ExpectNearPt(out[i], Pt3D(i + 0.5, 0, 0), 1e-9);
    ExpectNearPt(out[CURVE_INTERSECT_CAPACITY], Pt3D(99, 99, 99));
}

TEST_F(IntersectTest, SliceCapacities) {
    // A B-spline through 13 points alternating about y = 0 crosses it 12 times.
    std::vector<Pt3D> pts;
    for (int i = 0; i <= 12; ++i)
        pts.emplace_back(i, i % 2 == 0 ? 1.0 : -1.0, 0.0);
    BSplClass* wave = nullptr;
    ASSERT_EQ(BSplClass::FromPoints(pts.data(), 13, BSPL_THROUGH_POINTS, &wave), 1);
    Keep(wave);
    struct Case {
        int16_t count;
        int16_t stored;
    };
    for (const Case c : {Case{0, 9}, Case{-5, 4}, Case{-20, 12}}) {
        SCOPED_TRACE(c.count);
        Pt3D out[20];
        int16_t count = c.count;
        EXPECT_EQ(curve_SliceByPlane(wave, Pt3D(0, 0, 0), Pt3D(0, 1, 0), out, &count), 1);
        ASSERT_EQ(count, c.stored);
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(out[i].y, 0.0, 1e-7);
            if (i > 0) {
                EXPECT_GT(out[i].x, out[i - 1].x);
            }
        }
    }
    // A line crossing the plane, and one lying beside it.
    LineClass* across = Line({{0, -1, 0}, {0, 1, 0}});
    Pt3D out[10];
    int16_t count = 0;
    EXPECT_EQ(curve_SliceByPlane(across, Pt3D(0, 0.25, 0), Pt3D(0, 1, 0), out, &count), 1);
    ASSERT_EQ(count, 1);
    ExpectNearPt(out[0], Pt3D(0, 0.25, 0), 1e-12);
    count = 0;
    EXPECT_EQ(curve_SliceByPlane(across, Pt3D(0, 2, 0), Pt3D(0, 1, 0), out, &count), 0);
    EXPECT_EQ(count, 0);
}

// A polyline is a wire of its segments to the kernel's curve questions: plane
// slices, touch tests, intersections with curves the kernel answers for, and
// closest points all see every segment.
TEST_F(IntersectTest, PolylinesAreSeenByTheKernelsCurveQuestions) {
    std::vector<Pt3D> zig;  // 10 points alternating about y = 0: 9 crossings
    for (int i = 0; i < 10; ++i)
        zig.emplace_back(i, i % 2 == 0 ? 1.0 : -1.0, 0.0);
    auto* zigzag = Keep(new LineClass(zig.data(), static_cast<int>(zig.size())));
    zigzag->Update();

    for (const int16_t asked : {int16_t{0}, int16_t{-20}}) {
        SCOPED_TRACE(asked);
        Pt3D out[20];
        int16_t count = asked;
        EXPECT_EQ(curve_SliceByPlane(zigzag, Pt3D(0, 0, 0), Pt3D(0, 1, 0), out, &count), 1);
        ASSERT_EQ(count, 9);
        for (int i = 0; i < count; ++i)
            ExpectNearPt(out[i], Pt3D(i + 0.5, 0, 0), 1e-9);
    }
    // Through a vertex two segments share: met once.
    Pt3D out[20];
    int16_t count = -20;
    EXPECT_EQ(curve_SliceByPlane(zigzag, Pt3D(0, 1, 0), Pt3D(0, 1, 0), out, &count), 1);
    EXPECT_EQ(count, 5);

    // Touches: a stroke crossing the first segment, and one just beside it.
    LineClass* crossing = Line({{0.2, 0.5, 0}, {0.2, 0.95, 0}});
    LineClass* beside = Line({{0.2, 0.7, 0}, {0.2, 0.95, 0}});
    EXPECT_EQ(curve_Touches(zigzag, crossing), 1);
    EXPECT_EQ(curve_Touches(crossing, zigzag), 1);
    EXPECT_EQ(curve_Touches(zigzag, beside), 0);
    EXPECT_EQ(curve_Touches(beside, zigzag), 0);

    // A B-spline along the zigzag crosses each segment once.
    BSplClass* wave = Spline({{-1, 0.2, 0}, {4.5, 0.3, 0}, {10, 0.2, 0}});
    const auto met = Meet(zigzag, wave, 0);
    ASSERT_EQ(met.size(), 9u);
    for (const Pt3D& p : met) {
        Pt3D foot;
        double t = 0.0;
        wave->ClosestPoint(0, p, &foot, nullptr, &t);
        EXPECT_LT(Pt3D_Distance(p, foot), 1e-6);
        zigzag->ClosestPoint(0, p, &foot, nullptr, &t);
        EXPECT_LT(Pt3D_Distance(p, foot), 1e-6);
    }

    // Closest points to a skew line over the middle of the fifth segment.
    LineClass* skew = Line({{4.5, -2, 3}, {4.5, 2, 3}});
    Pt3D first, second;
    double distance = 0.0;
    curve_ClosestPoints(zigzag, skew, &first, &second, &distance);
    EXPECT_NEAR(distance, 3.0, 1e-7);
    ExpectNearPt(first, Pt3D(4.5, 0, 0), 1e-6);
    ExpectNearPt(second, Pt3D(4.5, 0, 3), 1e-6);
}

// A line of separate segments is its pairs only: the gap between two pairs
// meets nothing.
TEST_F(IntersectTest, SeparateSegmentsMeetNothingInTheirGaps) {
    // Two upright pairs at x = 0 and x = 2; the gap from (0, 1) to (2, -1)
    // would cross y = 0 at x = 1.
    const Pt3D pts[4] = {{0, -1, 0}, {0, 1, 0}, {2, -1, 0}, {2, 1, 0}};
    auto* pairs = Keep(new LineClass(pts, 4));
    pairs->SetSubType(LINE_SEGMENTS);
    pairs->Update();
    auto* ring = Keep(new CircleClass(Pt3D(1, 0, 0), 0.5));
    ring->Update();
    struct Case {
        const char* name;
        EntData* other;
        std::vector<double> xs;  // the x of each point met, in order
    } cases[] = {
        {"the axis", Line({{-1, 0, 0}, {3, 0, 0}}), {0.0, 2.0}},
        {"a circle about the gap's middle", ring, {}},
        {"a B-spline along the axis", Spline({{-1, 0.1, 0}, {1, 0.2, 0}, {3, 0.1, 0}}), {0.0, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool pairsFirst : {true, false}) {
            const auto met = pairsFirst ? Meet(pairs, c.other, 0) : Meet(c.other, pairs, 0);
            ASSERT_EQ(met.size(), c.xs.size()) << pairsFirst;
            for (size_t i = 0; i < met.size(); ++i)
                EXPECT_NEAR(met[i].x, c.xs[i], 1e-6);
        }
    }
    Pt3D out[10];
    int16_t count = -10;
    EXPECT_EQ(curve_SliceByPlane(pairs, Pt3D(0, 0, 0), Pt3D(0, 1, 0), out, &count), 1);
    ASSERT_EQ(count, 2);
    ExpectNearPt(out[0], Pt3D(0, 0, 0), 1e-9);
    ExpectNearPt(out[1], Pt3D(2, 0, 0), 1e-9);
}

TEST_F(IntersectTest, ClosestPoints) {
    LineClass* line = Line({{0, 0, 0}, {4, 0, 0}});
    auto* onIt = Keep(new PointClass(Pt3D(1, 0, 0)));
    Pt3D first, second;
    double distance = 0.0;
    curve_ClosestPoints(line, onIt, &first, &second, &distance);
    EXPECT_NEAR(distance, 0.0, 1e-12);
    ExpectNearPt(first, Pt3D(1, 0, 0));
    // Skew lines: the kernel's closest points.
    LineClass* skew = Line({{2, -1, 3}, {2, 1, 3}});
    curve_ClosestPoints(line, skew, &first, &second, &distance);
    EXPECT_NEAR(distance, 3.0, 1e-7);
    ExpectNearPt(first, Pt3D(2, 0, 0), 1e-6);
    ExpectNearPt(second, Pt3D(2, 0, 3), 1e-6);
    // Meeting curves: the meeting point twice.
    LineClass* across = Line({{3, -1, 0}, {3, 1, 0}});
    curve_ClosestPoints(line, across, &first, &second, &distance);
    EXPECT_EQ(distance, 0.0);
    ExpectNearPt(first, Pt3D(3, 0, 0), 1e-7);
    // Nothing to measure.
    curve_ClosestPoints(line, nullptr, &first, &second, &distance);
    EXPECT_EQ(distance, CURVE_NO_DISTANCE);
}

}  // namespace
}  // namespace torvex::test
