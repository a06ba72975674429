// Net surfaces through crossing curves, measured against the curves they pass through;
// lofts between cylinder sheets measured for tangency at both ends; the apex loft.
#include "platform/kernel/sweeps/surface_nets.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/section_curve_occt.h"
#include "platform/kernel/sweeps/surface_build.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using namespace geom;

constexpr double kPi = std::numbers::pi;

BodyPtr Arc(const Point3& a, const Point3& b, const Point3& c) {
    return makeArcThroughPoints(a, b, c).body;
}
BodyPtr Line(const Point3& a, const Point3& b) {
    return makeSegment(a, b).body;
}

BodyPtr Circle(double z, double radius, double x = 0.0) {
    CircleRecord c;
    c.center = {x, 0, z};
    c.radius = radius;
    c.sweep = 2 * kPi;
    return makeCircleEdge(c).body;
}

TopoDS_Face FirstFace(const Body& body) {
    TopExp_Explorer ex(shapeOf(body), TopAbs_FACE);
    return ex.More() ? TopoDS::Face(ex.Current()) : TopoDS_Face();
}

// The largest distance from points along the curve to the body's first face surface.
double Deviation(const Body& curve, const Body& sheet) {
    const Handle(Geom_BSplineCurve) c = sectionCurve(curve);
    const Handle(Geom_Surface) s = BRep_Tool::Surface(FirstFace(sheet));
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    // One projector: its search grid over the surface is built once.
    GeomAPI_ProjectPointOnSurf proj;
    proj.Init(s, u0, u1, v0, v1);
    double worst = 0.0;
    for (int k = 0; k <= 20; ++k) {
        const double t = c->FirstParameter() + (c->LastParameter() - c->FirstParameter()) * k / 20.0;
        proj.Perform(c->Value(t));
        worst = std::max(worst, proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9);
    }
    return worst;
}

// A 3 x 3 net over a square of side 10: the first family runs along x at y = 0, 5, 10
// (arcs rising to 2, 3 and 2), the second along y at x = 0, 5, 10 (the middle one an
// arc through the first family's peaks).
struct Net {
    std::vector<BodyPtr> first, second;
};
Net ThreeByThree(double lift) {
    Net n;
    n.first = {Arc({0, 0, 0}, {5, 0, 2}, {10, 0, 0}), Arc({0, 5, 0}, {5, 5, 3}, {10, 5, 0}),
               Arc({0, 10, 0}, {5, 10, 2}, {10, 10, 0})};
    n.second = {Line({0, 0, 0}, {0, 10, 0}), Arc({5, 0, 2}, {5, 5, 3 + lift}, {5, 10, 2}),
                Line({10, 0, 0}, {10, 10, 0})};
    return n;
}

TEST(NetSurface, PassesThroughEveryCurveOfBothFamilies) {
    struct Case {
        const char* name;
        bool reverseFirst;  // the first family's curves given running the other way
    };
    for (const Case& c : {Case{"as drawn", false}, Case{"first family reversed", true}}) {
        SCOPED_TRACE(c.name);
        Net n = ThreeByThree(0.0);
        if (c.reverseFirst)
            n.first = {Arc({10, 0, 0}, {5, 0, 2}, {0, 0, 0}), Arc({10, 5, 0}, {5, 5, 3}, {0, 5, 0}),
                       Arc({10, 10, 0}, {5, 10, 2}, {0, 10, 0})};
        const OpResult net = netSurface(n.first, n.second);
        ASSERT_TRUE(net.ok()) << net.outcome.message;
        EXPECT_EQ(net.body->faceCount(), 1);
        EXPECT_EQ(net.body->kind(), BodyKind::sheet);
        EXPECT_TRUE(test::isValid(*net.body));
        for (const BodyPtr& curve : n.first)
            EXPECT_LT(Deviation(*curve, *net.body), 1e-6);
        for (const BodyPtr& curve : n.second)
            EXPECT_LT(Deviation(*curve, *net.body), 1e-6);
    }
}

// A cubic B-spline edge from a to b, bowed up by `rise` in its middle.
BodyPtr Bow(const Point3& a, const Point3& b, double rise) {
    BSplineRecord r;
    r.degree = 3;
    r.poles = {a,
               {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3, rise},
               {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3, rise},
               b};
    r.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    return makeBSplineEdge(r).body;
}

