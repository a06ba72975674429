// Work-plane geometry: placing points on the plane in parallel and perspective
// views, local coordinates, the axis constraint with its ties, grid snapping
// (far points and unusable spacings included), and the in-plane test with
// the dimming of entities off the plane.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_geom.h"
#include "tests/cad_entities/workplane/cp_fakes.h"

using torvex::test::ExpectPt;
using torvex::test::FakeView;
using torvex::test::PlaneFixture;

namespace {

// A plane through `origin` with a turned frame (unit, orthogonal axes).
void TurnedFrame(CPClass* p, const Pt3D& origin) {
    Pt3D x(1, 1, 0);
    Pt3D n(0, 0.6, 0.8);
    x = x - n * (x * n);
    x.Normalize();
    p->SetAxes(x, n ^ x, n, origin);
    p->UpdateDisplayAxes();
}

class Entity : public EntData {
  public:
    Entity(int32_t type, std::initializer_list<Pt3D> points) {
        SetType(type);
        std::vector<Pt3D> pts(points);
        AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    }
};

}  // namespace

TEST(CPGeometryTest, ParallelPlacementAlongTheViewingDirection) {
    PlaneFixture f;
    FakeView top = FakeView::Looking(Pt3D(0, 0, 1));
    f.services.current = &top;
    f.services.window = &top;
    CPClass& p = f.active;
    ExpectPt(p.WorldToPlane(Pt3D(3, -4, 5)), Pt3D(3, -4, 0));
    const Pt3D tiny = p.WorldToPlane(Pt3D(5e-7, -5e-7, 2));
    EXPECT_EQ(tiny.x, 0.0);  // exactly zero, not a near-zero residue
    EXPECT_EQ(tiny.y, 0.0);
    EXPECT_EQ(tiny.z, 0.0);

    // An oblique view projects along its own direction, not the normal.
    FakeView oblique = FakeView::Looking(Pt3D(1, 0, 1));
    f.services.current = &oblique;
    const Pt3D r = p.WorldToPlane(Pt3D(0, 0, 2));
    ExpectPt(r, Pt3D(-2, 0, 0));

    // Seen edge-on (direction parallel to the plane) the effective frame faces
    // the viewer, so the point still lands on a plane.
    FakeView edge = FakeView::Looking(Pt3D(0, -1, 0));
    f.services.current = &edge;
    p.UpdateDisplayAxes();
    const Pt3D e = p.WorldToPlane(Pt3D(1, 7, 2));
    EXPECT_NEAR((e - p.GetOrigin()) * p.GetNormal(), 0.0, 1e-9);
}

TEST(CPGeometryTest, PerspectivePlacementLandsWithinTwoPixels) {
    PlaneFixture f;
    FakeView v = FakeView::Looking(Pt3D(0.2, -0.5, 1), 20.0);
    v.perspective = 25.0;
    f.services.current = &v;
    f.services.window = &v;
    TurnedFrame(&f.active, Pt3D(1, 2, 0.5));
    const Pt3D targets[] = {{0, 0, 0}, {3, -2, 4}, {-5, 5, -1}, {6, 1, 2}, {-2, -3, 3}, {0.5, 8, -2}};
    for (const Pt3D& p : targets) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Pt3D r = f.active.WorldToPlane(p);
        double tx = 0, ty = 0, rx = 0, ry = 0;
        v.WorldToScreenD(p, &tx, &ty);
        v.WorldToScreenD(r, &rx, &ry);
        EXPECT_LT(std::fabs(rx - tx), 2.0);
        EXPECT_LT(std::fabs(ry - ty), 2.0);
        EXPECT_NEAR((r - f.active.GetOrigin()) * f.active.GetNormal(), 0.0, 1e-9);  // on the plane
    }
}

