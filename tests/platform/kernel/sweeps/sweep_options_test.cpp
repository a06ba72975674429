// The options-driven sweep on real curves: volumes against closed forms, the section's
// turn and orientation at the end, stops at a body, portions, sheets, and the wires
// made from bodies.
#include "platform/kernel/sweeps/sweep_options.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using namespace geom;

constexpr double kPi = std::numbers::pi;

BodyPtr Circle(const Point3& centre, const Point3& normal, double radius) {
    CircleRecord c;
    c.center = centre;
    c.normal = normal;
    // The circle's x axis must not run along its normal. A normal such as (1, 0, 0) has z = 0,
    // below 0.9, so it takes (0, 0, 1); a normal close to the z axis takes (1, 0, 0) instead.
    c.xAxis = std::abs(normal.z) < 0.9 ? Point3{0, 0, 1} : Point3{1, 0, 0};
    c.radius = radius;
    c.sweep = 2 * kPi;
    return makeCircleEdge(c).body;
}

BodyPtr Line(const Point3& a, const Point3& b) {
    return makeSegment(a, b).body;
}

// A rectangle of w by h about the origin in the plane x = 0 (a profile for paths along x).
BodyPtr Rectangle(double w, double h) {
    // The first corner is given again as the fifth point, which closes the outline with a fourth
    // edge. With w = 6 and h = 2 the corners lie at y = -3 and 3, z = -1 and 1.
    const std::vector<Point3> pts{
        {0, -w / 2, -h / 2}, {0, w / 2, -h / 2}, {0, w / 2, h / 2}, {0, -w / 2, h / 2}, {0, -w / 2, -h / 2}};
    return makePolylineWire(pts, true).body;
}

double Area(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p);
    // For surface properties the mass is the area, summed over the faces in the shape: one cap
    // gives that cap's area, a whole body gives its full skin.
    return p.Mass();
}