// The boundaries of a four-sided net meet at their ends; a boundary given as an
// edge turned round (the wire runs against its curve) is followed the way it runs.
TEST(NetSurface, FourBoundariesMeetingAtTheirEndsGiveTheCoonsPatchThroughAllFour) {
    const BodyPtr bottom = Bow({0, 0, 0}, {9, 0, 0}, 2), top = Bow({0, 9, 0}, {9, 9, 0}, 1);
    const BodyPtr left = Bow({0, 0, 0}, {0, 9, 0}, -1), right = Bow({9, 0, 0}, {9, 9, 0}, 3);
    // The top boundary as the reversed edge of a curve drawn from (9, 9) to (0, 9).
    const BodyPtr drawnBack = Bow({9, 9, 0}, {0, 9, 0}, 1);
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(shapeOf(*drawnBack), TopAbs_EDGE).Current());
    const BodyPtr turned = makeOneEdgeWireBody(TopoDS::Edge(edge.Reversed()));
    const Handle(Geom_BSplineCurve) runs = sectionCurve(*turned);
    ASSERT_FALSE(runs.IsNull());
    EXPECT_LT(runs->StartPoint().Distance(gp_Pnt(0, 9, 0)), 1e-12);
    EXPECT_LT(runs->EndPoint().Distance(gp_Pnt(9, 9, 0)), 1e-12);
    for (const BodyPtr& upper : {top, turned}) {
        const std::vector<BodyPtr> first{bottom, upper}, second{left, right};
        const OpResult net = netSurface(first, second);
        ASSERT_TRUE(net.ok()) << net.outcome.message;
        EXPECT_EQ(net.body->faceCount(), 1);
        EXPECT_TRUE(test::isValid(*net.body));
        for (const BodyPtr& curve : {bottom, top, left, right})
            EXPECT_LT(Deviation(*curve, *net.body), 1e-6);
    }
}

TEST(NetSurface, RefusesCurvesThatDoNotMeetOrAreTooFew) {
    const Net apart = ThreeByThree(1.0);
    const OpResult gap = netSurface(apart.first, apart.second);
    EXPECT_FALSE(gap.ok());
    EXPECT_EQ(gap.outcome.fault, Fault::netCurvesApart);
    EXPECT_FALSE(gap.body);

    const Net n = ThreeByThree(0.0);
    const std::vector<BodyPtr> one{n.first.front()};
    EXPECT_EQ(netSurface(one, n.second).outcome.fault, Fault::tooFewSections);
    // The first family out of order across the second.
    const std::vector<BodyPtr> shuffled{n.first[1], n.first[0], n.first[2]};
    EXPECT_EQ(netSurface(shuffled, n.second).outcome.fault, Fault::netCurvesApart);
}

// The angle (degrees) between the sheet's normal and the cylinder's radial direction
// at points along the circle of radius r about (x, 0) at height z.
double WorstAngle(const Body& sheet, double z, double r, double x) {
    const Handle(Geom_Surface) s = BRep_Tool::Surface(FirstFace(sheet));
    double worst = 0.0;
    for (int k = 0; k < 24; ++k) {
        const double a = 2 * kPi * k / 24.0;
        const gp_Pnt p(x + r * std::cos(a), r * std::sin(a), z);
        GeomAPI_ProjectPointOnSurf proj(p, s);
        if (proj.NbPoints() == 0 || proj.LowerDistance() > 1e-5)
            return 90.0;
        double u = 0, v = 0;
        proj.LowerDistanceParameters(u, v);
        GeomLProp_SLProps props(s, u, v, 1, 1e-9);
        if (!props.IsNormalDefined())
            return 90.0;
        const gp_Dir radial(std::cos(a), std::sin(a), 0);
        const double angle = std::acos(std::min(1.0, std::abs(props.Normal().Dot(radial)))) * 180.0 / kPi;
        worst = std::max(worst, angle);
    }
    return worst;
}

// A circle of the given radius in the plane z = 0 about the z axis, starting at the
// angle `start` (radians).
BodyPtr FlatCircle(double radius, double start) {
    CircleRecord c;
    c.radius = radius;
    c.xAxis = {std::cos(start), std::sin(start), 0};
    c.sweep = 2 * kPi;
    return makeCircleEdge(c).body;
}

