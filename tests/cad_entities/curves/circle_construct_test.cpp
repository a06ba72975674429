// Circles made from points and curves, and circle intersections answered in the
// plane: points that make no circle are refused, circles meet in 0, 1 or 2
// points, a line that misses a circle meets it nowhere, and circles touching
// curves touch them.
#include "modeling/cad_entities/curves/circle_construct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/cad_entities/curves/line.h"
#include "tests/cad_entities/curves/curve_expect.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {
namespace {

std::unique_ptr<CircleClass> Circle(const Pt3D& c, double r, const Pt3D& n = {0, 0, 1}) {
    return std::make_unique<CircleClass>(c, r, n);
}

using CircleConstructTest = CurveFixture;

TEST_F(CircleConstructTest, ThreePointCirclesAndArcs) {
    const Pt3D pts[3] = {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
    std::unique_ptr<CircleClass> circle(circle_FromThreePoints(pts, CIRCLE_MAKE_CIRCLE, nullptr, nullptr));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->IsSubType(), CIRCLE_THREE_POINTS);
    EXPECT_NEAR(circle->GetSweepAngle(), 360, 1e-12);
    std::unique_ptr<CircleClass> arc(circle_FromThreePoints(pts, CIRCLE_MAKE_ARC, nullptr, nullptr));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->IsSubType(), CIRCLE_ARC_THREE_POINTS_2);
    EXPECT_NEAR(arc->GetSweepAngle(), 180, 1e-9);
    Pt3D middle;
    arc->Evaluate(1, 0.5, &middle, nullptr);
    ExpectNearPt(middle, {0, -1, 0});

    // Collinear points make nothing, and a target keeps its definition.
    const Pt3D line[3] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    EXPECT_EQ(circle_FromThreePoints(line, CIRCLE_MAKE_ARC, nullptr, nullptr), nullptr);
    const CircleData before = circle->Data();
    EXPECT_EQ(circle_FromThreePoints(line, CIRCLE_MAKE_CIRCLE, circle.get(), nullptr), nullptr);
    EXPECT_TRUE(circle->Data() == before);
    EXPECT_EQ(circle->IsSubType(), CIRCLE_THREE_POINTS);
    EXPECT_EQ(circle->RefPts(1), Pt3D(0, -1, 0));

    // Kind 5: centre and a point.
    const Pt3D centred[3] = {{1, 1, 0}, {1, 3, 0}, {}};
    std::unique_ptr<CircleClass> c5(
        circle_FromThreePoints(centred, CIRCLE_MAKE_CENTER_POINT, nullptr, nullptr));
    ASSERT_NE(c5, nullptr);
    EXPECT_NEAR(c5->GetRadius(), 2, 1e-12);
    const Pt3D same[2] = {{1, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(circle_FromCenterAndPoint(same), nullptr);

    const Pt3D start[2] = {{0, 0, 0}, {2, 0, 0}};
    std::unique_ptr<CircleClass> swept(circle_ArcFromCenterAndStart(start, {1, 0, 1}, {1, 0, 0}, 90, 3));
    ASSERT_NE(swept, nullptr);
    ExpectNearPt(swept->GetNormal(), {0, 0, 1});  // the part of the normal square to the start
    EXPECT_EQ(swept->Flags().displayMode, 3);
    ExpectNearPt(swept->GetEndPoint(), {0, 2, 0});
}

TEST_F(CircleConstructTest, CirclesMeetInZeroOneOrTwoPoints) {
    struct Case {
        Pt3D c2;
        double r2;
        Pt3D n2;
        int16_t result, count;
    };
    const Case cases[] = {
        {{3, 0, 0}, 1, {0, 0, 1}, 1, 1},       // touching from outside
        {{1, 0, 0}, 1, {0, 0, 1}, 1, 1},       // touching from inside
        {{0, 0, 0}, 1, {0, 0, 1}, 0, 0},       // concentric
        {{5, 0, 0}, 1, {0, 0, 1}, 0, 0},       // apart
        {{1.5, 0, 0}, 0.5, {0, 0, -1}, 1, 1},  // inside, touching; the normal's sign does not matter
        {{0.5, 0, 0}, 0.5, {0, 0, 1}, 0, 0},   // inside, apart
        {{2, 1, 0}, 2, {0, 0, 1}, 1, 2},      {{1, 0, 0}, 2, {1, 0, 0}, -1, 0},  // crossing planes
    };
    auto a = Circle({0, 0, 0}, 2);
    for (const Case& c : cases) {
        auto b = Circle(c.c2, c.r2, c.n2);
        int16_t count = -1;
        Pt3D points[2];
        EXPECT_EQ(circle_IntersectCircles(*a, *b, &count, points), c.result);
        ASSERT_EQ(count, c.count);
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(Pt3D_Distance(points[i], a->GetCenter()), 2, 1e-6);
            EXPECT_NEAR(Pt3D_Distance(points[i], b->GetCenter()), c.r2, 1e-6);
        }
    }
    // Only points on both arcs count.
    auto upper = std::make_unique<CircleClass>();
    upper->SetSubType(CIRCLE_ARC_CENTER_ENDS);
    const Pt3D half[3] = {{0, 0, 0}, {2, 0, 0}, {-2, 0, 0}};
    upper->AssignPts(half, 3);
    ASSERT_EQ(upper->Update(), 1);
    auto b = Circle({2, 1, 0}, 2);
    int16_t count = 0;
    Pt3D points[2];
    EXPECT_EQ(circle_IntersectCircles(*upper, *b, &count, points), 1);
    ASSERT_EQ(count, 1);
    EXPECT_GT(points[0].y, 0);
}

TEST_F(CircleConstructTest, SegmentsMeetCirclesWhereTheyCross) {
    auto circle = Circle({1, 1, 0}, 1);
    struct Case {
        Pt3D a, b;
        bool unbounded;
        int16_t count;
        Pt3D first;
    };
    const Case cases[] = {
        {{-1, 1, 0}, {3, 1, 0}, false, 2, {0, 1, 0}},
        {{-1, 2, 0}, {3, 2, 0}, false, 1, {1, 2, 0}},    // touching: once
        {{-1, 3, 0}, {3, 3, 0}, false, 0, {}},           // missing
        {{-1, 3, 0}, {3, 3, 0}, true, 0, {}},            // missing, even unbounded
        {{0.9, 1, 0}, {1.1, 1, 0}, false, 0, {}},        // both ends inside
        {{1, 1, 0}, {1.1, 1, 0}, true, 2, {0, 1, 0}},    // the whole line
        {{1, -5, 0}, {1, 0.5, 0}, false, 1, {1, 0, 0}},  // along y, one end inside
        {{3, -5, 0}, {3, 5, 0}, true, 0, {}},            // along y, missing
    };
    for (const Case& c : cases) {
        int16_t count = -1;
        Pt3D points[2];
        const int16_t result = circle_IntersectSegment(*circle, c.a, c.b, c.unbounded, &count, points);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(result, c.count > 0 ? 1 : 0);
        if (count > 0) {
            ExpectNearPt(points[0], c.first);
        }
    }
}

TEST_F(CircleConstructTest, CircleRecognisedOnACurve) {
    auto source = Circle({1, 2, 0}, 3);
    std::unique_ptr<CircleClass> full(circle_FromCurve(*source, 1e-6));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->IsSubType(), CIRCLE_CENTER_POINT);
    ExpectNearPt(full->GetCenter(), {1, 2, 0});
    auto arc = std::make_unique<CircleClass>();
    arc->SetSubType(CIRCLE_ARC_CENTER_ENDS);
    const Pt3D pts[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    arc->AssignPts(pts, 3);
    ASSERT_EQ(arc->Update(), 1);
    std::unique_ptr<CircleClass> piece(circle_FromCurve(*arc, 1e-6));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->IsSubType(), CIRCLE_ARC_THREE_POINTS_2);
    EXPECT_NEAR(piece->GetSweepAngle(), 90, 1e-9);
    const Pt3D ends[2] = {{0, 0, 0}, {5, 1, 0}};
    LineClass line(&ends[0], &ends[1]);
    EXPECT_EQ(circle_FromCurve(line, 1e-6), nullptr);
}