TEST(CPGeometryTest, PerspectiveFirstEstimateReturnedWithoutSearch) {
    PlaneFixture f;
    FakeView v = FakeView::Looking(Pt3D(0.2, -0.5, 1), 20.0);
    v.perspective = 30.0;
    f.services.current = &v;
    f.services.window = &v;
    // A point of the plane is its own first estimate.
    const Pt3D on(2.25, -1.5, 0);
    const Pt3D r = f.active.WorldToPlane(on);
    EXPECT_EQ(r.x, on.x);
    EXPECT_EQ(r.y, on.y);
    EXPECT_EQ(r.z, on.z);
}

TEST(CPGeometryTest, LocalCoordinates) {
    PlaneFixture f;
    CPClass& p = f.active;
    TurnedFrame(&p, Pt3D(1, 2, 3));
    ExpectPt(p.WorldToLocal(p.GetOrigin()), Pt3D(0, 0, 0));
    ExpectPt(p.WorldToLocal(p.GetOrigin() - p.GetXAxis() * 3), Pt3D(-3, 0, 0));
    const Pt3D q(-4.5, 7.25, 0.125);
    ExpectPt(p.LocalToWorld(p.WorldToLocal(q)), q);
    ExpectPt(p.VectorToLocal(p.GetNormal() * 2), Pt3D(0, 0, 2));
    ExpectPt(p.LocalVectorToWorld(Pt3D(0, -2, 0)), p.GetYAxis() * -2);

    // Axes of any length still give true lengths.
    p.SetAxes(Pt3D(5, 0, 0), Pt3D(0, 0.5, 0), Pt3D(0, 0, 2), Pt3D(0, 0, 0));
    p.UpdateDisplayAxes();
    ExpectPt(p.WorldToLocal(Pt3D(3, -4, 1)), Pt3D(3, -4, 1));
}