// The face of the solid whose plane is x = at, or null.
TopoDS_Face CapAt(const Body& body, double at) {
    for (TopExp_Explorer ex(shapeOf(body), TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& f = TopoDS::Face(ex.Current());
        // Without restriction to the face's bounds the adaptor is cheaper to set up, and only the
        // surface's type and plane are read here.
        BRepAdaptor_Surface s(f, Standard_False);
        if (s.GetType() != GeomAbs_Plane)
            continue;
        const gp_Pln pl = s.Plane();
        // IsParallel accepts both senses of the direction, so a cap counts whether its plane's
        // axis runs along +x or -x.
        if (pl.Axis().Direction().IsParallel(gp::DX(), 1e-6) && std::abs(pl.Location().X() - at) < 1e-6)
            return f;
        // Distance measures from the plane itself, so the answer does not depend on which point of
        // the plane serves as its origin.
        if (pl.Axis().Direction().IsParallel(gp::DX(), 1e-6) &&
            std::abs(pl.Distance(gp_Pnt(at, 0, 0))) < 1e-6)
            return f;
    }
    // A null face means no cap was found; callers must check IsNull before using it.
    return {};
}

TEST(SweepWithOptions, ACircleAlongALineIsACylinderAndASheetStaysASheet) {
    const BodyPtr circle = Circle({0, 0, 0}, {1, 0, 0}, 2.0);
    const BodyPtr path = Line({0, 0, 0}, {10, 0, 0});
    const OpResult solid = sweepWithOptions(*circle, *path, {});
    ASSERT_TRUE(solid.ok()) << solid.outcome.message;
    EXPECT_EQ(solid.body->kind(), BodyKind::solid);
    EXPECT_NEAR(test::volumeOf(*solid.body), kPi * 4 * 10, 1e-6);
    EXPECT_TRUE(test::isValid(*solid.body));

    SweepOptions sheet;
    sheet.solid = false;
    const OpResult open = sweepWithOptions(*circle, *path, sheet);
    ASSERT_TRUE(open.ok()) << open.outcome.message;
    EXPECT_EQ(open.body->kind(), BodyKind::sheet);
    // Only the side wall counts: 2 * pi * 2 * 10 = 40 pi. Two end discs would add another 8 pi, so
    // a sheet that had been capped fails here. That the solid's volume above is also 40 pi is a
    // coincidence of radius 2.
    EXPECT_NEAR(Area(shapeOf(*open.body)), 2 * kPi * 2 * 10, 1e-6);
}

TEST(SweepWithOptions, ATwistTurnsTheEndSection) {
    const BodyPtr profile = Rectangle(6, 2);
    const BodyPtr path = Line({0, 0, 0}, {20, 0, 0});
    SweepOptions o;
    o.twistRadians = kPi / 2;
    const OpResult r = sweepWithOptions(*profile, *path, o);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    // The end section is the start one turned by a quarter: 2 wide in y, 6 high in z.
    const TopoDS_Face end = CapAt(*r.body, 20);
    ASSERT_FALSE(end.IsNull());
    Bnd_Box box;
    // The box is computed from the exact geometry, not from a triangulation, so that it is tight
    // enough to tell the section's width and height to 1e-3.
    BRepBndLib::AddOptimal(end, box, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(y1 - y0, 2.0, 1e-3);
    EXPECT_NEAR(z1 - z0, 6.0, 1e-3);
    const OpResult plain = sweepWithOptions(*profile, *path, {});
    ASSERT_TRUE(plain.ok());
    // The untwisted sweep is an exact prism of 6 * 2 * 20 = 240 and sets the reference for the
    // twisted one, which is held only to 0.24.
    EXPECT_NEAR(test::volumeOf(*plain.body), 240, 1e-6);
    // Turning the section keeps its area.
    EXPECT_NEAR(test::volumeOf(*r.body), 12.0 * 20, 1e-3 * 240);
}

TEST(SweepWithOptions, ARigidSweepAlongAnArcKeepsTheSectionsNormal) {
    // A square in the plane x = 0 along an arc in the xy plane that turns by 60 degrees.
    const BodyPtr profile = Rectangle(1, 1);
    // The arc has radius 10 about (0, 10, 0). It leaves the origin along +x, square to the
    // profile, passes its 30 degree point and ends at about (8.66, 5, 0).
    const BodyPtr arc =
        makeArcThroughPoints({0, 0, 0}, {10 * std::sin(kPi / 6), 10 - 10 * std::cos(kPi / 6), 0},
                             {10 * std::sin(kPi / 3), 10 - 10 * std::cos(kPi / 3), 0})
            .body;
    ASSERT_TRUE(arc);
    SweepOptions o;
    o.rigid = true;
    const OpResult r = sweepWithOptions(*profile, *arc, o);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    // Both caps lie in planes x = constant: the section never turned.
    int caps = 0;
    for (TopExp_Explorer ex(shapeOf(*r.body), TopAbs_FACE); ex.More(); ex.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(ex.Current()), Standard_False);
        if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-6))
            ++caps;
    }
    // No side wall can be miscounted as a cap: the square's walls at z = -0.5 and 0.5 stay flat
    // but face z, and the other two bend with the arc.
    EXPECT_EQ(caps, 2);
    // Unrigid, the end cap turns with the arc.
    const OpResult turning = sweepWithOptions(*profile, *arc, {});
    ASSERT_TRUE(turning.ok()) << turning.outcome.message;
    int turned = 0;
    for (TopExp_Explorer ex(shapeOf(*turning.body), TopAbs_FACE); ex.More(); ex.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(ex.Current()), Standard_False);
        if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-6))
            ++turned;
    }
    // Only the start cap still faces x. The end cap follows the arc's tangent there, (0.5, 0.87,
    // 0), 60 degrees away.
    EXPECT_EQ(turned, 1);
}

