// Circles on the kernel: their exact edges, circles and ellipses made from kernel
// edges, and the constructions that need where curves meet (fillets, circles of
// a radius touching two curves, segments off the circle's plane, the kernel's
// circle touching three curves).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "tests/cad_entities/curves/analytic_kernel.h"

namespace torvex::test {
namespace {

// Builds an updated circle from a subtype and its points. A sweep of 0 means none was given, and a
// sweep is stored before Update so that the derived fields take it into account. A failed Update
// is reported but the circle is still returned.
std::unique_ptr<CircleClass> Arc(uint8_t subType, std::initializer_list<Pt3D> pts, double sweep = 0) {
    auto c = std::make_unique<CircleClass>();
    c->SetSubType(subType);
    const std::vector<Pt3D> v(pts);
    c->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    if (sweep != 0)
        c->StoreSweepAngle(sweep);
    EXPECT_EQ(c->Update(), 1);
    return c;
}

using CircleKernelTest = AnalyticKernelFixture;

TEST_F(CircleKernelTest, KernelEdgesRunAsTheCircleDoes) {
    // A full circle, a quarter arc, an arc that runs clockwise through its negative sweep, and an
    // arc in a tilted plane. An edge with the right shape but the wrong direction or start would
    // fail on the arcs.
    std::unique_ptr<CircleClass> circles[] = {
        Arc(CIRCLE_CENTER_POINT, {{1, 2, 3}, {4, 2, 3}}),
        Arc(CIRCLE_ARC_CENTER_ENDS, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}),
        Arc(CIRCLE_ARC_CENTER_SWEEP, {{0, 0, 0}, {1, 1, 0}}, -120),
        Arc(CIRCLE_ARC_THREE_POINTS, {{0, 0, 1}, {1, 1, 2}, {2, 0, 3}}),
    };
    for (auto& c : circles) {
        SCOPED_TRACE(int(c->IsSubType()));
        // Points and derivatives are compared at the same t. Equal derivatives mean that the
        // kernel edge runs the same way and at the same speed, so a parameter can be passed
        // between the two without conversion.
        for (double t : {0.0, 0.3, 0.5, 1.0}) {
            Pt3D analytic, kernel, da, dk;
            c->Evaluate(2, t, &analytic, &da);
            ASSERT_EQ(GEI_EvalCurveAt(c.get(), t, &kernel, &dk), 1);
            ExpectNearPt(kernel, analytic);
            ExpectNearPt(dk, da);
        }
        double length = 0;
        ASSERT_EQ(GEI_CurveLength(c.get(), 0.01, &length, 0, 1), 1);
        EXPECT_NEAR(length, c->Length(0, 1), 1e-9);
    }
}

TEST_F(CircleKernelTest, KernelEdgesComeBackAsCirclesAndEllipses) {
    auto full = Arc(CIRCLE_CENTER_POINT, {{0, 0, 0}, {2, 0, 0}});
    kelList pieces;
    // The split point is a quarter turn from the circle's start at (2, 0, 0). One cut cannot
    // divide a closed curve, so a single piece with a sweep of 360 comes back.
    GEI_SplitCurveAtPoint(full.get(), {0, 2, 0}, &pieces);
    ASSERT_EQ(pieces.GetCount(), 1);  // a closed curve opens at the point
    // The list holds plain pointers, so the test takes ownership of each piece to free it.
    std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.GetAt(0)));
    auto* arc = dynamic_cast<CircleClass*>(piece.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetRadius(), 2, 1e-12);
    EXPECT_NEAR(arc->GetSweepAngle(), 360, 1e-9);

    auto quarter = Arc(CIRCLE_ARC_CENTER_ENDS, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    kelList halves;
    // The point at 45 degrees on the arc of radius 2, which cuts the 90 degree sweep into two of
    // 45.
    GEI_SplitCurveAtPoint(quarter.get(), {std::sqrt(2.0), std::sqrt(2.0), 0}, &halves);
    ASSERT_EQ(halves.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<EntData> half(static_cast<EntData*>(halves.GetAt(i)));
        auto* eighth = dynamic_cast<CircleClass*>(half.get());
        ASSERT_NE(eighth, nullptr);
        EXPECT_NEAR(eighth->GetSweepAngle(), 45, 1e-9);
        Pt3D start;
        eighth->Evaluate(1, 0, &start, nullptr);
        // Pieces come in the order of the source arc: the first starts at the old start, the
        // second at the split point.
        ExpectNearPt(start, i == 0 ? Pt3D(2, 0, 0) : Pt3D(std::sqrt(2.0), std::sqrt(2.0), 0));
    }

    // A circle seen at a slant projects to an ellipse.
    const Pt3D origin, slant(0, std::sqrt(0.5), std::sqrt(0.5));
    std::unique_ptr<CurveClass> shadow(full->ProjectToPlane(&origin, &slant, 0));
    auto* ellipse = dynamic_cast<EllipseClass*>(shadow.get());
    ASSERT_NE(ellipse, nullptr);
    // The plane's normal is 45 degrees from the circle's. The x direction lies in both planes and
    // keeps its radius of 2, while the other shrinks to 2 * cos(45) = 1.414. Taking the larger and
    // smaller radius leaves open which axis the ellipse calls x.
    EXPECT_NEAR(std::max(ellipse->GetXRadius(), ellipse->GetYRadius()), 2, 1e-6);
    EXPECT_NEAR(std::min(ellipse->GetXRadius(), ellipse->GetYRadius()), std::sqrt(2.0), 1e-6);
}