TEST(CPGeometryTest, AxisConstraintModesAndTies) {
    PlaneFixture f;
    const CPClass& p = f.active;
    const Pt3D base(1, 1, 0);
    struct Row {
        const char* label;
        int16_t mode;
        Pt3D in;
        Pt3D out;
    } rows[] = {
        {"nearest: X", 0, {5, 1.5, 0}, {5, 1, 0}},
        {"nearest: Y", 0, {1.5, -6, 0}, {1, -6, 0}},
        {"nearest: on the first diagonal stays", 0, {3, 3, 0}, {3, 3, 0}},
        {"nearest: on the second diagonal stays", 0, {-1, 3, 0}, {-1, 3, 0}},
        {"nearest: all equal (above the base) stays", 0, {1, 1, 5}, {1, 1, 5}},
        {"X", 1, {4, 7, 2}, {4, 1, 0}},
        {"Y", 2, {4, 7, 2}, {1, 7, 0}},
        {"first diagonal", 3, {3, 1, 0}, {2, 2, 0}},
        {"normal", 4, {4, 7, 2}, {1, 1, 2}},
        {"other mode", 5, {4, 7, 2}, {4, 7, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Pt3D q = row.in;
        p.ConstrainToAxis(row.mode, base, &q);
        ExpectPt(q, row.out);
    }
}

TEST(CPGeometryTest, GridSnapRoundsHalvesAwayFromOriginAndComesBackToThePlane) {
    PlaneFixture f;
    CPClass& p = f.active;
    struct Row {
        Pt3D in;
        double spacing;
        Pt3D out;
    } rows[] = {
        {{2.5, -2.5, 0}, 1.0, {3, -3, 0}},
        {{0.2, 0.74, 3}, 0.5, {0, 0.5, 0}},                 // above the plane: back in it
        {{40000.4, -70000.6, 0}, 1.0, {40000, -70001, 0}},  // past a 16-bit count
        {{3.0e12 + 0.6, 1.25e9, 0}, 0.5, {3.0e12 + 0.5, 1.25e9, 0}},
    };
    for (const Row& row : rows) {
        Pt3D q = row.in;
        EXPECT_TRUE(p.SnapToSpacing(row.spacing, row.spacing, &q));
        ExpectPt(q, row.out, 1e-6);
    }
    // Measured from the plane's own origin.
    p.SetAxes(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0.3, 0.3, 0));
    p.UpdateDisplayAxes();
    Pt3D q(1.2, -0.9, 0);
    p.SnapToSpacing(1, 1, &q);
    ExpectPt(q, Pt3D(1.3, -0.7, 0));
}

TEST(CPGeometryTest, UnusableSpacingsPlaceWithoutRounding) {
    PlaneFixture f;
    const double bad[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double s : bad) {
        SCOPED_TRACE(s);
        Pt3D q(1.3, 2.6, 4);
        EXPECT_FALSE(f.active.SnapToSpacing(s, 1.0, &q));
        ExpectPt(q, Pt3D(1.3, 2.6, 0));
        q.Set(1.3, 2.6, 4);
        EXPECT_FALSE(f.active.SnapToSpacing(1.0, s, &q));
        ExpectPt(q, Pt3D(1.3, 2.6, 0));
    }
    // The grid preferences go through the same check.
    f.services.grid.snapDX = 0.0;
    Pt3D q(1.3, 2.6, 0);
    EXPECT_FALSE(f.active.SnapToGrid(&q));
    f.services.grid.snapDX = 0.5;
    f.services.grid.snapDY = 0.5;
    EXPECT_TRUE(f.active.SnapToGrid(&q));
    ExpectPt(q, Pt3D(1.5, 2.5, 0));
}

TEST(CPGeometryTest, InPlaneTestAndDimming) {
    PlaneFixture f;
    // Curves are evaluated along their two def points; a circle (centre and a
    // point far off the plane) is evaluated at points on the plane.
    f.services.evaluate = [](const EntData& e, double t, Pt3D* out) {
        if (e.Type() == ENT_CIRCLE) {
            *out = Pt3D(std::cos(t * 6.28), std::sin(t * 6.28), 0);
            return true;
        }
        const Pt3D a = e.RefPts(0);
        const Pt3D b = e.RefPts(1);
        *out = a + (b - a) * t;
        return true;
    };
    Entity nearLine(ENT_LINE, {{0, 0, 0.00005}, {4, 1, 0.00005}});
    Entity offLine(ENT_LINE, {{0, 0, 0.0002}, {4, 1, 0.0002}});
    Entity circle(ENT_CIRCLE, {{0, 0, 9}, {0, 0, 9}});
    Entity point(ENT_POINT, {{2, 2, 0.00005}});
    Entity offPoint(ENT_POINT, {{2, 2, 1}});
    Entity text(ENT_TEXT, {{0, 0, 0}});
    EXPECT_TRUE(cp_LiesInActivePlane(nearLine));
    EXPECT_FALSE(cp_LiesInActivePlane(offLine));
    EXPECT_TRUE(cp_LiesInActivePlane(circle));
    EXPECT_TRUE(cp_LiesInActivePlane(point));
    EXPECT_FALSE(cp_LiesInActivePlane(text));

    AppSettingsScope app;
    ASSERT_TRUE(app.Ok());
    f.services.background = Color8(200, 100, 0);
    const Color8 pen(0, 200, 50);
    struct Row {
        const char* label;
        bool switchOn;
        const EntData* entity;
        Color8 expected;
    } rows[] = {
        {"switch off", false, &offLine, pen},
        {"in plane", true, &nearLine, pen},
        {"off plane line", true, &offLine, Color8(160, 120, 10)},
        {"off plane point", true, &offPoint, Color8(160, 120, 10)},
        {"not a curve or point", true, &text, pen},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        globals->DimOffPlane = row.switchOn ? 1 : 0;
        Color8 c = pen;
        cp_DimOffPlaneColor(*row.entity, &c);
        EXPECT_EQ(c, row.expected);
    }
}
