// Ellipses on the kernel: the update of every subtype (the kernel curve is the
// ellipse of the fields, run from the right place), the parallelogram ellipses
// touching their sides' middles, eccentric angles from points, closest points,
// breaking and splitting into arcs that end exactly where asked, reversing,
// quadrant points and transforms.
#include "modeling/cad_entities/curves/ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "modeling/base/kellist.h"
#include "tests/cad_entities/curves/analytic_kernel.h"

namespace torvex::test {
namespace {

// Checks ellipses by comparing two descriptions of the same curve: the stored fields (centre,
// axes, radii, angles) and the curve the kernel evaluates. Make builds an ellipse from definition
// points and requires its update to succeed, while Fields gives centre, radii and angles directly.
// OnFields and PhiAt then work out from the fields where a parameter should lie, and At asks the
// curve itself. Angles are in degrees and eccentric throughout, so they equal polar angles only
// where the radii are equal or on an axis.
constexpr double kDeg = std::numbers::pi / 180.0;

// The point of the ellipse's fields at an eccentric angle.
Pt3D OnFields(const EllipseClass& e, double phi) {
    // With radii 2 and 1 at the origin, 90 degrees gives (0, 1, 0), and 30 degrees gives (1.732,
    // 0.5, 0), whose polar angle is about 16.1.
    return e.GetCenter() + e.GetXAxis() * (e.GetXRadius() * std::cos(phi * kDeg)) +
           e.GetYAxis() * (e.GetYRadius() * std::sin(phi * kDeg));
}

// The eccentric angle of the curve at t.
double PhiAt(const EllipseClass& e, double t) {
    // A full ellipse starts at the end of its longer axis, so the fields' angle at t = 0 is 0 or
    // 90. With radii 1 and 3, t = 0.25 is 90 + 90 = 180 degrees. An arc runs evenly between its
    // own angles: 30 to 150 is at 90 for t = 0.5.
    if (e.IsFull())
        return (e.GetXRadius() >= e.GetYRadius() ? 0.0 : 90.0) + 360.0 * t;
    return e.GetStartAngle() + t * (e.GetEndAngle() - e.GetStartAngle());
}

Pt3D At(EllipseClass& e, double t) {
    Pt3D p;
    EXPECT_EQ(e.Evaluate(1, t, &p, nullptr), 1);
    return p;
}

// The subtype is set before the points because it decides how Update reads them: the same points
// mean different ellipses as a diagonal, a centre and corner, or a parallelogram.
std::unique_ptr<EllipseClass> Make(uint8_t subType, std::initializer_list<Pt3D> pts) {
    auto e = std::make_unique<EllipseClass>();
    e->SetSubType(subType);
    const std::vector<Pt3D> v(pts);
    e->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    EXPECT_EQ(e->Update(), 1);
    return e;
}

// The ellipse lies in a plane parallel to XY with its x axis along X. The constructor takes the
// ratio b / a and not the second radius, so a must not be 0; a ratio above 1, as for radii 1 and
// 3, is allowed.
std::unique_ptr<EllipseClass> Fields(double a, double b, double start, double end, Pt3D center = {}) {
    return std::make_unique<EllipseClass>(center, Pt3D(1, 0, 0), Pt3D(0, 0, 1), a, b / a, start, end, 2);
}

using EllipseTest = AnalyticKernelFixture;

TEST_F(EllipseTest, UpdateDerivesTheFieldsAndTheKernelCurveFollowsThem) {
    struct Case {
        std::unique_ptr<EllipseClass> e;
        Pt3D center;
        double a, b;
        Pt3D xAxis;  // up to its sign
    };
    // The centre comes from the points in a different way for each subtype. The diagonal (0,0) to
    // (4,2) has its middle (2,1) as centre and half its extents, 2 and 1, as radii. The
    // parallelogram's centre is the middle of its first and third points. The three-point form
    // starts at the centre (1,1), so its first radius, 2, runs along Y to (1,3).
    Case cases[] = {
        {Make(ELLIPSE_DIAGONAL, {{0, 0, 0}, {4, 2, 0}}), {2, 1, 0}, 2, 1, {1, 0, 0}},
        {Make(ELLIPSE_DIAGONAL, {{0, 0, 0}, {2, 4, 0}}), {1, 2, 0}, 1, 2, {1, 0, 0}},  // the taller one
        {Make(ELLIPSE_CENTER_CORNER, {{0, 0, 0}, {3, -1, 0}}), {0, 0, 0}, 3, 1, {1, 0, 0}},
        {Make(ELLIPSE_PARALLELOGRAM, {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}}), {0, 0, 0}, 2, 1, {1, 0, 0}},
        {Make(ELLIPSE_THREE_POINTS, {{1, 1, 0}, {1, 3, 0}, {2, 3, 0}}), {1, 1, 0}, 2, 1, {0, 1, 0}},
        {Fields(2, 1, 30, 150, {1, 2, 3}), {1, 2, 3}, 2, 1, {1, 0, 0}},
        {Fields(1, 3, 0, 360), {0, 0, 0}, 1, 3, {1, 0, 0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(int(c.e->IsSubType()));
        EllipseClass& e = *c.e;
        ExpectNearPt(e.GetCenter(), c.center);
        EXPECT_NEAR(e.GetXRadius(), c.a, 1e-9);
        EXPECT_NEAR(e.GetYRadius(), c.b, 1e-9);
        // The product of two unit vectors is 1 or -1 when they are parallel, so the absolute value
        // accepts an axis pointing either way.
        EXPECT_NEAR(std::abs(e.GetXAxis() * c.xAxis), 1.0, 1e-12);
        for (double t : {0.0, 0.1, 0.5, 0.77, 1.0})
            ExpectNearPt(At(e, t), OnFields(e, PhiAt(e, t)));
        EXPECT_GT(e.NumDPoints(), 0);
    }
}

TEST_F(EllipseTest, ParallelogramEllipsesTouchTheSidesAtTheirMiddles) {
    // D is the corner that closes the parallelogram, A + C - B; the ellipse is given three corners
    // and has to find the fourth side itself.
    const Pt3D A(0, 0, 0), B(4, 0, 0), C(5, 2, 0), D(1, 2, 0);
    auto e = Make(ELLIPSE_PARALLELOGRAM, {A, B, C});
    const Pt3D corners[5] = {A, B, C, D, A};
    for (int i = 0; i < 4; ++i) {
        const Pt3D middle = (corners[i] + corners[i + 1]) * 0.5;
        Pt3D foot, tangent;
        e->ClosestPoint(0, middle, &foot, &tangent, nullptr);
        ExpectNearPt(foot, middle);
        const Pt3D side = corners[i + 1] - corners[i];
        // The cross product's length divided by both lengths is the sine of the angle between
        // tangent and side. Scaling the tolerance by the lengths keeps the check independent of
        // how long the tangent is.
        EXPECT_NEAR((tangent ^ side).Length(), 0.0, 1e-9 * tangent.Length() * side.Length()) << i;
    }
    // The axes are square to each other, and the same from the three-point form
    // (centre, a side's middle, a corner).
    EXPECT_NEAR(e->GetXAxis() * e->GetYAxis(), 0.0, 1e-12);
    auto same = Make(ELLIPSE_THREE_POINTS, {(A + C) * 0.5, (B + C) * 0.5, C});
    // The product of the radii is compared, as it does not depend on which axis is called x. Here
    // it is 2, a quarter of the parallelogram's area 8.
    EXPECT_NEAR(same->GetXRadius() * same->GetYRadius(), e->GetXRadius() * e->GetYRadius(), 1e-9);
    // Equal products would also fit a turned ellipse, so points of one curve are looked up on the
    // other and must be their own closest points.
    for (double t : {0.0, 0.3, 0.6}) {
        Pt3D foot;
        same->ClosestPoint(0, At(*e, t), &foot, nullptr, nullptr);
        ExpectNearPt(foot, At(*e, t));
    }
}

TEST_F(EllipseTest, AnglesFromPointsAreEccentric) {
    auto e = Fields(2, 1, 0, 90);
    // This is the point at eccentric angle 30, so SetStartAngleFromPoint has to divide out the
    // radii; the plain direction of p would give about 16.1.
    const Pt3D p(2 * std::cos(30 * kDeg), std::sin(30 * kDeg), 0);
    e->SetStartAngleFromPoint(p);
    EXPECT_NEAR(e->GetStartAngle(), 30, 1e-9);
    ASSERT_EQ(e->Update(), 1);
    ExpectNearPt(At(*e, 0), p);
    // The polar angle of the same point is not its eccentric angle.
    const Pt3D polar(std::cos(30 * kDeg), std::sin(30 * kDeg), 0);
    // The point is (1.299, 0.75), off the curve and at polar angle 30. Dividing by the radii 2 and
    // 1 gives (0.65, 0.75), an eccentric angle of about 49.1.
    EXPECT_NEAR(ellipse_EccentricAngle(*e, polar * 1.5), std::atan2(0.75, 0.75 * std::sqrt(3.0) / 2) / kDeg,
                1e-9);
    auto diag = Make(ELLIPSE_DIAGONAL, {{0, 0, 0}, {4, 2, 0}});
    diag->SetStartAngleFromPoint(p);  // only subtype 5 takes angles from points
    EXPECT_EQ(diag->GetStartAngle(), 0);
}

TEST_F(EllipseTest, ClosestPointTakesTheKernelParameter) {
    auto full = Fields(2, 1, 0, 360);
    Pt3D foot, tangent;
    double t = 0;
    EXPECT_TRUE(full->ClosestPoint(0, {0, 3, 0}, &foot, &tangent, &t));
    ExpectNearPt(foot, {0, 1, 0});
    // The upper end of the short axis is at 90 degrees, and the curve starts at 0, so t is 90 /
    // 360; the lower end below is at 270 / 360.
    EXPECT_NEAR(t, 0.25, 1e-9);
    EXPECT_TRUE(full->ClosestPoint(0, {0, -3, 0}, &foot, &tangent, &t));
    EXPECT_NEAR(t, 0.75, 1e-9);

    auto arc = Fields(2, 1, 0, 90);
    // The foot of this point has no round numbers, so the check is that the returned t evaluates
    // to the returned foot.
    const Pt3D p(1.2, 1.6, 0);
    EXPECT_TRUE(arc->ClosestPoint(0, p * 1.0, &foot, &tangent, &t));
    Pt3D back;
    arc->Evaluate(1, t, &back, nullptr);
    ExpectNearPt(back, foot);
    // Beyond the arc: the nearer end, its tangent, and false.
    EXPECT_FALSE(arc->ClosestPoint(0, {-3, 0.1, 0}, &foot, &tangent, &t));
    ExpectNearPt(foot, {0, 1, 0});
    EXPECT_EQ(t, 1.0);
    // The arc runs from (2, 0) to (0, 1), so it is heading towards -X as it ends. The tangent is
    // made unit first because its length is not part of the check.
    EXPECT_NEAR(Pt3D_Unit(tangent) * Pt3D(-1, 0, 0), 1.0, 1e-9);
    // A foot the kernel finds at an end is that end, on the curve.
    EXPECT_TRUE(arc->ClosestPoint(0, {1, -3, 0}, &foot, &tangent, &t));
    ExpectNearPt(foot, {2, 0, 0});
    EXPECT_EQ(t, 0.0);
}

TEST_F(EllipseTest, BreakMakesTwoArcsMeetingAtThePoint) {
    // On a circle, t = 0.5 is 180 degrees from the start at 0, so the first piece ends and the
    // second starts at that angle.
    auto round = Fields(1, 1, 0, 360);
    round->BreakAt(0, 0.5, nullptr);
    auto* first = dynamic_cast<EllipseClass*>(gBreakFirst);
    auto* second = dynamic_cast<EllipseClass*>(gBreakSecond);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(first->GetEndAngle(), 180, 1e-9);
    EXPECT_NEAR(second->GetStartAngle(), 180, 1e-9);
    // The pieces have already been put in the fixture's model, so the test does not delete them.
    EXPECT_EQ(first->OwningList(), &model_);

    // One arc and one full ellipse taller than wide. The second starts at 90 degrees, so breaking
    // at 0.25 cuts it at 180; taking t * 360 as the angle would cut it in the wrong place.
    for (auto& source : {Fields(2, 1, 30, 150), Fields(1, 3, 0, 360)}) {
        const Pt3D at = At(*source, 0.25);
        source->BreakAt(0, 0.25, nullptr);
        first = dynamic_cast<EllipseClass*>(gBreakFirst);
        second = dynamic_cast<EllipseClass*>(gBreakSecond);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ExpectNearPt(At(*first, 0), At(*source, 0));
        ExpectNearPt(At(*first, 1), at);
        ExpectNearPt(At(*second, 0), at);
        ExpectNearPt(At(*second, 1), At(*source, 1));
    }
    // A parallelogram ellipse breaks into arcs of its fields.
    auto skew = Make(ELLIPSE_PARALLELOGRAM, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}});
    skew->BreakAt(0, 0.5, nullptr);
    first = dynamic_cast<EllipseClass*>(gBreakFirst);
    ASSERT_NE(first, nullptr);
    // The pieces can no longer be described by three corners, so they change to the subtype that
    // holds centre, axes and angles.
    EXPECT_EQ(first->IsSubType(), ELLIPSE_FIELDS);
    EXPECT_FALSE(first->IsFull());
}

TEST_F(EllipseTest, SplitPiecesEndExactlyAtTheSplitPoints) {
    auto full = Fields(3, 1, 0, 360, {1, 1, 0});
    kelList none;
    const Pt3D one = OnFields(*full, 40);
    // One cut does not divide a closed curve in two, so the list stays empty.
    full->SplitAt(&one, 1, &none);
    EXPECT_EQ(none.GetCount(), 0);
    const Pt3D two[2] = {OnFields(*full, 40), OnFields(*full, 200)};
    kelList pieces;
    full->SplitAt(two, 2, &pieces);
    ASSERT_EQ(pieces.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The first piece runs from 40 to 200 degrees and the second from 200 on through the start
        // of the ellipse back to 40, hence the end point two[1 - i].
        auto* piece = static_cast<EllipseClass*>(pieces.GetAt(i));
        EXPECT_EQ(piece->IsSubType(), ELLIPSE_FIELDS);
        ExpectNearPt(At(*piece, 0), two[i], 1e-12);
        ExpectNearPt(At(*piece, 1), two[1 - i], 1e-12);
        // SplitAt hands over new curves through the list, and the test has to delete them.
        delete piece;
    }
    // This arc passes 360 degrees. The second split point, at 370, has the same position as 10
    // degrees, so its angle must be brought into the arc's range before the points are put in
    // order.
    auto arc = Fields(3, 1, 300, 420);
    const Pt3D at[2] = {OnFields(*arc, 330), OnFields(*arc, 370)};
    kelList arcs;
    arc->SplitAt(at, 2, &arcs);
    ASSERT_EQ(arcs.GetCount(), 3);
    // Two cuts in an open arc leave three pieces, and neighbours share an end: piece i runs from
    // ends[i] to ends[i + 1].
    const Pt3D ends[4] = {At(*arc, 0), at[0], at[1], At(*arc, 1)};
    for (int i = 0; i < 3; ++i) {
        auto* piece = static_cast<EllipseClass*>(arcs.GetAt(i));
        ExpectNearPt(At(*piece, 0), ends[i], 1e-12);
        ExpectNearPt(At(*piece, 1), ends[i + 1], 1e-12);
        delete piece;
    }
}

TEST_F(EllipseTest, ReverseRunsTheCurveBack) {
    auto arc = Fields(2, 1, 30, 120);
    const Pt3D start = At(*arc, 0), end = At(*arc, 1), middle = At(*arc, 0.5);
    arc->Reverse(int16_t{0});
    // Reversing turns the normal over, which negates the angles: 30 to 120 becomes 360 - 120 = 240
    // to 360 - 30 = 330. At 240 on the flipped y axis lies the point that was at 120.
    EXPECT_DOUBLE_EQ(arc->GetStartAngle(), 240);
    EXPECT_DOUBLE_EQ(arc->GetEndAngle(), 330);
    ExpectNearPt(At(*arc, 0), end);  // answered before the update as well
    ASSERT_EQ(arc->Update(), 1);
    ExpectNearPt(At(*arc, 0), end);
    ExpectNearPt(At(*arc, 0.5), middle);
    ExpectNearPt(At(*arc, 1), start);

    auto skew = Make(ELLIPSE_PARALLELOGRAM, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}});
    const Pt3D normal = Pt3D_Unit(skew->GetNormal());
    const Pt3D quarter = At(*skew, 0.25);
    skew->Reverse(int16_t{0});
    ASSERT_EQ(skew->Update(), 1);
    ExpectNearPt(Pt3D_Unit(skew->GetNormal()), -normal);
    Pt3D foot;
    // The reversed curve may start elsewhere, so the old quarter point is sought by distance and
    // not at a parameter.
    skew->ClosestPoint(0, quarter, &foot, nullptr, nullptr);
    ExpectNearPt(foot, quarter);  // the same ellipse
}

