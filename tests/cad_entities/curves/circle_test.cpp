// Circles and arcs: the update of every construction subtype, the analytic curve
// (display points, closest points, points on the arc), and the edits that make
// new circles or change one (break, split, offset, radius, reverse, mirror,
// moving an end, projection).
#include "modeling/cad_entities/curves/circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/math/xform_build.h"
#include "tests/cad_entities/curves/curve_expect.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// A point in the plane z = 0 about the origin. The circle's angles are in degrees, so the tests
// write degrees and convert here for the standard functions.
Pt3D Polar(double r, double degrees) {
    return Pt3D(r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg), 0);
}

// A circle of a subtype on def points, updated.
std::unique_ptr<CircleClass> Make(uint8_t subType, std::initializer_list<Pt3D> pts, double sweep = 0,
                                  Pt3D normal = {0, 0, 1}) {
    // Everything Update reads is set before it runs: subtype, points, normal and sweep. Changing a
    // definition later takes another Update before the derived fields follow.
    auto c = std::make_unique<CircleClass>();
    c->SetSubType(subType);
    const std::vector<Pt3D> v(pts);
    c->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    c->SetNormalAndFrame(normal);
    // Zero means that no sweep was given, so subtypes that derive the sweep from their points are
    // left to do so.
    if (sweep != 0)
        c->StoreSweepAngle(sweep);
    EXPECT_EQ(c->Update(), 1);
    return c;
}

// Returns the point at parameter t, where 0 is the start and 1 the end. A failed evaluation is
// reported, and the default point is returned so that the caller's own check still runs.
Pt3D At(CircleClass& c, double t) {
    Pt3D p;
    EXPECT_EQ(c.Evaluate(1, t, &p, nullptr), 1);
    return p;
}

using CircleTest = CurveFixture;