// The importers' arcs and ellipses come through the ellipse family's maker.
TEST_F(CircleKernelTest, ImportedArcsAndEllipsesAreCirclesAndEllipses) {
    const Pt3D centre(1, 2, 0);
    const double normal[3] = {0, 0, 1}, major[3] = {3, 0, 0};
    EntData* made = nullptr;
    // The maker takes its angles in radians, while the circle reports degrees: pi / 2 comes back
    // as 90.
    ASSERT_EQ(GEI_MakeArcCurve(&made, &centre, normal, 2.0, 0.0, std::numbers::pi / 2), 1);
    std::unique_ptr<EntData> arc(made);
    auto* circle = dynamic_cast<CircleClass*>(arc.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 2, 1e-12);
    EXPECT_NEAR(circle->GetSweepAngle(), 90, 1e-9);
    // The major vector gives both direction and length, and 0.5 is the ratio of the radii, so they
    // are 3 and 3 * 0.5 = 1.5. The pointer can be reused because the arc already has an owner.
    ASSERT_EQ(GEI_MakeEllipseCurve(&made, &centre, normal, major, 0.5, 0.0, std::numbers::pi), 1);
    std::unique_ptr<EntData> half(made);
    auto* ellipse = dynamic_cast<EllipseClass*>(half.get());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetXRadius(), 3, 1e-12);
    EXPECT_NEAR(ellipse->GetYRadius(), 1.5, 1e-12);
    Pt3D end;
    ellipse->Evaluate(1, 1, &end, nullptr);
    // Half a turn from the major direction the end is the centre minus the major vector: (1 - 3,
    // 2, 0).
    ExpectNearPt(end, {-2, 2, 0});
}

TEST_F(CircleKernelTest, FilletsTouchBothCurves) {
    const Pt3D o(0, 0, 0), x(5, 0, 0), y(0, 5, 0);
    LineClass a(&o, &x), b(&o, &y);
    CurveClass* const corner[2] = {&a, &b};
    // Lines offset by 1 into the corner, x = 1 and y = 1, meet at the centre (1, 1). The touch
    // points are its feet on the two lines, a quarter turn apart. The last argument chooses the
    // arc between them; false gives the whole circle.
    std::unique_ptr<CircleClass> fillet(circle_FilletTwoCurves(1.0, corner, {1, 1, 0}, true));
    ASSERT_NE(fillet, nullptr);
    ExpectNearPt(fillet->GetCenter(), {1, 1, 0}, 1e-7);
    EXPECT_NEAR(fillet->GetRadius(), 1, 1e-7);
    EXPECT_NEAR(fillet->GetSweepAngle(), 90, 1e-6);
    Pt3D ends[2];
    fillet->GetEndPoints(&ends[0], &ends[1]);
    // The arc runs from the first curve in the array to the second, so swapping the curves would
    // matter here.
    ExpectNearPt(ends[0], {1, 0, 0}, 1e-7);
    ExpectNearPt(ends[1], {0, 1, 0}, 1e-7);
    std::unique_ptr<CircleClass> round(circle_FilletTwoCurves(1.0, corner, {1, 1, 0}, false));
    ASSERT_NE(round, nullptr);
    EXPECT_TRUE(round->IsFull());

    // Parallel lines closer than the fillet's diameter: the offsets never meet.
    const Pt3D p(0, 1, 0), q(5, 1, 0);
    LineClass c(&p, &q);
    CurveClass* const parallel[2] = {&a, &c};
    // The lines are 1 apart and a circle of radius 0.4 spans 0.8, so none can touch both. The
    // offsets between the lines, y = 0.4 and y = 0.6, are parallel.
    EXPECT_EQ(circle_FilletTwoCurves(0.4, parallel, {1, 0.5, 0}, true), nullptr);

    // A line and a circle 0.8 above it.
    auto ring = Arc(CIRCLE_CENTER_POINT, {{2, 1.8, 0}, {3, 1.8, 0}});
    CurveClass* const mixed[2] = {&a, ring.get()};
    std::unique_ptr<CircleClass> touching(circle_FilletTwoCurves(0.5, mixed, {1, 0.7, 0}, false));
    ASSERT_NE(touching, nullptr);
    EXPECT_NEAR(touching->GetRadius(), 0.5, 1e-7);
    EXPECT_NEAR(touching->GetCenter().y, 0.5, 1e-7);
    EXPECT_NEAR(Pt3D_Distance(touching->GetCenter(), {2, 1.8, 0}), 1.5, 1e-7);
    // The centre must be 0.5 above the line and 1 + 0.5 from the ring's centre, so it lies
    // sqrt(1.5^2 - 1.3^2), about 0.75, to either side of x = 2. The given point at x = 1 selects
    // the left one.
    EXPECT_LT(touching->GetCenter().x, 2);
}