// Skins along several guides: an open solid of three circles capped at both ends,
// and a ring of four circles about the z axis run round along two closed guides
// drawn from another point than the first section, as a sheet and as a solid.
TEST(NetSkin, SolidsAndClosedSkinsAlongSeveralGuides) {
    const std::vector<BodyPtr> stack{Circle(0, 2), Circle(5, 3), Circle(10, 2)};
    const std::vector<BodyPtr> sides{Arc({2, 0, 0}, {3, 0, 5}, {2, 0, 10}),
                                     Arc({-2, 0, 0}, {-3, 0, 5}, {-2, 0, 10})};
    SkinOptions solid;
    solid.solid = true;
    const OpResult capped = netSkin(stack, sides, solid);
    ASSERT_TRUE(capped.ok()) << capped.outcome.message;
    EXPECT_EQ(capped.body->kind(), BodyKind::solid);
    EXPECT_TRUE(test::isValid(*capped.body));
    EXPECT_EQ(capped.body->faceCount(), 3) << "the skin and two caps";
    // Between the cylinder of radius 2 and that of radius 3 over the same height.
    const double v = test::volumeOf(*capped.body);
    EXPECT_GT(v, kPi * 4 * 10);
    EXPECT_LT(v, kPi * 9 * 10);

    std::vector<BodyPtr> rings;
    for (int i = 0; i < 4; ++i) {
        CircleRecord c;
        const double a = kPi / 2 * i;
        c.center = {10 * std::cos(a), 10 * std::sin(a), 0};
        c.normal = {-std::sin(a), std::cos(a), 0};
        c.xAxis = {std::cos(a), std::sin(a), 0};
        c.radius = 1;
        c.sweep = 2 * kPi;
        rings.push_back(makeCircleEdge(c).body);
    }
    const std::vector<BodyPtr> round{FlatCircle(11, kPi / 4), FlatCircle(9, kPi / 4)};
    SkinOptions closed;
    closed.closed = true;
    closed.solid = false;
    const OpResult ring = netSkin(rings, round, closed);
    ASSERT_TRUE(ring.ok()) << ring.outcome.message;
    EXPECT_EQ(ring.body->kind(), BodyKind::sheet);
    EXPECT_TRUE(test::isValid(*ring.body));
    for (const BodyPtr& curve : rings)
        EXPECT_LT(Deviation(*curve, *ring.body), 1e-6);
    for (const BodyPtr& curve : round)
        EXPECT_LT(Deviation(*curve, *ring.body), 1e-6);
    closed.solid = true;
    const OpResult torus = netSkin(rings, round, closed);
    ASSERT_TRUE(torus.ok()) << torus.outcome.message;
    EXPECT_EQ(torus.body->kind(), BodyKind::solid);
    EXPECT_TRUE(test::isValid(*torus.body));
    // Near the torus of radii 10 and 1.
    EXPECT_NEAR(test::volumeOf(*torus.body), 2 * kPi * kPi * 10, 0.15 * 2 * kPi * kPi * 10);

    // An open guide cannot run a closed skin round.
    const std::vector<BodyPtr> open{Arc({11, 0, 0}, {0, 11, 0}, {-11, 0, 0}), FlatCircle(9, 0)};
    EXPECT_FALSE(netSkin(rings, open, closed).ok());
}

TEST(Loft, LeavesAndReachesCylinderSheetsTangentially) {
    // Cylinder sheets z 0..10 radius 5, and z 20..30 radius 3 moved 2 along x.
    const BodyPtr lower = extrudeWire(*Circle(0, 5), {0, 0, 10}).body;
    const BodyPtr upper = extrudeWire(*Circle(20, 3, 2), {0, 0, 10}).body;
    ASSERT_TRUE(lower && upper);
    struct Case {
        const char* name;
        double factor;
    };
    for (const Case& c : {Case{"factor 1", 1.0}, Case{"factor 0.5", 0.5}, Case{"factor 0 read as 1", 0.0}}) {
        SCOPED_TRACE(c.name);
        const std::vector<LoftSection> sections{{Circle(10, 5), lower, c.factor},
                                                {Circle(20, 3, 2), upper, c.factor}};
        const OpResult loft = loftSections(sections);
        ASSERT_TRUE(loft.ok()) << loft.outcome.message;
        EXPECT_TRUE(test::isValid(*loft.body));
        EXPECT_LT(WorstAngle(*loft.body, 10, 5, 0), 0.5);
        EXPECT_LT(WorstAngle(*loft.body, 20, 3, 2), 0.5);
    }
}

