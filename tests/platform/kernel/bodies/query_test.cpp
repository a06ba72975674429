// Queries of bodies: mass properties of primitives against their analytic values, planar-face
// properties, boxes, topology counts and closedness, nearest points, ray tests and containment on a
// block, and the validity check on a good and a broken body.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ids.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace {

using namespace tvk;
using tvk::test::withFreshIds;
constexpr double kPi = std::numbers::pi;

// A 2 x 4 x 6 block with its corner at the origin.
BodyPtr block() {
    return withFreshIds(makeBlock(Frame{{1.0, 2.0, 3.0}}, 2.0, 4.0, 6.0));
}

int faceWithNormal(const Body& body, const Point3& n) {
    for (int f = 0; f < body.faceCount(); ++f) {
        double u0, u1, v0, v1;
        EXPECT_TRUE(faceParamRange(body, f, u0, u1, v0, v1).ok());
        Point3 p, normal;
        EXPECT_TRUE(evalFace(body, f, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, normal).ok());
        if (std::fabs(normal.x - n.x) + std::fabs(normal.y - n.y) + std::fabs(normal.z - n.z) < 1e-9)
            return f;
    }
    return -1;
}

struct MassCase {
    std::string name;
    std::function<OpResult()> make;
    double volume;
    Point3 centroid;
    std::array<double, 3> moments;  // principal moments, any order
};

std::vector<MassCase> massCases() {
    const double r = 1.5, h = 4.0;
    const double vCyl = kPi * r * r * h;
    const double vSph = 4.0 / 3.0 * kPi * r * r * r;
    const double vCone = vCyl / 3.0;
    const double R = 3.0, t = 0.5, vTor = 2.0 * kPi * kPi * R * t * t;
    const double a = 3.0, b = 2.0, c = 1.0, vEll = 4.0 / 3.0 * kPi * a * b * c;
    return {
        {"block",
         [] {
             return makeBlock(Frame{{1, 2, 3}}, 2.0, 4.0, 6.0);
         },
         48.0,
         {1, 2, 3},
         {48.0 * (16 + 36) / 12, 48.0 * (4 + 36) / 12, 48.0 * (4 + 16) / 12}},
        {"sphere",
         [=] {
             return makeSphere({1, -1, 2}, r);
         },
         vSph,
         {1, -1, 2},
         {0.4 * vSph * r * r, 0.4 * vSph * r * r, 0.4 * vSph * r * r}},
        {"cylinder",
         [=] {
             return makeCylinderCone({0, 0, 0}, {0, 0, h}, r, r, r, {1, 0, 0});
         },
         vCyl,
         {0, 0, h / 2},
         {vCyl * r * r / 2, vCyl * (3 * r * r + h * h) / 12, vCyl * (3 * r * r + h * h) / 12}},
        {"cone",
         [=] {
             return makeCylinderCone({0, 0, 0}, {0, 0, h}, r, r, 0.0, {1, 0, 0});
         },
         vCone,
         {0, 0, h / 4},
         {0.3 * vCone * r * r, vCone * (3.0 / 20 * r * r + 3.0 / 80 * h * h),
          vCone * (3.0 / 20 * r * r + 3.0 / 80 * h * h)}},
        {"torus",
         [=] { return makeTorus(Frame{}, R, t); },
         vTor,
         {0, 0, 0},
         {vTor * (R * R + 0.75 * t * t), vTor * (0.5 * R * R + 0.625 * t * t),
          vTor * (0.5 * R * R + 0.625 * t * t)}},
        {"ellipsoid",
         [=] { return makeEllipsoid(Frame{}, a, b, c); },
         vEll,
         {0, 0, 0},
         {vEll * (b * b + c * c) / 5, vEll * (a * a + c * c) / 5, vEll * (a * a + b * b) / 5}},
    };
}

class MassOfPrimitive : public ::testing::TestWithParam<MassCase> {};

TEST_P(MassOfPrimitive, MatchesAnalyticValues) {
    const MassCase& mc = GetParam();
    const BodyPtr body = withFreshIds(mc.make());
    MassProperties mp;
    const Outcome o = massProperties(*body, mp);
    ASSERT_TRUE(o.ok()) << o.message;
    const double tol = 2e-3;
    EXPECT_NEAR(mp.volume, mc.volume, tol * mc.volume);
    const double size = std::cbrt(mc.volume);
    EXPECT_NEAR(mp.centroid.x, mc.centroid.x, tol * size);
    EXPECT_NEAR(mp.centroid.y, mc.centroid.y, tol * size);
    EXPECT_NEAR(mp.centroid.z, mc.centroid.z, tol * size);
    std::array<double, 3> got = mp.principalMoments, want = mc.moments;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol * want[2]) << "moment " << i;
    // The tensor's trace is the sum of the principal moments; the axes are unit and square.
    EXPECT_NEAR(mp.inertia[0] + mp.inertia[1] + mp.inertia[2], want[0] + want[1] + want[2], tol * want[2]);
    for (int i = 0; i < 3; ++i) {
        const Point3& ax = mp.principalAxes[i];
        EXPECT_NEAR(std::hypot(ax.x, ax.y, ax.z), 1.0, 1e-9);
        const Point3& bx = mp.principalAxes[(i + 1) % 3];
        EXPECT_NEAR(ax.x * bx.x + ax.y * bx.y + ax.z * bx.z, 0.0, 1e-6);
    }
    EXPECT_LE(mp.accuracy, kMeasureAccuracy);

    double v = 0.0;
    ASSERT_TRUE(volume(*body, v).ok());
    EXPECT_NEAR(v, mc.volume, tol * mc.volume);
}