TEST(SweepWithOptions, ADraftAlongALineIsAFrustumAndAlongAnArcGrowsTheCircle) {
    const double r = 2.0, len = 10.0, d = 5.0 * kPi / 180;
    const BodyPtr circle = Circle({0, 0, 0}, {1, 0, 0}, r);
    SweepOptions o;
    o.draftRadians = d;
    const OpResult straight = sweepWithOptions(*circle, *Line({0, 0, 0}, {len, 0, 0}), o);
    ASSERT_TRUE(straight.ok()) << straight.outcome.message;
    // A positive draft widens the section along the path: 2 + 10 * tan 5° is about 2.875, and the
    // frustum formula below then gives a volume of about 188.65.
    const double r2 = r + len * std::tan(d);
    EXPECT_NEAR(test::volumeOf(*straight.body), kPi * len / 3 * (r * r + r * r2 + r2 * r2), 1e-5);
    EXPECT_TRUE(test::isValid(*straight.body));

    // Along a quarter arc of radius 20 the circle grows by its length times tan d.
    const double R = 20.0;
    const BodyPtr arc =
        makeArcThroughPoints({0, 0, 0}, {R * std::sin(kPi / 4), R - R * std::cos(kPi / 4), 0}, {R, R, 0})
            .body;
    const OpResult curved = sweepWithOptions(*circle, *arc, o);
    ASSERT_TRUE(curved.ok()) << curved.outcome.message;
    EXPECT_TRUE(test::isValid(*curved.body));
    // The quarter arc is 20 * pi / 2, about 31.42 long, so the radius grows by about 2.75 to 4.75
    // and the end disc's area is about 70.8.
    const double grown = r + R * kPi / 2 * std::tan(d);
    // Starting from zero makes the area check fail if no end cap is found.
    double endArea = 0.0;
    for (TopExp_Explorer ex(shapeOf(*curved.body), TopAbs_FACE); ex.More(); ex.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(ex.Current()), Standard_False);
        // The arc ends at (20, 20, 0) heading along +y, so its cap lies in the plane y = 20. The
        // second branch recognises that cap by its direction alone; the start cap faces x and does
        // not match it.
        if (s.GetType() == GeomAbs_Plane && std::abs(s.Plane().Location().Y() - R) < 1e-3)
            endArea = Area(ex.Current());
        else if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DY(), 1e-6))
            endArea = Area(ex.Current());
    }
    EXPECT_NEAR(endArea, kPi * grown * grown, 1e-3 * kPi * grown * grown);

    // A square has no drafted form along the arc.
    const OpResult square = sweepWithOptions(*Rectangle(1, 1), *arc, o);
    EXPECT_FALSE(square.ok());
    EXPECT_EQ(square.outcome.fault, Fault::sweepOptionUnbuilt);
}

TEST(SweepWithOptions, UpToABlockStopsAtItsFaceAndAPortionHasThePointsLength) {
    const BodyPtr circle = Circle({0, 0, 0}, {1, 0, 0}, 1.0);
    const BodyPtr path = Line({0, 0, 0}, {20, 0, 0});
    Frame f;
    f.origin = {12, 0, 0};
    const BodyPtr block = makeBlock(f, 4, 6, 6).body;
    ASSERT_TRUE(block);
    SweepOptions o;
    // The option holds a plain pointer and does not keep the body alive, so `block` has to outlive
    // the sweep.
    o.upTo = block.get();
    const OpResult stopped = sweepWithOptions(*circle, *path, o);
    ASSERT_TRUE(stopped.ok()) << stopped.outcome.message;
    EXPECT_TRUE(test::isValid(*stopped.body));
    Bnd_Box box;
    BRepBndLib::AddOptimal(shapeOf(*block), box, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // A circle of radius 1 has area pi, so the volume divided by pi is the swept length. The
    // expected length is read from the block's own bounds, and must be used before x0 is
    // overwritten below.
    EXPECT_NEAR(test::volumeOf(*stopped.body), kPi * x0, 1e-5)
        << "the cylinder ends at the block's near face";

    // A body the sweep never reaches.
    f.origin = {0, 30, 0};
    const BodyPtr away = makeBlock(f, 2, 2, 2).body;
    o.upTo = away.get();
    const OpResult whole = sweepWithOptions(*circle, *path, o);
    ASSERT_TRUE(whole.ok()) << whole.outcome.message;
    EXPECT_NEAR(test::volumeOf(*whole.body), kPi * 20, 1e-5) << "a body out of the way stops nothing";

    SweepOptions part;
    part.portion = true;
    // The points lie off the path by 0.5 and run against its direction. The portion is still the
    // stretch between x = 4 and x = 15, 11 long, so neither the offset nor the order of the two
    // points changes it.
    part.portionStart = {15, 0.5, 0};
    part.portionEnd = {4, -0.5, 0};
    const OpResult portion = sweepWithOptions(*circle, *path, part);
    ASSERT_TRUE(portion.ok()) << portion.outcome.message;
    EXPECT_NEAR(test::volumeOf(*portion.body), kPi * 11, 1e-5);
    Bnd_Box pb;
    BRepBndLib::AddOptimal(shapeOf(*portion.body), pb, Standard_False);
    pb.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, 4.0, 1e-6);
    EXPECT_NEAR(x1, 15.0, 1e-6);
}

