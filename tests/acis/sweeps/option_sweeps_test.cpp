// The options-driven sweeps of solids and surfaces on real curves: the parameters as
// the owners keep them, sheets that stay sheets and come single-sided, the wires made
// from bodies, ids kept over a rebuild, and failures that leave the entity's body.
#include "modeling/acis/sweeps/option_sweeps.h"

#include <cmath>
#include <numbers>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/cad_entities/curves/circle.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

tvk::BodyPtr Wire(EntData* curve) {
    tvk::BodyPtr wire;
    EXPECT_EQ(GEI_MakeCurveWire(curve, &wire), 1);
    return wire;
}

tvk::BodyPtr CircleWire(const Pt3D& centre, const Pt3D& normal, double radius) {
    tvk::geom::CircleRecord c;
    c.center = {centre.x, centre.y, centre.z};
    c.normal = {normal.x, normal.y, normal.z};
    c.xAxis = std::abs(normal.z) < 0.9 ? tvk::Point3{0, 0, 1} : tvk::Point3{1, 0, 0};
    c.radius = radius;
    c.sweep = 2 * kPi;
    return tvk::geom::makeCircleEdge(c).body;
}

bool AllSingleSided(const tvk::Body& body) {
    const auto& faces = body.attributes().faces;
    if (faces.size() != static_cast<size_t>(body.faceCount()) || faces.empty())
        return false;
    for (const auto& a : faces)
        if ((a.flags & GEI_FACE_SINGLE_SIDED) == 0)
            return false;
    return true;
}

class OptionSweeps : public FeatureBuilderTest {};

// The solid's parameters reach the sweep: plain, a twist, a draft on a line, a rigid
// arc, a portion between the definition points.
TEST_F(OptionSweeps, SolidSweepsByTheirParameters) {
    const tvk::BodyPtr circle = CircleWire({0, 0, 0}, {0, 0, 1}, 1.0);
    auto line = Polyline({{0, 0, 0}, {0, 0, 10}});
    const tvk::BodyPtr path = Wire(line.get());
    const double r2 = 1 + 10 * std::tan(5 * kPi / 180);
    struct Case {
        const char* name;
        double twist, draft;
        int16_t rigid, extent;
        double volume;
    } cases[] = {
        {"plain", 0, 0, 0, 0, kPi * 10},
        {"twist 90", 90, 0, 0, 0, kPi * 10},
        {"draft 5 on a line", 0, 5, 0, 0, kPi * 10 / 3 * (1 + r2 + r2 * r2)},
        {"rigid on a line", 0, 0, 2, 0, kPi * 10},
        {"portion", 0, 0, 0, 3, kPi * 5},
    };
    for (const Case& c : cases) {
        FakeFeatureSolid solid;
        solid.D1 = c.twist;
        solid.D2 = c.draft;
        solid.S1 = c.rigid;
        solid.S2 = c.extent;
        const Pt3D portion[2] = {{0, 0, 2}, {0, 0, 7}};
        solid.AssignPts(portion, 2);
        const tvk::Outcome o = GEI_SweepSolid(circle, path, &solid, nullptr, 1);
        ASSERT_TRUE(o.ok()) << c.name << ": " << o.message;
        EXPECT_NEAR(VolumeOf(&solid), c.volume, 1e-3 * c.volume) << c.name;
        EXPECT_TRUE(ValidBody(&solid)) << c.name;
    }
}

// Two separate 2 x 2 squares in z = 0, one sheet of two faces.
tvk::BodyPtr TwoSquareSheet() {
    tvk::BodyPtr all;
    for (double x : {0.0, 5.0}) {
        auto square = Outline({{x, 0, 0}, {x + 2, 0, 0}, {x + 2, 2, 0}, {x, 2, 0}});
        tvk::BodyPtr wire, sheet;
        EXPECT_EQ(GEI_MakeCurveWire(square.get(), &wire), 1);
        EXPECT_EQ(GEI_CoverWireFace(wire, Pt3D(0, 0, 1), &sheet), 1);
        all = all ? tvk::combineBodies(*all, *sheet).body : sheet;
    }
    return all;
}