INSTANTIATE_TEST_SUITE_P(Primitives, MassOfPrimitive, ::testing::ValuesIn(massCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(Measures, AreaPlanarPropertiesAndFailures) {
    const BodyPtr b = block();
    double a = 0.0;
    ASSERT_TRUE(area(*b, a).ok());
    EXPECT_NEAR(a, 2 * (8 + 24 + 12), 1e-6);
    EXPECT_NEAR(totalEdgeLength(*b), 4 * (2 + 4 + 6), 1e-9);

    // The top face: 2 x 4 at z = 6, centre (1, 2, 6); second moments b h^3 / 12 about the centroid.
    const int top = faceWithNormal(*b, {0, 0, 1});
    ASSERT_GE(top, 0);
    PlanarProperties pp;
    ASSERT_TRUE(planarProperties(*b, top, pp).ok());
    EXPECT_TRUE(pp.planar);
    EXPECT_NEAR(pp.area, 8.0, 1e-9);
    EXPECT_NEAR(pp.centroid.x, 1.0, 1e-9);
    EXPECT_NEAR(pp.centroid.y, 2.0, 1e-9);
    EXPECT_NEAR(pp.centroid.z, 6.0, 1e-9);
    std::array<double, 2> m = pp.moments;
    std::sort(m.begin(), m.end());
    EXPECT_NEAR(m[0], 4.0 * 8.0 / 12.0, 1e-6);   // about the long axis: b h^3/12 = 4 * 2^3 / 12
    EXPECT_NEAR(m[1], 2.0 * 64.0 / 12.0, 1e-6);  // about the short axis: 2 * 4^3 / 12
    for (const Point3& ax : pp.axes)
        EXPECT_NEAR(ax.z, 0.0, 1e-9);
    EXPECT_NEAR(pp.perimeter, 12.0, 1e-9);

    // A curved face: its area and perimeter, the rest zero.
    const BodyPtr cyl = withFreshIds(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1.0, 1.0, 1.0, {1, 0, 0}));
    bool sawCurved = false;
    for (int f = 0; f < cyl->faceCount(); ++f) {
        ASSERT_TRUE(planarProperties(*cyl, f, pp).ok());
        if (pp.planar)
            continue;
        sawCurved = true;
        EXPECT_NEAR(pp.area, 4 * kPi, 1e-6);
        EXPECT_NEAR(pp.perimeter, 4 * kPi, 1e-6) << "two circles; the seam is no edge";
        EXPECT_EQ(pp.centroid, Point3{});
        EXPECT_EQ(pp.moments[0], 0.0);
    }
    EXPECT_TRUE(sawCurved);

    EXPECT_EQ(planarProperties(*b, 6, pp).code, Code::invalidArgument);
    const BodyPtr empty = makeBody(TopoDS_Shape());
    double v = 0.0;
    EXPECT_FALSE(volume(*empty, v).ok());
    EXPECT_EQ(v, -1.0);
    MassProperties mp;
    EXPECT_FALSE(massProperties(*empty, mp).ok());
    EXPECT_TRUE(boundingBox(*empty).empty);
    EXPECT_TRUE(roughBoundingBox(*empty).empty);
}

// A solid turned about z from its profile in the x-z plane (closed, in order).
BodyPtr turned(const std::vector<std::function<TopoDS_Edge()>>& edges) {
    BRepBuilderAPI_MakeWire wire;
    for (const auto& edge : edges)
        wire.Add(edge());
    const TopoDS_Face profile = BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True);
    return makeBody(BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp::Origin(), gp::DZ())).Shape());
}

// The sheet z = x^2 over [0, 1] x [0, w]: a quadratic Bezier in x (the parabola
// exactly, x running linearly) by a line in y.
BodyPtr parabolicSheet(double w) {
    TColgp_Array2OfPnt poles(1, 3, 1, 2);
    for (int j = 1; j <= 2; ++j) {
        const double y = (j - 1) * w;
        poles(1, j) = gp_Pnt(0, y, 0);
        poles(2, j) = gp_Pnt(0.5, y, 0);
        poles(3, j) = gp_Pnt(1, y, 1);
    }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0, knots(2) = 1;
    TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
    uMults(1) = uMults(2) = 3;
    vMults(1) = vMults(2) = 2;
    Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(poles, knots, knots, uMults, vMults, 2, 1);
    return makeBody(BRepBuilderAPI_MakeFace(s, Precision::Confusion()).Face());
}