TEST(SweepWithOptions, BadInputFails) {
    const BodyPtr circle = Circle({0, 0, 0}, {1, 0, 0}, 1.0);
    const BodyPtr point = makePointBody({0, 0, 0}).body;
    const OpResult noPath = sweepWithOptions(*circle, *point, {});
    EXPECT_FALSE(noPath.ok());
    EXPECT_EQ(noPath.body, nullptr);
    // A bow tie crosses itself.
    const std::vector<Point3> bow{{0, -1, -1}, {0, 1, 1}, {0, 1, -1}, {0, -1, 1}, {0, -1, -1}};
    // The outline's two diagonals cross at the origin. The path is a plain line, so the refusal
    // can only come from the profile.
    const OpResult crossing =
        sweepWithOptions(*makePolylineWire(bow, true).body, *Line({0, 0, 0}, {5, 0, 0}), {});
    EXPECT_FALSE(crossing.ok());
    EXPECT_EQ(crossing.outcome.fault, Fault::outlineDegenerate);
    SweepOptions rigidTwist;
    rigidTwist.rigid = true;
    rigidTwist.twistRadians = 1.0;
    // The middle point is off the chord, so this is a true arc; the same options on a straight
    // path are accepted below.
    const BodyPtr arc = makeArcThroughPoints({0, 0, 0}, {3, 1, 0}, {6, 0, 0}).body;
    EXPECT_EQ(sweepWithOptions(*circle, *arc, rigidTwist).outcome.fault, Fault::sweepOptionUnbuilt);
    // Along a line a rigid section is the plain one, and twists.
    EXPECT_TRUE(sweepWithOptions(*circle, *Line({0, 0, 0}, {5, 0, 0}), rigidTwist).ok());
}

TEST(SweepWires, WiresOfTheFirstEdgesAndOfTheFirstEdge) {
    std::vector<Point3> pts;
    // 251 points make 250 edges, more than the limit of 200 passed below. Alternating y between 0
    // and 0.5 gives neighbouring edges different directions, so no two form one straight line.
    for (int i = 0; i <= 250; ++i)
        pts.push_back({static_cast<double>(i), (i % 2) * 0.5, 0});
    const BodyPtr zigzag = makePolylineWire(pts, false).body;
    ASSERT_EQ(zigzag->edgeCount(), 250);
    const OpResult wire = wireFromEdges(*zigzag, 200);
    ASSERT_TRUE(wire.ok()) << wire.outcome.message;
    // Going over the limit is no failure: the wire is cut to 200 edges. A body without edges is
    // refused.
    EXPECT_EQ(wire.body->edgeCount(), 200);
    EXPECT_FALSE(wireFromEdges(*makePointBody({0, 0, 0}).body, 200).ok());

    const OpResult first = wireFromFirstEdge(*zigzag);
    ASSERT_TRUE(first.ok()) << first.outcome.message;
    EXPECT_EQ(first.body->edgeCount(), 1);
    EXPECT_FALSE(wireFromFirstEdge(*makePointBody({0, 0, 0}).body).ok());

    Point3 v;
    // For a straight path v receives the vector from start to end, here (4, 1, 1) - (1, 1, 1) =
    // (3, 0, 0), with its length kept rather than scaled to 1.
    EXPECT_TRUE(straightPath(*Line({1, 1, 1}, {4, 1, 1}), v));
    EXPECT_NEAR(v.x, 3.0, 1e-12);
    EXPECT_FALSE(straightPath(*zigzag, v));
}

}  // namespace
}  // namespace tvk