// Two flat strips 4 wide, y 0 .. 1 in z = 0 and y 3 .. 4 in z = 2, bridged from the
// first's edge y = 1 to the second's edge y = 3: the loft leaves and reaches them away
// from their material all along, the samples at the strips' corners too, so that it
// never folds back over either strip.
TEST(Loft, OpenSectionsLeaveTheirFacesAwayFromThemUpToTheCorners) {
    const BodyPtr lower = extrudeWire(*Line({0, 0, 0}, {4, 0, 0}), {0, 1, 0}).body;
    const BodyPtr upper = extrudeWire(*Line({0, 3, 2}, {4, 3, 2}), {0, 1, 0}).body;
    ASSERT_TRUE(lower && upper);
    for (bool upward : {true, false}) {
        SCOPED_TRACE(upward ? "from the lower strip" : "from the upper strip");
        std::vector<LoftSection> sections{{Line({0, 1, 0}, {4, 1, 0}), lower, 1.0},
                                          {Line({0, 3, 2}, {4, 3, 2}), upper, 1.0}};
        if (!upward)
            std::swap(sections[0], sections[1]);
        const OpResult loft = loftSections(sections);
        ASSERT_TRUE(loft.ok()) << loft.outcome.message;
        BRepAdaptor_Surface s(FirstFace(*loft.body));
        double lowest = 1e9, highest = -1e9;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                const gp_Pnt p =
                    s.Value(s.FirstUParameter() + (s.LastUParameter() - s.FirstUParameter()) * i / 20,
                            s.FirstVParameter() + (s.LastVParameter() - s.FirstVParameter()) * j / 20);
                lowest = std::min(lowest, p.Y());
                highest = std::max(highest, p.Y());
            }
        EXPECT_NEAR(lowest, 1.0, 1e-6);
        EXPECT_NEAR(highest, 3.0, 1e-6);
    }
}

TEST(Loft, ThroughSectionsWithoutFacesAndItsRefusals) {
    const std::vector<LoftSection> three{
        {Circle(0, 5), nullptr}, {Circle(5, 4), nullptr}, {Circle(10, 5), nullptr}};
    const OpResult loft = loftSections(three);
    ASSERT_TRUE(loft.ok()) << loft.outcome.message;
    for (const LoftSection& s : three)
        EXPECT_LT(Deviation(*s.curve, *loft.body), 1e-3);

    const std::vector<LoftSection> one{{Circle(0, 5), nullptr}};
    EXPECT_EQ(loftSections(one).outcome.fault, Fault::tooFewSections);
    const std::vector<LoftSection> mixed{{Circle(0, 5), nullptr}, {Line({0, 0, 5}, {5, 0, 5}), nullptr}};
    EXPECT_FALSE(loftSections(mixed).ok());
    // A tangent section that does not lie on its face.
    const BodyPtr far = extrudeWire(*Circle(50, 5), {0, 0, 10}).body;
    const std::vector<LoftSection> off{{Circle(0, 5), far}, {Circle(10, 5), nullptr}};
    EXPECT_FALSE(loftSections(off).ok());
}

TEST(Loft, ToAnApexMeetsItsPoint) {
    const OpResult cone = loftToApex(*Circle(0, 5), {0, 0, 8});
    ASSERT_TRUE(cone.ok()) << cone.outcome.message;
    EXPECT_TRUE(test::isValid(*cone.body));
    EXPECT_EQ(cone.body->kind(), BodyKind::sheet);
    BRepExtrema_DistShapeShape d(shapeOf(*cone.body), BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 8)).Vertex());
    ASSERT_TRUE(d.IsDone());
    EXPECT_LT(d.Value(), 1e-6);
    EXPECT_FALSE(loftToApex(*Circle(0, 5), {0, 0, NAN}).ok());
}

}  // namespace
}  // namespace tvk