// Volumes and areas to 1e-6 of their exact values (closed forms, Pappus' rules for
// the turned part, Steiner's for the blended block): analytic faces, spline faces
// (the torus converted to rational splines, a parabolic sheet), a part far from
// the origin, and faces that only join at their edges.
TEST(Measures, VolumesAndAreasToTheModelsAccuracy) {
    const double r = 1.5, h = 4.0, R = 3.0, t = 1.0;
    // The turned part: the rectangle [1, 3] x [0, 4] and a half disc of radius 1 on
    // it about x = 2, turned about z: the profile's area and its centroid's radius 2.
    const double profileArea = 8.0 + kPi / 2;
    const double turnedArea = 2 * kPi * (2 * 2 + 3 * 4 + 1 * 4) + 2 * kPi * 2 * kPi;
    // A 4 x 6 x 8 block with every edge rounded by 1: the inner block and its
    // faces, edges and corners grown by the radius.
    const double a = 2, b = 4, c = 6, f = 1;  // sides less twice the radius
    const double blendedVolume =
        a * b * c + 2 * f * (a * b + b * c + a * c) + kPi * f * f * (a + b + c) + 4.0 / 3 * kPi * f * f * f;
    const double blendedArea = 2 * (a * b + b * c + a * c) + 2 * kPi * f * (a + b + c) + 4 * kPi * f * f;
    const double parabola = std::sqrt(5.0) / 2 + std::asinh(2.0) / 4;  // the length of z = x^2 over [0, 1]
    const auto torus = [&] { return makeTorus(Frame{}, R, t).body; };
    const struct {
        const char* name;
        std::function<BodyPtr()> make;
        double volume;  // 0: a sheet
        double area;
    } cases[] = {
        {"block",
         [] {
             return makeBlock(Frame{{1, 2, 3}}, 2.0, 4.0, 6.0).body;
         },
         48, 88},
        {"cylinder",
         [&] {
             return makeCylinderCone({0, 0, 0}, {0, 0, h}, r, r, r, {1, 0, 0}).body;
         },
         kPi * r * r * h, 2 * kPi * r * (r + h)},
        {"sphere",
         [&] {
             return makeSphere({1, -1, 2}, r).body;
         },
         4.0 / 3 * kPi * r * r * r, 4 * kPi * r * r},
        {"torus", torus, 2 * kPi * kPi * R * t * t, 4 * kPi * kPi * R * t},
        {"torus of rational spline faces",
         [&] { return makeBody(BRepBuilderAPI_NurbsConvert(shapeOf(*torus()), Standard_True).Shape()); },
         2 * kPi * kPi * R * t * t, 4 * kPi * kPi * R * t},
        {"sphere far from the origin",
         [&] {
             return makeSphere({3e4, -2e4, 1e4}, r).body;
         },
         4.0 / 3 * kPi * r * r * r, 4 * kPi * r * r},
        {"turned part",
         [] {
             return turned({
                 [] { return BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(3, 0, 0)).Edge(); },
                 [] { return BRepBuilderAPI_MakeEdge(gp_Pnt(3, 0, 0), gp_Pnt(3, 0, 4)).Edge(); },
                 [] {
                     return BRepBuilderAPI_MakeEdge(
                                GC_MakeArcOfCircle(gp_Pnt(3, 0, 4), gp_Pnt(2, 0, 5), gp_Pnt(1, 0, 4)).Value())
                         .Edge();
                 },
                 [] { return BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 4), gp_Pnt(1, 0, 0)).Edge(); },
             });
         },
         2 * kPi * 2 * profileArea, turnedArea},
        {"B-spline sheet", [&] { return parabolicSheet(2.0); }, 0, 2 * parabola},
        {"blended block",
         [&] {
             const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-2, -3, -4), 4, 6, 8).Shape();
             BRepFilletAPI_MakeFillet round(box);
             for (TopExp_Explorer ex(box, TopAbs_EDGE); ex.More(); ex.Next())
                 round.Add(f, TopoDS::Edge(ex.Current()));
             return makeBody(round.Shape());
         },
         blendedVolume, blendedArea},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPtr body = c.make();
        ASSERT_TRUE(body);
        double v = 0.0, s = 0.0;
        ASSERT_TRUE(area(*body, s).ok());
        EXPECT_NEAR(s, c.area, 1e-6 * c.area);
        double faces = 0.0;
        for (int face = 0; face < body->faceCount(); ++face) {
            double one = 0.0;
            ASSERT_TRUE(faceArea(*body, face, one).ok());
            faces += one;
        }
        EXPECT_NEAR(faces, c.area, 1e-6 * c.area) << "the faces one by one";
        if (c.volume == 0.0)
            continue;
        ASSERT_TRUE(volume(*body, v).ok());
        EXPECT_NEAR(v, c.volume, 1e-6 * c.volume);
        MassProperties mp;
        ASSERT_TRUE(massProperties(*body, mp).ok());
        EXPECT_NEAR(mp.volume, c.volume, 1e-6 * c.volume);
        EXPECT_LE(mp.accuracy, 1e-6);
    }
}