// A sheet of two separate faces swept along 10 units of z: both faces go, one lump
// each, with every option (a twist, a portion between z = 2 and 7, a stop at a
// block over both from z = 6); asked for a sheet, the walls of both.
TEST_F(OptionSweeps, EveryFaceOfASheetIsSwept) {
    const tvk::BodyPtr squares = TwoSquareSheet();
    ASSERT_TRUE(squares);
    ASSERT_EQ(squares->faceCount(), 2);
    auto line = Polyline({{0, 0, 0}, {0, 0, 10}});
    FakeBodyEntity block(ENT_SOLID);
    tvk::Frame f;
    f.origin = {3.5, 1, 7};
    GiveBody(&block, tvk::makeBlock(f, 20, 20, 2).body);
    struct Case {
        const char* name;
        double twist;
        int16_t extent;
        int16_t solidFlag;
        int lumps;
        double volume, area;
    } cases[] = {
        {"plain", 0, 0, 1, 2, 80, 2 * (8 * 10 + 2 * 4)},
        {"twist 45", 45, 0, 1, 2, 80, -1},
        {"portion", 0, GEI_SWEEP_PORTION, 1, 2, 40, 2 * (8 * 5 + 2 * 4)},
        {"up to a block", 0, GEI_SWEEP_UP_TO_BODY, 1, 2, 48, 2 * (8 * 6 + 2 * 4)},
        {"a sheet", 0, 0, 0, 2, -1, 2 * 8 * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFeatureSolid solid;
        solid.D1 = c.twist;
        solid.S2 = c.extent;
        const Pt3D portion[2] = {{0, 0, 2}, {0, 0, 7}};
        solid.AssignPts(portion, 2);
        const tvk::Outcome o = GEI_SweepSolid(squares, Wire(line.get()), &solid, &block, c.solidFlag);
        ASSERT_TRUE(o.ok()) << o.message;
        const tvk::BodyPtr body = BodyOf(&solid);
        ASSERT_TRUE(body);
        EXPECT_EQ(tvk::countTopology(*body, static_cast<int>(tvk::TopoCount::lumps)), c.lumps);
        if (c.volume > 0)
            EXPECT_NEAR(VolumeOf(&solid), c.volume, 1e-3 * c.volume);
        else
            EXPECT_EQ(body->kind(), tvk::BodyKind::sheet);
        double area = 0;
        ASSERT_TRUE(tvk::area(*body, area));
        if (c.area > 0)
            EXPECT_NEAR(area, c.area, 1e-3 * c.area);
        EXPECT_TRUE(ValidBody(&solid));
    }
}

// Up to a block: the sweep stops at its face; a target without a body fails and the
// solid keeps the body it had.
TEST_F(OptionSweeps, UpToABodyStopsAtItsFaceAndATargetWithoutABodyFails) {
    const tvk::BodyPtr circle = CircleWire({0, 0, 0}, {0, 0, 1}, 1.0);
    auto line = Polyline({{0, 0, 0}, {0, 0, 10}});
    FakeBodyEntity block(ENT_SOLID);
    tvk::Frame f;
    f.origin = {0, 0, 7};
    GiveBody(&block, tvk::makeBlock(f, 4, 4, 2).body);
    FakeFeatureSolid solid;
    solid.S2 = GEI_SWEEP_UP_TO_BODY;
    ASSERT_TRUE(GEI_SweepSolid(circle, Wire(line.get()), &solid, &block, 1).ok());
    EXPECT_NEAR(VolumeOf(&solid), kPi * 6, 1e-5) << "the block's near face is at z = 6";
    EXPECT_TRUE(ValidBody(&solid));

    const tvk::BodyPtr before = BodyOf(&solid);
    FakeBodyEntity empty(ENT_SOLID);
    const tvk::Outcome o = GEI_SweepSolid(circle, Wire(line.get()), &solid, &empty, 1);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(BodyOf(&solid), before);
}

// A surface's sweep is always a sheet, single-sided, its ids kept over a rebuild; a
// sweep up to a body keeps the faces the profile starts.
TEST_F(OptionSweeps, SurfaceSweepsStaySheetsAndKeepTheirIds) {
    const tvk::BodyPtr circle = CircleWire({0, 0, 0}, {0, 0, 1}, 1.0);
    auto line = Polyline({{0, 0, 0}, {0, 0, 10}});
    FakeSurfaceEntity surface;
    GEI_SweepParams params;
    ASSERT_TRUE(GEI_SweepSurface(circle, Wire(line.get()), &surface, params, nullptr).ok());
    tvk::BodyPtr body = BodyOf(&surface);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->kind(), tvk::BodyKind::sheet);
    EXPECT_TRUE(AllSingleSided(*body));
    const std::vector<tvk::Id> ids = body->faceIds();
    params.twistDegrees = 45;
    ASSERT_TRUE(GEI_SweepSurface(circle, Wire(line.get()), &surface, params, nullptr).ok());
    EXPECT_EQ(BodyOf(&surface)->faceIds(), ids);
    EXPECT_TRUE(ValidBody(&surface));

    FakeBodyEntity block(ENT_SOLID);
    tvk::Frame f;
    f.origin = {0, 0, 7};
    GiveBody(&block, tvk::makeBlock(f, 4, 4, 2).body);
    GEI_SweepParams upTo;
    upTo.extentMode = GEI_SWEEP_UP_TO_BODY;
    ASSERT_TRUE(GEI_SweepSurface(circle, Wire(line.get()), &surface, upTo, &block).ok());
    body = BodyOf(&surface);
    EXPECT_EQ(body->kind(), tvk::BodyKind::sheet);
    double area = 0;
    ASSERT_TRUE(tvk::area(*body, area));
    EXPECT_NEAR(area, 2 * kPi * 6, 1e-4);
}

