// Sheets made by moving curves and faces, on real curves: offsets of a cylinder sheet
// against r +- d, extrusions, revolutions against a sphere's area, tubes, and the test
// of a profile against its axis.
#include "platform/kernel/sweeps/surface_build.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/sheet_check_occt.h"
#include "platform/kernel/sweeps/sweep_options.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using namespace geom;

constexpr double kPi = std::numbers::pi;

double Area(const Body& body) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(shapeOf(body), p);
    return p.Mass();
}

BodyPtr Circle(const Point3& centre, const Point3& normal, double radius) {
    CircleRecord c;
    c.center = centre;
    c.normal = normal;
    c.xAxis = std::abs(normal.z) < 0.9 ? Point3{0, 0, 1} : Point3{1, 0, 0};
    c.radius = radius;
    c.sweep = 2 * kPi;
    return makeCircleEdge(c).body;
}

// The radius of the first cylindrical face of the body, or -1.
double CylinderRadius(const Body& body) {
    for (TopExp_Explorer ex(shapeOf(body), TopAbs_FACE); ex.More(); ex.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(ex.Current()));
        if (s.GetType() == GeomAbs_Cylinder)
            return s.Cylinder().Radius();
    }
    return -1.0;
}

TEST(SurfaceBuild, OffsetsOfACylinderSheetAndACopyAtZero) {
    const BodyPtr cylinder = extrudeWire(*Circle({0, 0, 0}, {0, 0, 1}, 5.0), {0, 0, 10}).body;
    ASSERT_TRUE(cylinder);
    EXPECT_NEAR(Area(*cylinder), 2 * kPi * 5 * 10, 1e-6);
    const OpResult copy = offsetSheet(*cylinder, 0.0);
    ASSERT_TRUE(copy.ok()) << copy.outcome.message;
    EXPECT_NEAR(Area(*copy.body), Area(*cylinder), 1e-9);
    std::vector<double> radii;
    for (double d : {1.0, -1.0}) {
        const OpResult moved = offsetSheet(*cylinder, d);
        ASSERT_TRUE(moved.ok()) << moved.outcome.message;
        EXPECT_EQ(moved.body->kind(), BodyKind::sheet);
        EXPECT_TRUE(test::isValid(*moved.body));
        radii.push_back(CylinderRadius(*moved.body));
    }
    // One way out, the other in: r + d and r - d.
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii[0], 4.0, 1e-6);
    EXPECT_NEAR(radii[1], 6.0, 1e-6);
    EXPECT_FALSE(offsetSheet(*Circle({0, 0, 0}, {0, 0, 1}, 1), 1.0).ok()) << "a wire has no faces";
    const OpResult one = offsetFace(*cylinder, 0, 2.0);
    ASSERT_TRUE(one.ok()) << one.outcome.message;
}

TEST(SurfaceBuild, RevolutionsAndTheirAxis) {
    // Half a circle of radius 3 in the xz plane, its ends on the z axis.
    const BodyPtr half = makeArcThroughPoints({0, 0, -3}, {3, 0, 0}, {0, 0, 3}).body;
    ASSERT_TRUE(half);
    EXPECT_FALSE(profileCrossesAxis(*half, {0, 0, 0}, {0, 0, 1})) << "touching at its ends passes";
    const OpResult sphere = revolveWire(*half, {0, 0, 0}, {0, 0, 1}, 2 * kPi);
    ASSERT_TRUE(sphere.ok()) << sphere.outcome.message;
    EXPECT_TRUE(test::isValid(*sphere.body));
    EXPECT_NEAR(Area(*sphere.body), 4 * kPi * 9, 1e-4);
    // A line crossing the axis in its middle is refused.
    const BodyPtr crossing = makeSegment({-1, 0, 0}, {1, 0, 2}).body;
    EXPECT_TRUE(profileCrossesAxis(*crossing, {0, 0, 0}, {0, 0, 1}));
    const BodyPtr apart = makeSegment({1, 0, 0}, {2, 0, 2}).body;
    EXPECT_FALSE(profileCrossesAxis(*apart, {0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(revolveWire(*apart, {0, 0, 0}, {0, 0, 0}, 1.0).ok());
    EXPECT_FALSE(revolveWire(*apart, {0, 0, 0}, {0, 0, 1}, 0.0).ok());
    // A quarter turn of the line: a quarter of the cone's side.
    const OpResult quarter = revolveWire(*apart, {0, 0, 0}, {0, 0, 1}, kPi / 2);
    ASSERT_TRUE(quarter.ok());
    EXPECT_NEAR(Area(*quarter.body), kPi * (1 + 2) * std::sqrt(5.0) / 4, 1e-6);
}

TEST(SurfaceBuild, TubesAndExtrusions) {
    const BodyPtr path = makeSegment({0, 0, 0}, {0, 0, 8}).body;
    const OpResult tube = tubeAlongPath(*path, 1.5);
    ASSERT_TRUE(tube.ok()) << tube.outcome.message;
    EXPECT_EQ(tube.body->kind(), BodyKind::sheet);
    EXPECT_NEAR(Area(*tube.body), 2 * kPi * 1.5 * 8, 1e-6);
    EXPECT_FALSE(tubeAlongPath(*path, 0.0).ok());
    EXPECT_FALSE(tubeAlongPath(*makePointBody({0, 0, 0}).body, 1.0).ok());

    const std::vector<Point3> corner{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}};
    const OpResult wall = extrudeWire(*makePolylineWire(corner, false).body, {0, 0, 4});
    ASSERT_TRUE(wall.ok()) << wall.outcome.message;
    EXPECT_EQ(wall.body->faceCount(), 2);
    EXPECT_NEAR(Area(*wall.body), (2 + 3) * 4, 1e-9);
    EXPECT_FALSE(extrudeWire(*path, {0, 0, 0}).ok());
}

}  // namespace
// The short sheet check pairs the ends of a face's edges directly in a wire of few
// edges and counts them in a map in a wire of many: either way a closed polygon is
// sound, the same polygon with an edge left out is not, and an edge left without a
// face is not.
TEST(SurfaceBuild, TheShortSheetCheckFindsOpenWiresSmallAndLarge) {
    for (int corners : {4, 40}) {
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < corners; ++i) {
            const double a = 2 * std::numbers::pi * i / corners;
            polygon.Add(gp_Pnt(std::cos(a), std::sin(a), 0));
        }
        polygon.Close();
        const TopoDS_Wire closed = polygon.Wire();
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(closed, Standard_True).Face();
        EXPECT_TRUE(topologySound(face)) << corners;
        EXPECT_TRUE(geometryRecorded(face, kRecordedSheetTolerance)) << corners;

        BRep_Builder builder;
        TopoDS_Wire open;
        builder.MakeWire(open);
        TopExp_Explorer edges(closed, TopAbs_EDGE);
        for (edges.Next(); edges.More(); edges.Next())
            builder.Add(open, edges.Current());
        TopoDS_Face gap;
        builder.MakeFace(gap, new Geom_Plane(gp::XOY()), 1e-7);
        builder.Add(gap, open);
        EXPECT_FALSE(topologySound(gap)) << corners;

        TopoDS_Compound loose;
        builder.MakeCompound(loose);
        builder.Add(loose, face);
        builder.Add(loose, TopExp_Explorer(closed, TopAbs_EDGE).Current().EmptyCopied());
        EXPECT_FALSE(topologySound(loose)) << corners;
    }
}

}  // namespace tvk