TEST_F(CircleKernelTest, CirclesOfARadiusTouchingTwoCurves) {
    auto left = Arc(CIRCLE_CENTER_POINT, {{0, 0, 0}, {1, 0, 0}});
    auto right = Arc(CIRCLE_CENTER_POINT, {{4, 0, 0}, {5, 0, 0}});
    CurveClass* const both[2] = {left.get(), right.get()};
    std::vector<CircleClass*> out;
    // The list receives circles that the caller owns; the loop below deletes each one after
    // checking it.
    circle_TangentCirclesOfRadius(2.0, both, {2, 3, 0}, &out);
    ASSERT_FALSE(out.empty());
    bool outside = false, inside = false;
    for (CircleClass* c : out) {
        EXPECT_NEAR(c->GetRadius(), 2, 1e-12);
        const double d0 = Pt3D_Distance(c->GetCenter(), {0, 0, 0});
        const double d1 = Pt3D_Distance(c->GetCenter(), {4, 0, 0});
        // Every circle touches both, from outside (3 apart) or inside (1 apart).
        EXPECT_TRUE(std::abs(d0 - 3) < 1e-7 || std::abs(d0 - 1) < 1e-7) << d0;
        EXPECT_TRUE(std::abs(d1 - 3) < 1e-7 || std::abs(d1 - 1) < 1e-7) << d1;
        outside = outside || (std::abs(d0 - 3) < 1e-7 && std::abs(d1 - 3) < 1e-7);
        // The centres are 4 apart, so no centre can be 1 from both. A circle around one unit
        // circle touches the other from outside, as 1 + 3 = 4 at (1, 0) or (3, 0). There the
        // offset curves just touch instead of crossing, and that solution must be found too.
        inside = inside || (std::abs(d0 - 1) < 1e-7 || std::abs(d1 - 1) < 1e-7);
        delete c;
    }
    EXPECT_TRUE(outside);
    EXPECT_TRUE(inside);
}

TEST_F(CircleKernelTest, SegmentsOffThePlaneAndTheKernelsTangentCircle) {
    auto ring = Arc(CIRCLE_CENTER_POINT, {{0, 0, 0}, {1, 0, 0}});
    int16_t count = 0;
    Pt3D points[2];
    // The segment is parallel to the circle's axis and pierces its plane at (0, 1, 0), on the
    // circle. The second segment pierces it at (0, 2, 0), outside, and gives nothing.
    EXPECT_EQ(circle_IntersectSegment(*ring, {0, 1, -1}, {0, 1, 1}, false, &count, points), 1);
    ASSERT_EQ(count, 1);
    ExpectNearPt(points[0], {0, 1, 0}, 1e-7);
    EXPECT_EQ(circle_IntersectSegment(*ring, {0, 2, -1}, {0, 2, 1}, false, &count, points), 0);

    const Pt3D a(0, 0, 0), b(4, 0, 0), c(0, 3, 0);
    LineClass ab(&a, &b), bc(&b, &c), ca(&c, &a);
    CurveClass* const lines[3] = {&ab, &bc, &ca};
    // The picks lie on the sides but are not the touch points, which are (1, 0), (1.6, 1.8) and
    // (0, 1). They are starting estimates.
    const Pt3D picks[3] = {{1.5, 0, 0}, {2, 1.5, 0}, {0, 1.5, 0}};
    CurveClass* raw = nullptr;
    ASSERT_EQ(GEI_CircleTangentTo3Curves(lines, picks, &raw), 1);
    std::unique_ptr<CurveClass> made(raw);
    auto* arc = dynamic_cast<CircleClass*>(made.get());
    ASSERT_NE(arc, nullptr);
    ExpectNearPt(arc->GetCenter(), {1, 1, 0}, 1e-7);
    EXPECT_NEAR(arc->GetRadius(), 1, 1e-7);
    // A whole circle through the touch points, not an arc.
    EXPECT_EQ(arc->IsSubType(), CIRCLE_THREE_POINTS);
    EXPECT_DOUBLE_EQ(arc->GetSweepAngle(), 360.0);
    // Curves in no common plane have none.
    const Pt3D d(0, 0, 5);
    LineClass up(&a, &d);
    const Pt3D e(1, 1, 1), f(2, 3, 7);
    LineClass skew(&e, &f);
    CurveClass* const spatial[3] = {&ab, &up, &skew};
    // The first two lines span the plane y = 0 and the third leaves it. The pointer still holds
    // the earlier circle's address, so finding it null shows that a failed call clears its output.
    EXPECT_EQ(GEI_CircleTangentTo3Curves(spatial, picks, &raw), 0);
    EXPECT_EQ(raw, nullptr);
}

}  // namespace
}  // namespace torvex::test