TEST_F(CircleConstructTest, CircleTouchingThreeLines) {
    // The triangle (0,0) (4,0) (0,3) has the incircle about (1,1) of radius 1.
    const Pt3D a(0, 0, 0), b(4, 0, 0), c(0, 3, 0);
    LineClass ab(&a, &b), bc(&b, &c), ca(&c, &a);
    CurveClass* const lines[3] = {&ab, &bc, &ca};
    const Pt3D picks[3] = {{1.5, 0, 0}, {2, 1.5, 0}, {0, 1.5, 0}};
    std::unique_ptr<CurveClass> made(circle_TangentToThreeCurves(lines, picks, false));
    auto* circle = dynamic_cast<CircleClass*>(made.get());
    ASSERT_NE(circle, nullptr);
    ExpectNearPt(circle->GetCenter(), {1, 1, 0}, 1e-6);
    EXPECT_NEAR(circle->GetRadius(), 1, 1e-6);
    EXPECT_EQ(circle->IsSubType(), CIRCLE_THREE_POINTS);
}

TEST_F(CircleConstructTest, CirclesThroughPointsTouchingCurves) {
    const Pt3D a(-5, 0, 0), b(5, 0, 0);
    LineClass floor(&a, &b);
    // Through (0, 2) and (2, 2) touching y = 0: the centre is at (1, 1.25).
    const Pt3D through[3] = {{1, 0.3, 0}, {0, 2, 0}, {2, 2, 0}};
    std::unique_ptr<CircleClass> one(circle_ThroughTwoPointsTangent(floor, through, false));
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->GetCenter().x, 1, 1e-9);
    // One correction step: it passes through the two points exactly.
    EXPECT_NEAR(Pt3D_Distance(one->GetCenter(), {0, 2, 0}), one->GetRadius(), 1e-9);

    // Between two parallel lines through a point midway: radius 1.
    const Pt3D c(-5, 2, 0), d(5, 2, 0);
    LineClass roof(&c, &d);
    const Pt3D picks[3] = {{0.5, 0, 0}, {0, 1, 0}, {0.5, 2, 0}};
    std::unique_ptr<CircleClass> two(circle_TangentToTwoCurvesThroughPoint(floor, roof, picks, true));
    ASSERT_NE(two, nullptr);
    EXPECT_NEAR(two->GetRadius(), 1, 1e-5);
    EXPECT_EQ(two->IsSubType(), CIRCLE_ARC_THREE_POINTS);
    EXPECT_EQ(circle_TangencyConverged(*two, floor, roof), 1);

    // The inner side of a circle is found when the estimate lies there.
    auto ring = Circle({0, 0, 0}, 5);
    Pt3D touch;
    ASSERT_EQ(circle_TangencyPoint(*ring, {1, 0, 0}, {-4, 0, 0}, &touch), 1);
    ExpectNearPt(touch, {-5, 0, 0});
    ASSERT_EQ(circle_TangencyPoint(*ring, {1, 0, 0}, {4, 0, 0}, &touch), 1);
    ExpectNearPt(touch, {5, 0, 0});
}

}  // namespace
}  // namespace torvex::test