// Wires from bodies: the first 200 of 250 edges; a path without edges fails before
// anything is swept; the plain sweep.
TEST_F(OptionSweeps, WiresOfBodiesAndAPathWithoutEdges) {
    std::vector<Pt3D> zigzag;
    for (int i = 0; i <= 250; ++i)
        zigzag.push_back({static_cast<double>(i), (i % 2) * 0.5, 0});
    auto many = Polyline(zigzag);
    const tvk::BodyPtr wire = GEI_WireFromEdges(Wire(many.get()));
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->edgeCount(), 200);
    tvk::BodyPtr first;
    ASSERT_TRUE(GEI_WireFromFirstEdge(Wire(many.get()), &first).ok());
    EXPECT_EQ(first->edgeCount(), 1);
    EXPECT_FALSE(GEI_WireFromEdges(tvk::geom::makePointBody({0, 0, 0}).body));

    const tvk::BodyPtr circle = CircleWire({0, 0, 0}, {0, 0, 1}, 1.0);
    FakeFeatureSolid solid;
    EXPECT_FALSE(GEI_SweepSolid(circle, tvk::geom::makePointBody({0, 0, 0}).body, &solid, nullptr, 1).ok());
    EXPECT_FALSE(BodyOf(&solid));

    auto line = Polyline({{0, 0, 0}, {0, 0, 3}});
    tvk::BodyPtr swept;
    ASSERT_TRUE(GEI_SweepAlongPath(circle, Wire(line.get()), &swept).ok());
    double v = 0;
    ASSERT_TRUE(tvk::volume(*swept, v));
    EXPECT_NEAR(v, 3 * kPi, 1e-6);
}

}  // namespace
}  // namespace torvex::test