// The mass properties of bodies symmetric about the coordinate planes hold no
// rounding: the centroid at the origin, every product of inertia 0, each principal
// axis a coordinate axis; a total of two such bodies likewise.
TEST(Measures, SymmetricBodiesHaveExactZerosInTheirMassProperties) {
    const struct {
        const char* name;
        std::function<BodyPtr()> make;
    } cases[] = {
        {"block", [] { return makeBlock(Frame{}, 2.0, 4.0, 6.0).body; }},
        {"cylinder",
         [] {
             return makeCylinderCone({0, 0, -2}, {0, 0, 2}, 1.5, 1.5, 1.5, {1, 0, 0}).body;
         }},
        {"torus", [] { return makeTorus(Frame{}, 3.0, 1.0).body; }},
        {"torus of rational spline faces",
         [] {
             return makeBody(
                 BRepBuilderAPI_NurbsConvert(shapeOf(*makeTorus(Frame{}, 3.0, 1.0).body), Standard_True)
                     .Shape());
         }},
        {"blended block",
         [] {
             const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-1, -2, -3), 2, 4, 6).Shape();
             BRepFilletAPI_MakeFillet round(box);
             for (TopExp_Explorer ex(box, TopAbs_EDGE); ex.More(); ex.Next())
                 round.Add(0.5, TopoDS::Edge(ex.Current()));
             return makeBody(round.Shape());
         }},
    };
    auto expectClean = [](const MassProperties& mp) {
        EXPECT_EQ(mp.centroid, Point3{});
        for (int i = 3; i < 6; ++i)
            EXPECT_EQ(mp.inertia[static_cast<size_t>(i)], 0.0) << "product " << i;
        for (const Point3& axis : mp.principalAxes) {
            int units = 0, zeros = 0;
            for (double component : {axis.x, axis.y, axis.z}) {
                units += std::fabs(component) == 1.0 ? 1 : 0;
                zeros += component == 0.0 ? 1 : 0;
            }
            EXPECT_TRUE(units == 1 && zeros == 2) << axis.x << " " << axis.y << " " << axis.z;
        }
    };
    std::vector<MassProperties> parts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPtr body = c.make();
        MassProperties mp;
        ASSERT_TRUE(massProperties(*body, mp).ok());
        expectClean(mp);
        parts.push_back(mp);
    }
    SCOPED_TRACE("the total");
    const std::vector<double> densities(parts.size(), 0.3);
    expectClean(combineMassProperties(parts, densities));
}

// The rough box holds the tight one, and for a block is the same box.
TEST(Measures, TheRoughBoxHoldsTheTightBox) {
    const BodyPtr sphere = withFreshIds(makeSphere({1, 2, 3}, 2.0));
    for (const BodyPtr& b : {block(), sphere}) {
        const Box3 tight = boundingBox(*b), rough = roughBoundingBox(*b);
        ASSERT_FALSE(rough.empty);
        EXPECT_LE(rough.min.x, tight.min.x + 1e-9);
        EXPECT_LE(rough.min.y, tight.min.y + 1e-9);
        EXPECT_LE(rough.min.z, tight.min.z + 1e-9);
        EXPECT_GE(rough.max.x, tight.max.x - 1e-9);
        EXPECT_GE(rough.max.y, tight.max.y - 1e-9);
        EXPECT_GE(rough.max.z, tight.max.z - 1e-9);
    }
    const Box3 box = roughBoundingBox(*block());
    EXPECT_NEAR(box.min.x, 0.0, 1e-6);
    EXPECT_NEAR(box.max.z, 6.0, 1e-6);
}

TEST(Measures, BoxCountsAndClosedness) {
    const BodyPtr b = block();
    const Box3 box = boundingBox(*b);
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR(box.min.x, 0.0, 1e-9);
    EXPECT_NEAR(box.min.y, 0.0, 1e-9);
    EXPECT_NEAR(box.min.z, 0.0, 1e-9);
    EXPECT_NEAR(box.max.x, 2.0, 1e-9);
    EXPECT_NEAR(box.max.y, 4.0, 1e-9);
    EXPECT_NEAR(box.max.z, 6.0, 1e-9);

    struct Count {
        int kind, blockCount, cylinderCount;
    };
    const BodyPtr cyl = withFreshIds(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1.0, 1.0, 1.0, {1, 0, 0}));
    for (const Count& c :
         {Count{1, 1, 1}, Count{2, 1, 1}, Count{3, 6, 3}, Count{4, 6, 3}, Count{5, 0, 0}, Count{6, 12, 2},
          Count{7, 24, 4}, Count{8, 8, 2}, Count{9, 0, 0}, Count{12, 0, 0}, Count{0, 0, 0}}) {
        EXPECT_EQ(countTopology(*b, c.kind), c.blockCount) << "kind " << c.kind;
        EXPECT_EQ(countTopology(*cyl, c.kind), c.cylinderCount) << "kind " << c.kind;
    }

    EXPECT_TRUE(isClosed(*b));
    EXPECT_TRUE(isClosed(*withFreshIds(makeSphere({0, 0, 0}, 1.0)))) << "one face, no edges";
    EXPECT_TRUE(isClosed(*withFreshIds(makeCylinderCone({0, 0, 0}, {0, 0, 1}, 1.0, 1.0, 0.0, {1, 0, 0}))))
        << "the apex is no edge";
    // One face of the block alone is an open sheet.
    const BodyPtr sheet = makeBody(faceAt(*b, 0));
    EXPECT_FALSE(isClosed(*sheet));
    EXPECT_FALSE(isClosed(*makeBody(TopoDS_Shape())));
}