TEST_F(CircleTest, UpdateDerivesTheFieldsOfEverySubtype) {
    struct Case {
        uint8_t subType;
        std::vector<Pt3D> pts;
        double sweep;  // stored before the update (subtype 5)
        Pt3D normal;
        Pt3D center;
        double radius, angle, start, end;
        Pt3D startPoint, endPoint, middle;
    };
    const double s = std::sqrt(0.5);
    // Some rows show rules that are easy to miss. Subtype 6 runs from 350 to 10 degrees and stores
    // its end as 370, so the end stays above the start. Subtype 9 has its third point at radius 3,
    // yet the end lies at radius 1: the point gives a direction only. Subtype 7 takes the ends of
    // a diameter, so (-1, 0) and (3, 0) give centre (1, 0) and radius 2. In subtype 10 the angles
    // are 180 and 0 although the sweep is 180, so the end angle is not always start plus sweep.
    const Case cases[] = {
        {0, {}, 0, {0, 0, 1}, {0, 0, 0}, 1, 360, 0, 360, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
        {1, {{2, 3, 0}}, 0, {0, 0, 1}, {2, 3, 0}, 1, 360, 0, 360, {3, 3, 0}, {3, 3, 0}, {1, 3, 0}},
        {2,
         {{0, 0, 0}, {3, 4, 0}},
         0,
         {0, 0, 1},
         {0, 0, 0},
         5,
         360,
         0,
         360,
         {5, 0, 0},
         {5, 0, 0},
         {-5, 0, 0}},
        {3,
         {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
         0,
         {0, 0, 1},
         {0, 0, 0},
         1,
         360,
         0,
         360,
         {1, 0, 0},
         {-1, 0, 0},
         {-1, 0, 0}},
        {4,
         {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
         0,
         {0, 0, 1},
         {0, 0, 0},
         1,
         180,
         0,
         180,
         {1, 0, 0},
         {-1, 0, 0},
         {0, 1, 0}},
        {5,
         {{0, 0, 0}, {0, 2, 0}},
         90,
         {0, 0, 1},
         {0, 0, 0},
         2,
         90,
         0,
         90,
         {0, 2, 0},
         {-2, 0, 0},
         {-2 * s, 2 * s, 0}},
        {6,
         {{0, 0, 0}, Polar(1, 350), Polar(1, 10)},
         0,
         {0, 0, 1},
         {0, 0, 0},
         1,
         20,
         350,
         370,
         Polar(1, 350),
         Polar(1, 10),
         {1, 0, 0}},
        {7,
         {{-1, 0, 0}, {3, 0, 0}},
         0,
         {0, 0, 1},
         {1, 0, 0},
         2,
         360,
         0,
         360,
         {3, 0, 0},
         {3, 0, 0},
         {-1, 0, 0}},
        {8,
         {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}},
         0,
         {0, 0, -1},
         {0, 0, 0},
         1,
         180,
         0,
         180,
         {1, 0, 0},
         {-1, 0, 0},
         {0, -1, 0}},
        {9,
         {{0, 0, 0}, Polar(1, 350), Polar(3, 10)},
         0,
         {0, 0, 1},
         {0, 0, 0},
         1,
         20,
         350,
         370,
         Polar(1, 350),
         Polar(1, 10),
         {1, 0, 0}},
        {10,
         {{0, 0, 0}, {0, 1, 0}, {2, 0, 0}},
         0,
         {0, 0, -1},
         {1, 0, 0},
         1,
         180,
         180,
         0,
         {0, 0, 0},
         {2, 0, 0},
         {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.subType));
        CircleClass circle;
        circle.SetSubType(c.subType);
        // Subtype 0 has no points, and Update must still give it the unit circle about the origin.
        if (!c.pts.empty())
            circle.AssignPts(c.pts.data(), static_cast<int32_t>(c.pts.size()));
        circle.SetNormalAndFrame(c.normal);
        if (c.sweep != 0)
            circle.StoreSweepAngle(c.sweep);
        ASSERT_EQ(circle.Update(), 1);
        ExpectNearPt(circle.GetCenter(), c.center);
        ExpectNearPt(circle.GetNormal(), c.normal);
        EXPECT_NEAR(circle.GetRadius(), c.radius, 1e-9);
        EXPECT_NEAR(circle.GetSweepAngle(), c.angle, 1e-9);
        EXPECT_NEAR(circle.GetStartAngle(), c.start, 1e-9);
        EXPECT_NEAR(circle.GetEndAngle(), c.end, 1e-9);
        ExpectNearPt(circle.GetStartPoint(), c.startPoint);
        ExpectNearPt(circle.GetEndPoint(), c.endPoint);
        // The stored end points and the evaluated curve are two separate answers, so both are held
        // against the table.
        ExpectNearPt(At(circle, 0), c.startPoint);
        ExpectNearPt(At(circle, 0.5), c.middle);
        // Full circles are left out because subtype 3 keeps its third point, (-1, 0), as the end
        // point, while a full turn evaluates back to the start at (1, 0).
        if (c.angle < 360)
            ExpectNearPt(At(circle, 1), c.endPoint);
        // Update also has to leave extents and display points behind, with no further call.
        EXPECT_NE(circle.Extents(), nullptr);
        EXPECT_GT(circle.NumDPoints(), 0);
    }
}

TEST_F(CircleTest, DegenerateDefinitionsAreRefusedAndKeepTheFields) {
    auto circle = Make(2, {{1, 1, 0}, {1, 4, 0}});
    // The derived fields of a good circle of radius 3. Each refusal below has to leave them
    // exactly as they are here.
    const CircleData before = circle->Data();
    struct Case {
        uint8_t subType;
        std::vector<Pt3D> pts;
    };
    // Distances of 1e-8 and 1e-9 count as zero here, so nearly coincident points are refused
    // instead of giving a tiny circle.
    const Case cases[] = {
        {2, {{5, 5, 0}, {5, 5, 1e-8}}},          // coincident centre and point
        {3, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},  // collinear
        {4, {{0, 0, 0}, {0, 0, 0}, {2, 2, 0}}},  // coincident
        {6, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},  // no radius
        {5, {{0, 0, 0}, {1e-9, 0, 0}}},          // no radius
    };
    // One circle goes through every case, so its subtype and points do change. The data must still
    // compare equal, which means that a refused Update writes none of the derived fields, not even
    // some of them before it fails.
    for (const Case& c : cases) {
        circle->SetSubType(c.subType);
        circle->AssignPts(c.pts.data(), static_cast<int32_t>(c.pts.size()));
        EXPECT_EQ(circle->Update(), 0) << int(c.subType);
        EXPECT_TRUE(circle->Data() == before) << int(c.subType);
    }
    // The importers' constructor places the points of every subtype.
    for (uint8_t subType : {4, 5, 6, 7}) {
        // Each subtype uses its own choice of these points. Besides the origin they all lie on the
        // unit circle about it, so the radius is 1 whichever ones are used.
        CircleClass made(subType, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1});
        EXPECT_GT(made.AllocatedPts(), 0) << int(subType);
        EXPECT_NEAR(made.GetRadius(), 1.0, 1e-12) << int(subType);
    }
}

TEST_F(CircleTest, DisplayPointsComeFromTheirAnglesInDoublePrecision) {
    auto full = Make(2, {{0.5, -0.25, 3}, {1234.5, 0, 3}});
    full->SetDisplayMode(2);
    // Display mode 2 gives 45 points, which is 44 steps. On a full circle the last point repeats
    // the first exactly, so the drawn outline closes without a gap.
    ASSERT_EQ(full->NumDPoints(), 45);
    const DPt3D* d = full->DPoints();
    EXPECT_EQ(d[44].x, d[0].x);
    EXPECT_EQ(d[44].y, d[0].y);
    EXPECT_EQ(d[44].z, d[0].z);
    Pt3D exact[45];
    full->ArcPoints(45, exact);
    const double r = full->GetRadius();
    for (int i = 0; i < 45; ++i) {
        // The tolerance grows with the radius, here about 1234, because the rounding error of a
        // double grows with the size of the value.
        EXPECT_NEAR(Pt3D_Distance(exact[i], full->GetCenter()), r, 1e-12 * r) << i;
        // Exact equality is intended: a display point is the double precision position rounded
        // once to float. Stepping along the circle in float would add up errors and fail here.
        EXPECT_EQ(d[i].x, static_cast<float>(exact[i].x));
        EXPECT_EQ(d[i].y, static_cast<float>(exact[i].y));
    }
    // On an open arc the 44 steps divide the sweep and both ends are included: point i lies at 30
    // + i * 90 / 44 degrees, from 30 to 120.
    auto arc = Make(6, {{0, 0, 0}, Polar(2, 30), Polar(2, 120)});
    arc->SetDisplayMode(2);
    ASSERT_EQ(arc->NumDPoints(), 45);
    arc->ArcPoints(45, exact);
    for (int i = 0; i < 45; ++i)
        ExpectNearPt(exact[i], Polar(2, 30 + i * 90.0 / 44), 1e-12);
    // Point counts indexed by display mode. Mode 2 was checked above, so the loop leaves it out.
    // The count follows the mode straight away, without an Update.
    const int counts[6] = {10, 10, 45, 80, 100, 80};
    for (int mode : {0, 1, 3, 4, 5}) {
        arc->SetDisplayMode(mode);
        EXPECT_EQ(arc->NumDPoints(), counts[mode]);
    }
}

TEST_F(CircleTest, ClosestPointOnCirclesAndArcs) {
    auto full = Make(2, {{0, 0, 0}, {1, 0, 0}});
    auto arc = Make(6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto clockwise = Make(5, {{0, 0, 0}, {1, 0, 0}}, -90);
    struct Case {
        CircleClass* circle;
        int16_t mode;
        Pt3D p;
        bool on;
        Pt3D foot, tangent;
        double t;
    };
    const double s = std::sqrt(0.5);
    // In mode 0 a point beyond an arc gets the nearer end and the result is false: (-1, 0.2) lies
    // at about 169 degrees, closer to the end at 90 than to the start. Mode 1 carries on along the
    // whole circle, so the point at 180 degrees on a 90 degree arc has t = 180 / 90 = 2. On the
    // clockwise arc t grows towards negative angles, and -45 of -90 gives 0.5.
    const Case cases[] = {
        {full.get(), 0, {0, 2, 5}, true, {0, 1, 0}, {-1, 0, 0}, 0.25},  // off the plane: projected
        {full.get(), 0, {0, 0, 0}, true, {1, 0, 0}, {0, 1, 0}, 0.0},    // the centre: the start
        {arc.get(), 0, {3, 3, 0}, true, {s, s, 0}, {-s, s, 0}, 0.5},
        {arc.get(), 0, {-1, 0.2, 0}, false, {0, 1, 0}, {-1, 0, 0}, 1.0},  // beyond the end
        {arc.get(), 0, {0.2, -1, 0}, false, {1, 0, 0}, {0, 1, 0}, 0.0},   // before the start
        {arc.get(), 1, {-1, 0, 0}, false, {-1, 0, 0}, {0, -1, 0}, 2.0},   // mode 1: on the circle, t > 1
        {clockwise.get(), 0, {1, -1, 0}, true, {s, -s, 0}, {-s, -s, 0}, 0.5},
    };
    for (const Case& c : cases) {
        Pt3D foot, tangent;
        double t = -1;
        EXPECT_EQ(c.circle->ClosestPoint(c.mode, c.p, &foot, &tangent, &t), c.on);
        ExpectNearPt(foot, c.foot);
        // The tangent has unit length and points along the arc's own direction. It is not the
        // derivative by t, whose length would depend on radius and sweep.
        ExpectNearPt(tangent, c.tangent);
        EXPECT_NEAR(t, c.t, 1e-9);
    }
    // The parameter and the evaluation agree on every arc.
    for (double t : {0.1, 0.37, 0.9}) {
        double back = 0;
        // Scaling by 1.5 about the centre moves the point off the arc but keeps its angle, so the
        // same t must come back. Foot and tangent may be null when they are not wanted.
        EXPECT_TRUE(arc->ClosestPoint(0, At(*arc, t) * 1.5, nullptr, nullptr, &back));
        EXPECT_NEAR(back, t, 1e-12);
    }
}

TEST_F(CircleTest, IsOnArc) {
    auto arc = Make(6, {{0, 0, 0}, Polar(1, 300), Polar(1, 30)});  // across angle 0
    struct Case {
        Pt3D p;
        bool checkRadius, on;
        double t;
    };
    // The arc covers 90 degrees from 300 through 0 to 30, so t is the angle past 300 divided by
    // 90: 345 gives 0.5 and 0 gives 60 / 90. Both ends count as on the arc. Without the radius
    // check only the angle decides, which is why the point at 1.1 is accepted once and refused
    // once.
    const Case cases[] = {
        {Polar(1, 345), false, true, 0.5},   {Polar(1, 0), true, true, 60.0 / 90.0},
        {Polar(1, 300), true, true, 0.0},    {Polar(1, 30), true, true, 1.0},
        {Polar(1, 180), false, false, -1},   {Polar(1.1, 345), true, false, -1},  // off the circle
        {Polar(1.1, 345), false, true, 0.5},
    };
    for (const Case& c : cases) {
        double t = -1;
        EXPECT_EQ(arc->IsOnArc(c.p, &t, c.checkRadius), c.on);
        if (c.on) {
            EXPECT_NEAR(t, c.t, 1e-9);
        }
    }
    auto full = Make(3, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    double t = -7;
    EXPECT_TRUE(full->IsOnArc(Polar(1, 200), &t, true));
    EXPECT_EQ(t, -7);  // full circles leave t alone
}

TEST_F(CircleTest, BreakMakesTwoArcsInTheModel) {
    auto full = Make(2, {{0, 0, 0}, {2, 0, 0}});
    full->Pen().SetColor(Color8(1, 2, 3));
    // The circle starts at (2, 0, 0), so t = 0.5 is (-2, 0, 0). The first piece runs from the
    // break point to the old start, the second from the old start to the break point, both
    // counterclockwise.
    full->BreakAt(0, 0.5, nullptr);
    auto* first = dynamic_cast<CircleClass*>(gBreakFirst);
    auto* second = dynamic_cast<CircleClass*>(gBreakSecond);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The pieces are handed over through two globals and already belong to the model's list, so
    // the test does not delete them.
    EXPECT_EQ(first->OwningList(), &model_);
    EXPECT_EQ(first->IsSubType(), CIRCLE_ARC_THREE_POINTS_2);
    EXPECT_TRUE(second->Pen() == full->Pen());
    ExpectNearPt(At(*first, 0), {-2, 0, 0});
    ExpectNearPt(At(*first, 0.5), {0, -2, 0});
    ExpectNearPt(At(*first, 1), {2, 0, 0});
    ExpectNearPt(At(*second, 0), {2, 0, 0});
    ExpectNearPt(At(*second, 1), {-2, 0, 0});
    EXPECT_NEAR(first->GetSweepAngle() + second->GetSweepAngle(), 360, 1e-9);

    auto arc = Make(6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // A parameter past the end of an arc breaks nothing. The globals still held the pieces of the
    // full circle, so a null here also shows that BreakAt clears them when it makes none.
    arc->BreakAt(0, 1.5, nullptr);
    EXPECT_EQ(gBreakFirst, nullptr);
    arc->BreakAt(0, 0.5, nullptr);
    ASSERT_NE(gBreakSecond, nullptr);
    auto* piece = static_cast<CircleClass*>(gBreakFirst);
    EXPECT_NEAR(piece->GetSweepAngle(), 45, 1e-9);
    // An open arc keeps its order, so the second piece ends where the whole arc ended.
    ExpectNearPt(At(*static_cast<CircleClass*>(gBreakSecond), 1), {0, 1, 0});
}

TEST_F(CircleTest, SplitMakesArcsBetweenThePoints) {
    auto full = Make(2, {{0, 0, 0}, {1, 0, 0}});
    kelList out;
    const Pt3D one[1] = {{0, 1, 0}};
    // One point cannot divide a closed circle, so nothing is added to the list. This differs from
    // an open arc, where each inner point makes one more piece.
    full->SplitAt(one, 1, &out);
    EXPECT_EQ(out.GetCount(), 0);
    const Pt3D two[2] = {{0, 1, 0}, {0, -1, 0}};
    full->SplitAt(two, 2, &out);
    ASSERT_EQ(out.GetCount(), 2);
    auto* a = static_cast<CircleClass*>(out.GetAt(0));
    auto* b = static_cast<CircleClass*>(out.GetAt(1));
    EXPECT_EQ(a->IsSubType(), CIRCLE_ARC_CENTER_ENDS);
    EXPECT_NEAR(a->GetSweepAngle(), 180, 1e-9);
    // The arcs run counterclockwise from one point to the next. The first goes from (0, 1) through
    // (-1, 0), and the last wraps round from (0, -1) through the circle's start back to the first
    // point.
    ExpectNearPt(At(*a, 0.5), {-1, 0, 0});
    ExpectNearPt(At(*b, 0.5), {1, 0, 0});
    // The list does not own the pieces, so the caller frees them.
    delete a;
    delete b;

    auto arc = Make(6, {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}});
    kelList pieces;
    const Pt3D at[2] = {Polar(1, 60), Polar(1, 120)};
    // Two inner points cut the 180 degree arc into three pieces of 60, which start at 0, 60 and
    // 120 degrees.
    arc->SplitAt(at, 2, &pieces);
    ASSERT_EQ(pieces.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* p = static_cast<CircleClass*>(pieces.GetAt(i));
        EXPECT_NEAR(p->GetSweepAngle(), 60, 1e-9);
        ExpectNearPt(At(*p, 0), Polar(1, 60 * i));
        delete p;
    }
}

TEST_F(CircleTest, OffsetIsConcentric) {
    auto arc = Make(6, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    const Pt3D z(0, 0, 1);
    struct Case {
        int16_t mode;
        double distance;
        Pt3D side;
        double radius;  // 0: no offset
    };
    // In mode 3 the side point chooses the direction: (3, 3) is outside the radius of 2 and gives
    // 2 + 0.5, while (0.5, 0.5) is inside and gives 2 - 0.5. Moving inward by 2 would leave radius
    // 0, so no curve is made. Mode 1 passes through the side point instead, here 5 from the
    // centre, and its distance of 0 plays no part.
    const Case cases[] = {
        {3, 0.5, {3, 3, 0}, 2.5}, {3, 0.5, {0.5, 0.5, 0}, 1.5}, {3, 2.0, {0.5, 0.5, 0}, 0},
        {1, 0.0, {0, 5, 0}, 5.0}, {2, 1.0, {0, 5, 0}, 2.0},  // other modes: an unchanged copy
    };
    for (const Case& c : cases) {
        std::unique_ptr<CurveClass> made(arc->Offset(c.mode, c.distance, &z, &c.side));
        if (c.radius == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        auto* copy = dynamic_cast<CircleClass*>(made.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->GetRadius(), c.radius, 1e-9);
        EXPECT_NEAR(copy->GetSweepAngle(), 90, 1e-9);
        ExpectNearPt(copy->GetCenter(), {0, 0, 0});
    }
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-12);  // the source is unchanged
}

TEST_F(CircleTest, SetRadiusKeepsTheEndsOfThreePointArcs) {
    auto arc = Make(4, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    // The ends stay 2 apart, so the centre has to move. With radius 2 the arc over that chord
    // sweeps 2 * asin(1 / 2) = 60 degrees, down from 180.
    arc->SetRadius(2.0);
    ASSERT_EQ(arc->Update(), 1);
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
    ExpectNearPt(At(*arc, 0), {1, 0, 0});
    ExpectNearPt(At(*arc, 1), {-1, 0, 0});
    EXPECT_LT(arc->GetSweepAngle(), 180);  // the minor arc over the chord
    arc->SetRadius(0.5);                   // shorter than half the chord: refused
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);

    auto tangent = Make(10, {{0, 0, 0}, {0, 1, 0}, {2, 0, 0}}, 0, {0, 0, -1});
    // This subtype keeps its centre instead of its ends, so they move out to the new radius.
    tangent->SetRadius(3.0);
    ASSERT_EQ(tangent->Update(), 1);
    EXPECT_NEAR(tangent->GetRadius(), 3.0, 1e-9);
    ExpectNearPt(tangent->GetCenter(), {1, 0, 0});
    auto diameter = Make(7, {{0, 0, 0}, {2, 0, 0}});
    diameter->SetRadius(4.0);
    ASSERT_EQ(diameter->Update(), 1);
    // The first end of the diameter, (0, 0), stays in place and the centre moves to 4 from it.
    ExpectNearPt(diameter->GetCenter(), {4, 0, 0});
}

TEST_F(CircleTest, ReverseRunsTheSameArcTheOtherWay) {
    const double s = std::sqrt(0.5);
    // Each subtype stores its direction differently, through point order, the sign of the sweep or
    // a tangent point, so each needs its own way of turning round.
    std::unique_ptr<CircleClass> arcs[] = {
        Make(4, {{1, 0, 0}, {s, s, 0}, {0, 1, 0}}),  Make(5, {{0, 0, 0}, {1, 0, 0}}, 90),
        Make(6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),  Make(9, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
        Make(10, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
    };
    for (auto& arc : arcs) {
        SCOPED_TRACE(int(arc->IsSubType()));
        // Reverse changes the arc in place, so the points are taken before it. The unchanged
        // middle shows that the same arc is covered and not the rest of the circle.
        const Pt3D start = At(*arc, 0), middle = At(*arc, 0.5), end = At(*arc, 1);
        Pt3D endTangent;
        arc->Evaluate(2, 1, nullptr, &endTangent);
        arc->Reverse(int16_t{0});
        ExpectNearPt(At(*arc, 0), end);
        ExpectNearPt(At(*arc, 0.5), middle);
        ExpectNearPt(At(*arc, 1), start);
        Pt3D startTangent;
        arc->Evaluate(2, 0, nullptr, &startTangent);
        // The old end tangent comes back negated with the same length, so the reversed arc keeps
        // its speed along the curve.
        ExpectNearPt(startTangent, -endTangent);
    }
}

TEST_F(CircleTest, MirrorCoversTheImageOfTheArc) {
    Matrix3D mirror;
    // The mirror turns x into -x, so an angle a becomes 180 - a. The arcs from 10 to 70 degrees,
    // with their middle at 40, land on 170 to 110 with the middle at 140.
    Matrix3D_Mirror(Pt3D(1, 0, 0), &mirror);
    mirror.SetType(MATRIX3D_MIRROR);
    std::unique_ptr<CircleClass> arcs[] = {
        Make(5, {{0, 0, 0}, Polar(1, 10)}, 60),
        Make(6, {{0, 0, 0}, Polar(1, 10), Polar(1, 70)}),
        Make(8, {Polar(1, 10), Polar(1, 40), Polar(1, 70)}),
        Make(9, {{0, 0, 0}, Polar(1, 10), Polar(1, 70)}),
        Make(10, {Polar(1, 10), Polar(1, 10) + Polar(1, 100), Polar(1, 70)}),
    };
    for (auto& arc : arcs) {
        SCOPED_TRACE(int(arc->IsSubType()));
        arc->Transform(2, mirror);
        // A mirror reverses the sense of rotation. An arc that kept running counterclockwise from
        // its mirrored start at 170 would have its middle at 200, which this check would catch.
        ExpectNearPt(At(*arc, 0.5), Polar(1, 140), 1e-9);
        // The sign is left open because a subtype may record the reversal in its sweep or in its
        // normal.
        EXPECT_NEAR(std::abs(arc->GetSweepAngle()), 60, 1e-9);
    }
}

TEST_F(CircleTest, MoveEndToAndSetters) {
    auto arc = Make(4, {{1, 0, 0}, Polar(1, 45), {0, 1, 0}});
    // The target is 3 from the centre and the circle has radius 1, so the end slides round the
    // circle to 120 degrees and does not leave it. The second argument chooses the end: 1 is the
    // start, 2 the end.
    const Pt3D far = Polar(3, 120);
    EXPECT_EQ(arc->MoveEndTo(&far, 2), 1);
    ExpectNearPt(At(*arc, 1), Polar(1, 120));
    auto tangent = Make(10, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const Pt3D c = tangent->GetCenter();
    EXPECT_EQ(tangent->MoveEndTo(&far, 2), 1);
    ExpectNearPt(tangent->GetCenter(), c);  // moving the end keeps the circle
    ExpectNearPt(At(*tangent, 1), Polar(1, 120));
    const Pt3D before = Polar(3, 60);
    // A tangent arc is defined by its start and the direction there. Moving the start has to bring
    // the direction along, or the next centre would come out elsewhere.
    EXPECT_EQ(tangent->MoveEndTo(&before, 1), 1);
    ExpectNearPt(At(*tangent, 0), Polar(1, 60));
    ExpectNearPt(tangent->GetCenter(), c);

    auto sweep = Make(5, {{0, 0, 0}, {1, 0, 0}}, 90);
    // The start is at 0 degrees, so an end at 200 makes the sweep 200. The point's distance of 2
    // does not change the radius.
    sweep->SetEndPoint(Polar(2, 200));
    ASSERT_EQ(sweep->Update(), 1);
    EXPECT_NEAR(sweep->GetSweepAngle(), 200, 1e-9);
    auto ends = Make(6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ends->SetEndPoint({-1, 0, 0});  // keeps the start and the middle
    ASSERT_EQ(ends->Update(), 1);
    ExpectNearPt(ends->GetCenter(), {0, 0, 0});
    ExpectNearPt(At(*ends, 1), {-1, 0, 0});
    // The arc now runs from 90 to 180 degrees. Both of its ends are quadrant points, and the count
    // of 2 below shows that ends are included.
    ends->SetStartAngle(90);
    ASSERT_EQ(ends->Update(), 1);
    ExpectNearPt(At(*ends, 0), {0, 1, 0});

    Pt3D quadrants[5];
    int16_t count = 0;
    ends->QuadrantPoints(quadrants, &count);
    ASSERT_EQ(count, 2);
    ExpectNearPt(quadrants[0], {0, 1, 0});
    ExpectNearPt(quadrants[1], {-1, 0, 0});
    auto full = Make(2, {{0, 0, 0}, {1, 0, 0}});
    full->QuadrantPoints(quadrants, &count);
    EXPECT_EQ(count, 4);
}

TEST_F(CircleTest, ProjectionOntoPlanes) {
    auto full = Make(2, {{0, 0, 5}, {2, 0, 5}});
    const Pt3D origin;
    const Pt3D z(0, 0, 1), y(0, 1, 0);
    // The plane is parallel to the circle, so the result is still a circle of radius 2, moved from
    // z = 5 down to the plane through the origin.
    std::unique_ptr<CurveClass> flat(full->ProjectToPlane(&origin, &z, 0));
    auto* circle = dynamic_cast<CircleClass*>(flat.get());
    ASSERT_NE(circle, nullptr);
    ExpectNearPt(circle->GetCenter(), {0, 0, 0});
    EXPECT_NEAR(circle->GetRadius(), 2, 1e-12);
    // Seen edge-on a full circle is a line across its diameter.
    std::unique_ptr<CurveClass> edge(full->ProjectToPlane(&origin, &y, 0));
    auto* line = dynamic_cast<LineClass*>(edge.get());
    ASSERT_NE(line, nullptr);
    // Seen from the side, the circle covers its diameter of 4, and the line lies in the plane y =
    // 0.
    EXPECT_NEAR(line->TotalLength(), 4.0, 1e-12);
    EXPECT_NEAR(line->RefPts(0).y, 0.0, 1e-12);
}

TEST_F(CircleTest, CloneCopiesAndTransforms) {
    auto arc = Make(6, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Matrix3D move;
    move.Translate(5, 0, 0);
    std::unique_ptr<EntData> copy(arc->Clone(move));
    auto* c = dynamic_cast<CircleClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    // The copy is an entity of its own, with a new id.
    EXPECT_NE(c->GetId(), arc->GetId());
    ExpectNearPt(c->GetCenter(), {5, 0, 0});
    EXPECT_NEAR(c->GetSweepAngle(), 90, 1e-12);
    // A circle without any points has no definition to copy, so Clone returns null.
    CircleClass empty;
    EXPECT_EQ(empty.Clone(move), nullptr);
    // A uniform scale scales the radius of a circle that keeps its radius.
    auto kept = Make(1, {{1, 0, 0}});
    // Subtype 1 has a centre as its only point, so the radius cannot be derived from points and is
    // stored by itself. Transforming the point moves the centre from 1 to 3, but the radius needs
    // the matrix's scalar: 2 * 3 = 6.
    kept->StoreRadius(2);
    Matrix3D scale;
    scale.Scale(3, 3, 3);
    // The type and the scalar are set explicitly next to the matrix entries, as with the type of
    // the mirror matrix above.
    scale.SetType(MATRIX3D_SCALE);
    scale.SetScalar(3);
    kept->Transform(2, scale);
    EXPECT_NEAR(kept->GetRadius(), 6, 1e-12);
    ExpectNearPt(kept->GetCenter(), {3, 0, 0});
}

}  // namespace
}  // namespace torvex::test