TEST_F(EllipseTest, QuadrantPointsTransformsAndCentre) {
    auto full = Fields(2, 1, 0, 360);
    Pt3D q[5];
    int16_t count = 0;
    full->GetQuadrantPoints(q, &count);
    EXPECT_EQ(count, 4);
    ExpectNearPt(q[1], {0, 1, 0});
    auto half = Fields(2, 1, 0, 180);
    half->GetQuadrantPoints(q, &count);
    // A half ellipse has three quadrant points, its two ends at 0 and 180 among them, in the order
    // of the curve.
    ASSERT_EQ(count, 3);
    ExpectNearPt(q[2], {-2, 0, 0});

    Matrix3D scale;
    scale.Scale(2, 2, 2);
    scale.SetType(MATRIX3D_SCALE);
    scale.SetScalar(2);
    // The centre is at the origin, so the scaling changes the radii from 2 and 1 to 4 and 2 and
    // leaves the centre alone.
    full->Transform(2, scale);
    EXPECT_NEAR(full->GetXRadius(), 4, 1e-12);
    EXPECT_NEAR(full->GetYRadius(), 2, 1e-12);
    Matrix3D move;
    move.Translate(0, 0, 5);
    full->Transform(1, move);  // no marked points: the whole ellipse moves
    ExpectNearPt(full->GetCenter(), {0, 0, 5});
    ExpectNearPt(At(*full, 0), {4, 0, 5});

    full->SetCenter({1, 1, 1});
    // The new centre is in definition point 0 before any update; the update that follows must keep
    // it there.
    ExpectNearPt(full->RefPts(0), {1, 1, 1});
    ASSERT_EQ(full->Update(), 1);
    ExpectNearPt(full->GetCenter(), {1, 1, 1});

    // Radii set through the def points: the update gives each back, keeps the
    // other radius and the axes, and the centre moves along the set axis only. The
    // three-point ellipse, tilted out of the XY plane with sides that are not
    // square, keeps its centre; the parallelograms, one of them not a rectangle,
    // keep their first corner.
    std::unique_ptr<EllipseClass> byPoints[] = {
        Make(ELLIPSE_CENTER_CORNER, {{0, 0, 0}, {3, -1, 0}}),
        Make(ELLIPSE_DIAGONAL, {{0, 0, 0}, {4, 2, 0}}),
        Make(ELLIPSE_PARALLELOGRAM, {{-3, -1, 0}, {3, -1, 0}, {3, 1, 0}}),
        Make(ELLIPSE_PARALLELOGRAM, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}}),
        Make(ELLIPSE_THREE_POINTS, {{1, 2, 0}, {3, 3, 0.5}, {2.5, 4.5, 1.5}}),
    };
    for (const auto& e : byPoints) {
        SCOPED_TRACE(static_cast<int>(e->Flags().subType));
        // Copies of the fields and of the first point, taken before the setters change them.
        const EllipseData before = e->Data();
        const Pt3D corner = e->RefPts(0);
        e->SetXRadius(5);
        // The setter has already moved the stored centre; Update then derives it again from the
        // definition points, and the two must agree. For the rectangle with corner (-3, -1), x
        // radius 5 puts the centre at (2, 0).
        const Pt3D storedCenter = e->GetCenter();
        ASSERT_EQ(e->Update(), 1);
        EXPECT_NEAR(e->GetXRadius(), 5, 1e-12);
        EXPECT_NEAR(e->GetYRadius(), before.yRadius, 1e-12);
        ExpectNearPt(e->GetCenter(), storedCenter);
        // The movement has no part along the y axis, so it runs along the axis whose radius was
        // set.
        EXPECT_NEAR((e->GetCenter() - before.center) * before.yAxis, 0, 1e-12);
        e->SetYRadius(0.5);
        ASSERT_EQ(e->Update(), 1);
        // Setting the second radius rewrites the definition points again and must not disturb the
        // first.
        EXPECT_NEAR(e->GetXRadius(), 5, 1e-12);
        EXPECT_NEAR(e->GetYRadius(), 0.5, 1e-12);
        ExpectNearPt(e->GetXAxis(), before.xAxis);
        ExpectNearPt(e->GetYAxis(), before.yAxis);
        if (e->Flags().subType == ELLIPSE_THREE_POINTS)
            ExpectNearPt(e->GetCenter(), before.center);
        if (e->Flags().subType == ELLIPSE_PARALLELOGRAM)
            ExpectNearPt(e->RefPts(0), corner);
    }
}

TEST_F(EllipseTest, DegenerateDefinitionsAreRefusedAndKeepTheFields) {
    auto e = Make(ELLIPSE_DIAGONAL, {{0, 0, 0}, {4, 2, 0}});
    const EllipseData before = e->Data();
    // Both corners have the same y, so the second radius would be 0. Update answers 0 and leaves
    // the fields of the last good definition.
    const Pt3D flat[2] = {{0, 0, 0}, {4, 0, 0}};
    e->AssignPts(flat, 2);
    EXPECT_EQ(e->Update(), 0);
    EXPECT_TRUE(e->Data() == before);
    auto line = std::make_unique<EllipseClass>();
    line->SetSubType(ELLIPSE_PARALLELOGRAM);
    // The two sides have the same direction, so the parallelogram has no area and no plane.
    const Pt3D collinear[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line->AssignPts(collinear, 3);
    EXPECT_EQ(line->Update(), 0);
    EllipseClass empty;
    EXPECT_EQ(empty.Update(), 0);  // radii 0 make no ellipse
    EXPECT_EQ(empty.MoveEndTo(&flat[0], 1), 0);
}

}  // namespace
}  // namespace torvex::test