TEST(Queries, ClosestPointsAndDistance) {
    const BodyPtr b = block();
    ClosestPoint cp;
    ASSERT_TRUE(closestPointOnFaces(*b, {1.0, 2.0, 10.0}, -1, cp).ok());
    EXPECT_NEAR(cp.distance, 4.0, 1e-9);
    EXPECT_NEAR(cp.point.z, 6.0, 1e-9);
    EXPECT_EQ(cp.face, faceWithNormal(*b, {0, 0, 1}));
    EXPECT_EQ(cp.faceId, b->faceId(cp.face));
    Point3 p, n;
    ASSERT_TRUE(evalFace(*b, cp.face, cp.u, cp.v, p, n).ok());
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 2.0, 1e-9);

    // On the edge between the top and a side face both are at distance 0: the first in list order wins.
    ASSERT_TRUE(closestPointOnFaces(*b, {0.0, 2.0, 6.0}, -1, cp).ok());
    EXPECT_NEAR(cp.distance, 0.0, 1e-12);
    const int top = faceWithNormal(*b, {0, 0, 1}), side = faceWithNormal(*b, {-1, 0, 0});
    EXPECT_EQ(cp.face, std::min(top, side));

    // A filter on one face answers for that face only.
    ASSERT_TRUE(closestPointOnFaces(*b, {1.0, 2.0, 10.0}, side, cp).ok());
    EXPECT_EQ(cp.face, side);
    EXPECT_NEAR(cp.point.x, 0.0, 1e-9);
    EXPECT_EQ(closestPointOnFaces(*b, {0, 0, 0}, 99, cp).code, Code::invalidArgument);

    const BodyPtr other = withFreshIds(makeBlock(Frame{{5.0, 2.0, 3.0}}, 2.0, 4.0, 6.0));
    DistanceResult d;
    ASSERT_TRUE(distance(*b, *other, d).ok());
    EXPECT_NEAR(d.distance, 2.0, 1e-9);
    EXPECT_NEAR(d.onFirst.x, 2.0, 1e-9);
    EXPECT_NEAR(d.onSecond.x, 4.0, 1e-9);
}

TEST(Queries, ClosestPointsOfAPlanarFaceWithAHole) {
    // The top face (z = 1) of a 10 x 10 x 2 plate drilled with a hole of radius 2 at the
    // origin: above the face the foot of the perpendicular, above the hole the rim, and
    // beside the face its outer edge.
    const BodyPtr plate = withFreshIds(makeBlock(Frame{}, 10.0, 10.0, 2.0));
    const BodyPtr drill = makeCylinderCone({0, 0, -2}, {0, 0, 2}, 2.0, 2.0, 2.0, {1, 0, 0}).body;
    ASSERT_TRUE(plate && drill);
    const BodyPtr b = subtract(*plate, *drill).body;
    ASSERT_TRUE(b);
    const int top = faceWithNormal(*b, {0, 0, 1});
    ASSERT_GE(top, 0);
    struct Case {
        Point3 from, nearest;
    } cases[] = {
        {{3, 3, 5}, {3, 3, 1}},
        {{0.5, 0, 5}, {2, 0, 1}},
        {{7, 0, 1}, {5, 0, 1}},
        {{-2, 0, 1}, {-2, 0, 1}},
    };
    for (const Case& c : cases) {
        ClosestPoint cp;
        ASSERT_TRUE(closestPointOnFaces(*b, c.from, top, cp).ok()) << c.from.x;
        EXPECT_EQ(cp.face, top);
        EXPECT_NEAR(cp.point.x, c.nearest.x, 1e-7) << c.from.x;
        EXPECT_NEAR(cp.point.y, c.nearest.y, 1e-7) << c.from.x;
        EXPECT_NEAR(cp.point.z, c.nearest.z, 1e-7) << c.from.x;
        EXPECT_NEAR(cp.distance,
                    std::hypot(c.from.x - c.nearest.x, c.from.y - c.nearest.y, c.from.z - c.nearest.z), 1e-7);
        Point3 p, n;
        ASSERT_TRUE(evalFace(*b, cp.face, cp.u, cp.v, p, n).ok());
        EXPECT_NEAR(std::hypot(p.x - cp.point.x, p.y - cp.point.y, p.z - cp.point.z), 0.0, 1e-7) << c.from.x;
    }
}

TEST(Queries, ClosestPointsOfDenseBSplineFacesAgreeWithTheGeneralDistance) {
    // A wavy sheet through 40 x 40 points (a B-spline of many knots), whole and
    // trimmed to the middle of its parameter box: from points above and below it,
    // beyond an edge and a corner, far off, and over the part trimmed away, the
    // nearest point and its distance are those of OpenCASCADE's general distance.
    TColgp_Array2OfPnt net(1, 40, 1, 40);
    for (int i = 1; i <= 40; ++i)
        for (int j = 1; j <= 40; ++j) {
            const double x = 10.0 * (i - 1) / 39, y = 10.0 * (j - 1) / 39;
            net(i, j) = gp_Pnt(x, y, 0.4 * std::sin(1.3 * x) * std::cos(0.9 * y));
        }
    const Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(net).Surface();
    ASSERT_FALSE(surface.IsNull());
    ASSERT_GT(surface->NbUKnots(), 10);
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    const TopoDS_Face whole = BRepBuilderAPI_MakeFace(surface, 1e-7);
    const TopoDS_Face middle = BRepBuilderAPI_MakeFace(surface, u0 + (u1 - u0) * 0.25, u0 + (u1 - u0) * 0.75,
                                                       v0 + (v1 - v0) * 0.25, v0 + (v1 - v0) * 0.75, 1e-7);
    const Point3 from[] = {{3.1, 4.2, 1.5},   {6.7, 2.3, -0.8}, {5.0, 5.0, 0.05}, {12.0, 4.0, 0.3},
                           {-1.5, -2.0, 1.0}, {5.0, 5.0, 40.0}, {1.0, 9.0, 0.2},  {9.9, 0.1, -0.5}};
    for (const TopoDS_Face& face : {whole, middle}) {
        const BodyPtr b = makeBody(face);
        ASSERT_TRUE(b);
        for (int round = 0; round < 2; ++round) {  // the second round uses the kept grid
            for (const Point3& p : from) {
                const std::string at = std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                                       std::to_string(p.z) + (face.IsSame(whole) ? " whole" : " middle");
                ClosestPoint cp;
                ASSERT_TRUE(closestPointOnFaces(*b, p, -1, cp).ok()) << at;
                BRepExtrema_DistShapeShape general(BRepBuilderAPI_MakeVertex(toPnt(p)), faceAt(*b, 0));
                ASSERT_TRUE(general.IsDone()) << at;
                EXPECT_NEAR(cp.distance, general.Value(), 1e-7) << at;
                EXPECT_LT(toPnt(cp.point).Distance(general.PointOnShape2(1)), 1e-5) << at;
                EXPECT_NEAR(toPnt(p).Distance(toPnt(cp.point)), cp.distance, 1e-9) << at;
                const gp_Pnt atUV = BRep_Tool::Surface(faceAt(*b, 0))->Value(cp.u, cp.v);
                EXPECT_LT(atUV.Distance(toPnt(cp.point)), 1e-6) << at;
            }
        }
    }
}

TEST(Queries, FacesWithinReachAreNeverFartherThanTheNearestPoint) {
    // The quick test answers true only where the nearest point lies within the reach,
    // and finds the faces a point lies just off; a foot of the perpendicular in a
    // hole or on the part of a surface trimmed away is no point of the faces.
    const BodyPtr plate = withFreshIds(makeBlock(Frame{}, 10.0, 10.0, 2.0));
    const BodyPtr drill = makeCylinderCone({0, 0, -2}, {0, 0, 2}, 2.0, 2.0, 2.0, {1, 0, 0}).body;
    ASSERT_TRUE(plate && drill);
    const BodyPtr drilled = subtract(*plate, *drill).body;
    TColgp_Array2OfPnt net(1, 40, 1, 40);
    for (int i = 1; i <= 40; ++i)
        for (int j = 1; j <= 40; ++j) {
            const double x = 10.0 * (i - 1) / 39, y = 10.0 * (j - 1) / 39;
            net(i, j) = gp_Pnt(x, y, 0.4 * std::sin(1.3 * x) * std::cos(0.9 * y));
        }
    const Handle(Geom_BSplineSurface) surface = GeomAPI_PointsToBSplineSurface(net).Surface();
    ASSERT_FALSE(surface.IsNull());
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    const BodyPtr middle =
        makeBody(BRepBuilderAPI_MakeFace(surface, u0 + (u1 - u0) * 0.25, u0 + (u1 - u0) * 0.75,
                                         v0 + (v1 - v0) * 0.25, v0 + (v1 - v0) * 0.75, 1e-7));
    const BodyPtr sphere = makeSphere({1, 2, 3}, 2.0).body;
    ASSERT_TRUE(drilled && middle && sphere);
    const gp_Pnt mid = surface->Value((u0 + u1) / 2, (v0 + v1) / 2);
    const struct {
        const char* what;
        const Body& body;
        Point3 from;
        double reach;
        bool within;  // what the quick test must answer (false: it may not answer true)
    } cases[] = {
        {"just above the plate", *drilled, {3, 3, 1.0004}, 0.001, true},
        {"just inside the hole's wall", *drilled, {1.9995, 0, 0.5}, 0.001, true},
        {"over the hole", *drilled, {0, 0, 1}, 0.5, false},
        {"far above the plate", *drilled, {3, 3, 4}, 1.0, false},
        {"just off the sphere", *sphere, {1, 2, 5.0005}, 0.001, true},
        {"near the sphere's pole, outside it", *sphere, {1.0001, 2, 5.0002}, 0.001, true},
        {"the sphere's centre", *sphere, {1, 2, 3}, 1.0, false},
        {"on the trimmed sheet", *middle, {mid.X(), mid.Y(), mid.Z() + 0.0003}, 0.001, true},
        {"over the part trimmed away",
         *middle,
         {0.5, 0.5, 0.4 * std::sin(0.65) * std::cos(0.45)},
         0.001,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool within = facesWithinReach(c.body, c.from, c.reach);
        ClosestPoint cp;
        ASSERT_TRUE(closestPointOnFaces(c.body, c.from, -1, cp).ok());
        if (within) {
            EXPECT_LE(cp.distance, c.reach);
        }
        if (c.within) {
            EXPECT_TRUE(within) << "nearest " << cp.distance;
        } else {
            EXPECT_FALSE(within) << "nearest " << cp.distance;
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(facesWithinReach(*sphere, {nan, 2, 5}, 1.0));
    EXPECT_FALSE(facesWithinReach(*sphere, {1, 2, 5}, -1.0));
    EXPECT_FALSE(facesWithinReach(*sphere, {1, 2, 5}, nan));
}

TEST(Queries, RayTestsOnABlock) {
    const BodyPtr b = block();
    std::vector<RayHit> hits;
    // Through the block along +x: in at x = 0, out at x = 2.
    ASSERT_TRUE(rayTest(*b, {-5.0, 1.0, 1.0}, {2.0, 0.0, 0.0}, 40, hits).ok());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].parameter, 5.0, 1e-9);
    EXPECT_NEAR(hits[0].point.x, 0.0, 1e-9);
    EXPECT_NEAR(hits[0].normal.x, -1.0, 1e-9);
    EXPECT_EQ(hits[0].faceId, b->faceId(hits[0].face));
    EXPECT_FALSE(hits[0].onBoundary);
    EXPECT_NEAR(hits[1].point.x, 2.0, 1e-9);
    EXPECT_NEAR(hits[1].normal.x, 1.0, 1e-9);
    Point3 p, n;
    ASSERT_TRUE(evalFace(*b, hits[0].face, hits[0].u, hits[0].v, p, n).ok());
    EXPECT_NEAR(p.y, 1.0, 1e-9);
    EXPECT_NEAR(p.z, 1.0, 1e-9);

    // The hit limit keeps the nearest.
    ASSERT_TRUE(rayTest(*b, {-5.0, 1.0, 1.0}, {1.0, 0.0, 0.0}, 1, hits).ok());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.x, 0.0, 1e-9);

    // A miss, and a ray pointing away.
    ASSERT_TRUE(rayTest(*b, {-5.0, 10.0, 1.0}, {1.0, 0.0, 0.0}, 40, hits).ok());
    EXPECT_TRUE(hits.empty());
    ASSERT_TRUE(rayTest(*b, {-5.0, 1.0, 1.0}, {-1.0, 0.0, 0.0}, 40, hits).ok());
    EXPECT_TRUE(hits.empty());

    // From inside: only the way out.
    ASSERT_TRUE(rayTest(*b, {1.0, 1.0, 1.0}, {0.0, 0.0, 1.0}, 40, hits).ok());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.z, 6.0, 1e-9);

    // Along the edge's height, meeting the edge x = 0, y = 0: a boundary hit on each of its faces.
    ASSERT_TRUE(rayTest(*b, {-1.0, -1.0, 3.0}, {1.0, 1.0, 0.0}, 40, hits).ok());
    ASSERT_GE(hits.size(), 2u);
    EXPECT_TRUE(hits[0].onBoundary);
    EXPECT_TRUE(hits[1].onBoundary);
    EXPECT_NE(hits[0].face, hits[1].face);

    EXPECT_EQ(rayTest(*b, {0, 0, 0}, {0, 0, 0}, 40, hits).code, Code::invalidArgument);

    // Edges near a ray: a ray straight down through the top and bottom edges along y at x = 2.
    std::vector<EdgeRayHit> edges;
    ASSERT_TRUE(edgesNearRay(*b, {2.0, 1.0, 20.0}, {0.0, 0.0, -1.0}, 0.02, edges).ok());
    ASSERT_FALSE(edges.empty());
    EXPECT_NEAR(edges[0].onEdge.x, 2.0, 1e-9);
    EXPECT_NEAR(edges[0].onEdge.z, 6.0, 1e-9);
    EXPECT_NEAR(edges[0].parameter, 14.0, 1e-9);
    EXPECT_EQ(edges[0].edgeId, b->edgeId(edges[0].edge));
    ASSERT_TRUE(edgesNearRay(*b, {2.5, 1.0, 20.0}, {0.0, 0.0, -1.0}, 0.02, edges).ok());
    EXPECT_TRUE(edges.empty());
}

TEST(Queries, PointContainment) {
    const BodyPtr b = block();
    struct C {
        Point3 p;
        Containment want;
    };
    for (const C& c : {C{{1, 1, 1}, Containment::inside}, C{{3, 1, 1}, Containment::outside},
                       C{{2, 1, 1}, Containment::boundary}, C{{0, 0, 0}, Containment::boundary},
                       C{{-1e-3, 1, 1}, Containment::outside}}) {
        EXPECT_EQ(classifyPoint(*b, c.p), c.want) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    const BodyPtr sheet = makeBody(faceAt(*b, faceWithNormal(*b, {0, 0, 1})));
    EXPECT_EQ(classifyPoint(*sheet, {1, 1, 6}), Containment::boundary);
    EXPECT_EQ(classifyPoint(*sheet, {1, 1, 5}), Containment::outside);
    EXPECT_EQ(classifyPoint(*makeBody(TopoDS_Shape()), {0, 0, 0}), Containment::unknown);
}

// A coordinate, direction or parameter that is not a number is refused, never answered with a
// made-up result (no hits, "outside", a NaN point reported as success).
TEST(Queries, ValuesThatAreNotNumbersAreRefused) {
    const BodyPtr b = block();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<RayHit> hits;
    std::vector<EdgeRayHit> edges;
    ClosestPoint nearest;
    Point3 p, n;
    const struct {
        const char* what;
        Outcome outcome;
    } cases[] = {
        {"ray origin NaN", rayTest(*b, {nan, 1, 1}, {1, 0, 0}, -1, hits)},
        {"ray direction infinite", rayTest(*b, {-5, 1, 1}, {inf, 0, 0}, -1, hits)},
        {"edge ray origin NaN", edgesNearRay(*b, {2, 1, nan}, {0, 0, -1}, 0.02, edges)},
        {"edge ray direction NaN", edgesNearRay(*b, {2, 1, 20}, {0, 0, nan}, 0.02, edges)},
        {"closest point NaN", closestPointOnFaces(*b, {nan, 0, 0}, -1, nearest)},
        {"face parameter NaN", evalFace(*b, 0, nan, 0.0, p, n)},
        {"face parameter infinite", evalFace(*b, 0, 0.0, -inf, p, n)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.outcome.code, Code::invalidArgument) << c.what;
    EXPECT_EQ(classifyPoint(*b, {1, nan, 1}), Containment::unknown);
    EXPECT_EQ(classifyPoint(*b, {inf, 1, 1}), Containment::unknown);
}

TEST(Checks, ValidBodyPassesAndAnOpenShellFails) {
    const BodyPtr b = block();
    CheckReport report;
    ASSERT_TRUE(checkBody(*b, report).ok());
    EXPECT_TRUE(report.valid);
    EXPECT_TRUE(report.findings.empty());
    EXPECT_TRUE(isValid(*b));

    // A solid whose shell lacks one face of the box.
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    int n = 0;
    for (TopExp_Explorer ex(BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        if (n++ < 5)
            builder.Add(shell, ex.Current());
    }
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    const BodyPtr broken = makeBody(solid);
    ASSERT_TRUE(checkBody(*broken, report).ok());
    EXPECT_FALSE(report.valid);
    ASSERT_FALSE(report.findings.empty());
    EXPECT_FALSE(report.findings[0].problem.empty());
    EXPECT_FALSE(isValid(*broken));
    EXPECT_FALSE(isValid(*makeBody(TopoDS_Shape())));
}

// A solid of a box's faces, one of them (a plane face, or a face of many loops)
// given without its surface: the check finds it invalid, as the checker does,
// and does not fail on the face it cannot look at.
TEST(Checks, AFaceWithoutItsSurfaceMakesTheBodyInvalid) {
    for (const int holes : {0, 16}) {
        SCOPED_TRACE(std::to_string(holes) + " holes");
        BRepBuilderAPI_MakeFace bottom(gp_Pln(gp::XOY()),
                                       BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(0, 12, 0),
                                                                  gp_Pnt(12, 12, 0), gp_Pnt(12, 0, 0), true)
                                           .Wire());
        for (int i = 0; i < holes; ++i) {
            const double x = 1.0 + 2.0 * (i % 4), y = 1.0 + 2.0 * (i / 4);
            bottom.Add(BRepBuilderAPI_MakePolygon(gp_Pnt(x, y, 0), gp_Pnt(x + 0.5, y, 0),
                                                  gp_Pnt(x + 0.5, y + 0.5, 0), gp_Pnt(x, y + 0.5, 0), true)
                           .Wire());
        }
        ASSERT_TRUE(bottom.IsDone());
        const TopoDS_Shape prism = BRepPrimAPI_MakePrism(bottom.Face(), gp_Vec(0, 0, 1)).Shape();
        // The same solid with the first face replaced by one of the same loops and no surface.
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        bool replaced = false;
        for (TopExp_Explorer f(prism, TopAbs_FACE); f.More(); f.Next()) {
            if (replaced) {
                builder.Add(shell, f.Current());
                continue;
            }
            TopoDS_Face bare;
            builder.MakeFace(bare);
            for (TopoDS_Iterator w(f.Current(), Standard_False, Standard_False); w.More(); w.Next())
                builder.Add(bare, w.Value());
            bare.Orientation(f.Current().Orientation());
            builder.Add(shell, bare);
            replaced = true;
        }
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shell);
        const BodyPtr body = makeBody(solid);
        ASSERT_TRUE(body);
        CheckReport report;
        ASSERT_TRUE(checkBody(*body, report).ok());
        EXPECT_FALSE(report.valid);
        EXPECT_FALSE(isValid(*body));
    }
}

// A slab whose top and bottom are faces of many loops: the validity check takes
// such faces loop by loop, and must still find every fault the checker finds when
// it compares the loops of a face with each other.
TEST(Checks, FacesOfManyLoopsAreJudgedAsTheWholeCheckJudgesThem) {
    const auto square = &tvk::test::squareLoop;
    struct Case {
        const char* what;
        // The last hole's corner, size and sense (the others lie apart on a grid).
        double x, y, size;
        bool clockwise;
        bool valid;
    };
    const Case cases[] = {
        {"holes apart", 9.0, 9.0, 0.5, true, true},
        {"a hole crossing another", 1.3, 1.3, 0.5, true, false},
        {"a hole inside another", 1.1, 1.1, 0.2, true, false},
        {"a hole around another", 0.8, 0.8, 1.4, true, false},
        {"a hole outside the outer loop", 30.0, 1.0, 0.5, true, false},
        {"a hole crossing the outer loop", 11.7, 3.0, 0.5, true, false},
        {"a hole of the outer loop's sense", 9.0, 9.0, 0.5, false, false},
    };
    for (const Case& c : cases) {
        BRepBuilderAPI_MakeFace make(gp_Pln(gp::XOY()), square(0, 0, 12, false));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                make.Add(square(1.0 + 2.0 * i, 1.0 + 2.0 * j, 0.5, true));
        make.Add(square(c.x, c.y, c.size, c.clockwise));
        ASSERT_TRUE(make.IsDone()) << c.what;
        const BodyPtr slab = makeBody(BRepPrimAPI_MakePrism(make.Face(), gp_Vec(0, 0, 1)).Shape());
        ASSERT_EQ(slab->kind(), BodyKind::solid) << c.what;
        CheckReport report;
        ASSERT_TRUE(checkBody(*slab, report).ok()) << c.what;
        EXPECT_EQ(report.valid, c.valid) << c.what << ": the whole check";
        EXPECT_EQ(isValid(*slab), c.valid) << c.what;
    }
}

}  // namespace
