// Curves from elliptical and circular kernel edges (arbitrary axes, refused input),
// program curves from edges, arc data, reversal of bodies and spline edges, spline
// trimming, distances between entities with their refinement, and the wire and
// cover services.
#include "modeling/acis/curves/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

double Dist(const Pt3D& a, const Pt3D& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Records the wires the ellipse family's maker is given and answers a kernel curve.
std::vector<tvk::BodyPtr>& MadeFrom() {
    static std::vector<tvk::BodyPtr> wires;
    return wires;
}
EntData* RecordingMaker(const tvk::BodyPtr& wire, int mode) {
    MadeFrom().push_back(wire);
    auto* curve = new FakeBodyEntity(ENT_ACURVE);
    curve->SetSubType(static_cast<uint8_t>(mode));
    curve->object = KernelObject::OfEdge(wire, 0);
    return curve;
}

class KernelCurves : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        MadeFrom().clear();
        previous_ = GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::ellipse, RecordingMaker);
    }
    void TearDown() override { GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::ellipse, previous_); }

    AppSettingsScope app_;
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
    EdgeToCurveMaker previous_ = nullptr;
};

TEST_F(KernelCurves, ArbitraryAxes) {
    const double limit = 1.0 / 64.0;
    const double below = std::nextafter(limit, 0.0);
    struct Case {
        Pt3D n, first, second;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},  // normalised first
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // |N.x| exactly 1/64 takes the first branch: (-N.y, N.x, 0).
        {{limit, 0, std::sqrt(1 - limit * limit)}, {0, 1, 0}, {-std::sqrt(1 - limit * limit), 0, limit}},
        // Just below it the second: (N.z, 0, -N.x), normalised.
        {{below, 0, std::sqrt(1 - below * below)}, {std::sqrt(1 - below * below), 0, -below}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Pt3D first, second;
        GEI_ArbitraryAxes(c.n.x, c.n.y, c.n.z, &first, &second);
        EXPECT_LT(Dist(first, c.first), 1e-12) << c.n.x << " " << c.n.z;
        EXPECT_LT(Dist(second, c.second), 1e-12) << c.n.x << " " << c.n.z;
    }
}

TEST_F(KernelCurves, EllipseArcAndCircleCurves) {
    const Pt3D centre(1, 2, 3);
    const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, major[3] = {4, 0, 0};
    EntData* curve = reinterpret_cast<EntData*>(1);
    // Missing arguments or a ratio of 0: refused before the kernel is asked.
    EXPECT_EQ(GEI_MakeEllipseCurve(&curve, &centre, up, major, 0.0, 0, 1), 0);
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(GEI_MakeEllipseCurve(&curve, nullptr, up, major, 0.5, 0, 1), 0);
    EXPECT_EQ(GEI_MakeArcCurve(&curve, &centre, up, 0.0, 0, 1), 0);
    EXPECT_TRUE(MadeFrom().empty());

    ASSERT_EQ(GEI_MakeEllipseCurve(&curve, &centre, up, major, 0.5, 0, kPi / 2), 1);
    ASSERT_EQ(MadeFrom().size(), 1u);
    EXPECT_EQ(curve->IsSubType(), 3);
    EXPECT_EQ(curve->Flags().displayMode, 2);  // no display preferences yet
    std::vector<tvk::Point3> ends;
    ASSERT_TRUE(tvk::sampleEdge(*MadeFrom()[0], 0, 2, ends).ok());
    EXPECT_LT(Dist(Pt3D(ends[1].x, ends[1].y, ends[1].z), Pt3D(1, 4, 3)), 1e-9);
    delete curve;

    // An arc about -z measures its angles from (-1, 0, 0), turning towards +y.
    ASSERT_EQ(GEI_MakeArcCurve(&curve, &centre, down, 2.0, 0, kPi / 2), 1);
    ASSERT_TRUE(tvk::sampleEdge(*MadeFrom()[1], 0, 2, ends).ok());
    EXPECT_LT(Dist(Pt3D(ends[0].x, ends[0].y, ends[0].z), Pt3D(-1, 2, 3)), 1e-9);
    EXPECT_LT(Dist(Pt3D(ends[1].x, ends[1].y, ends[1].z), Pt3D(1, 4, 3)), 1e-9);
    delete curve;

    ASSERT_EQ(GEI_MakeCircleCurve(&curve, &centre, up, 2.0), 1);
    Pt3D c, n;
    double radius = 0, sweep = 0;
    ASSERT_EQ(GEI_GetCircleData(KernelObject::OfEdge(MadeFrom()[2], 0), nullptr, &c, &radius, &sweep, &n), 1);
    EXPECT_EQ(sweep, 360.0);
    EXPECT_NEAR(radius, 2.0, 1e-12);
    // The arc data moved by a transform.
    Matrix3D shift;
    shift.m[3][0] = 10;
    ASSERT_EQ(GEI_GetCircleData(KernelObject::OfEdge(MadeFrom()[2], 0), &shift, &c, &radius, &sweep, &n), 1);
    EXPECT_LT(Dist(c, Pt3D(11, 2, 3)), 1e-12);
    delete curve;
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(KernelCurves, EdgeToCurveMakesLinesAndAppliesTheTransform) {
    const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body;
    Matrix3D shift;
    shift.m[3][2] = 5;
    EntData* curve = nullptr;
    ASSERT_EQ(GEI_EdgeToCurve(KernelObject::OfEdge(block, 3), &shift, 3, 4, &curve), 1);
    auto* line = dynamic_cast<LineClass*>(curve);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Flags().displayMode, 4);
    std::vector<tvk::Point3> ends;
    tvk::sampleEdge(*block, 3, 2, ends);
    const Pt3D e0(ends[0].x, ends[0].y, ends[0].z + 5), e1(ends[1].x, ends[1].y, ends[1].z + 5);
    EXPECT_LT(std::min(Dist(line->RefPts(0), e0) + Dist(line->RefPts(1), e1),
                       Dist(line->RefPts(0), e1) + Dist(line->RefPts(1), e0)),
              1e-12);
    delete curve;
    EXPECT_EQ(GEI_EdgeToCurve(KernelObject(), nullptr, 3, 2, &curve), 0);
    EXPECT_EQ(curve, nullptr);
}

// A straight edge's curve in place is the very line made of that edge's own
// wire, running the way the edge runs, for every edge of bodies whose edges
// run both ways round their faces (a block, a pyramid).
TEST_F(KernelCurves, AnEdgeInPlaceGivesTheLineOfItsOwnWire) {
    tvk::Frame frame;
    frame.origin = {1, 2, 3};
    const tvk::BodyPtr bodies[] = {tvk::makeBlock(frame, 2, 3, 4).body,
                                   tvk::makePyramid(frame, 3, 2, 1, 0, 5).body};
    for (const tvk::BodyPtr& body : bodies) {
        ASSERT_TRUE(body);
        for (int e = 0; e < body->edgeCount(); ++e) {
            SCOPED_TRACE("edge " + std::to_string(e));
            EntData* curve = nullptr;
            ASSERT_EQ(GEI_EdgeToCurve(KernelObject::OfEdge(body, e), nullptr, 3, 4, &curve), 1);
            EXPECT_EQ(curve->Flags().displayMode, 4);
            const tvk::OpResult wire = tvk::geom::edgeWire(*body, e);
            ASSERT_TRUE(wire.ok());
            CurveClass* fromWire = GEI_CurveFromEdgeBody(wire.body, nullptr);
            ASSERT_NE(fromWire, nullptr);
            auto* line = dynamic_cast<LineClass*>(curve);
            ASSERT_NE(line, nullptr);
            ASSERT_NE(dynamic_cast<LineClass*>(fromWire), nullptr);
            EXPECT_EQ(line->RefPts(0), fromWire->RefPts(0));
            EXPECT_EQ(line->RefPts(1), fromWire->RefPts(1));
            delete fromWire;
            delete curve;
        }
    }
}

TEST_F(KernelCurves, SplineTrimmedToItsOwnRangeIsWhole) {
    tvk::geom::BSplineRecord r;
    r.degree = 2;
    r.poles = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    r.knots = {1, 1, 1, 1.5, 2, 2, 2};
    tvk::geom::BSplineRecord out;
    ASSERT_TRUE(GEI_TrimSplineToRange(KernelObject(), r, 1, 2, &out));
    EXPECT_EQ(out.knots, r.knots);
    EXPECT_EQ(out.poles, r.poles);
    // The range negated (a reversed edge's) also gives the whole copy.
    ASSERT_TRUE(GEI_TrimSplineToRange(KernelObject(), r, -2, -1, &out));
    EXPECT_EQ(out.knots, r.knots);
    ASSERT_TRUE(GEI_TrimSplineToRange(KernelObject(), r, 1.25, 1.75, &out));
    EXPECT_DOUBLE_EQ(out.knots.front(), 1.25);
    EXPECT_DOUBLE_EQ(out.knots.back(), 1.75);
    EXPECT_FALSE(GEI_TrimSplineToRange(KernelObject(), r, 0.5, 1.75, &out));
}

TEST_F(KernelCurves, ReversalOfBodiesAndSplineEdges) {
    // A straight kernel-curve edge stays as it is.
    FakeBodyEntity line(ENT_ACURVE);
    GEI_ReplaceBody(&line, KernelObject::OfBody(tvk::geom::makeSegment({0, 0, 0}, {1, 0, 0}).body), false);
    const KernelObject before = line.object;
    GEI_ReverseEntityBody(&line);
    EXPECT_EQ(line.object, before);

    // A spline edge runs the other way and keeps its id.
    tvk::geom::BSplineRecord r;
    r.degree = 3;
    r.poles = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    r.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    FakeBodyEntity spline(ENT_ACURVE);
    GEI_ReplaceBody(&spline, KernelObject::OfEdge(tvk::geom::makeBSplineEdge(r).body, 0), false);
    const tvk::Id id = spline.object.body->edgeId(0);
    ASSERT_NE(id, tvk::kNoId);
    GEI_ReverseEntityBody(&spline);
    ASSERT_NE(spline.object.body, nullptr);
    EXPECT_EQ(spline.object.body->edgeId(0), id);
    std::vector<tvk::Point3> pts;
    ASSERT_TRUE(tvk::sampleEdge(*spline.object.body, 0, 2, pts).ok());
    EXPECT_LT(Dist(Pt3D(pts[0].x, pts[0].y, pts[0].z), Pt3D(4, 0, 0)), 1e-9);

    // A body is turned inside out, ids kept.
    FakeBodyEntity solid(ENT_SOLID);
    GEI_ReplaceBody(&solid, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body), false);
    const std::vector<tvk::Id> faces = solid.object.body->faceIds();
    GEI_ReverseEntityBody(&solid);
    EXPECT_EQ(solid.object.body->faceIds(), faces);
    double volume = 0;
    tvk::volume(*solid.object.body, volume);
    EXPECT_LT(volume, 0.0);
}

TEST_F(KernelCurves, Distances) {
    // Two crossing lines: distance 0 and the same point twice.
    LineClass a, b;
    const Pt3D pa[2] = {{-1, 0, 0}, {1, 0, 0}}, pb[2] = {{0, -1, 0}, {0, 1, 0}};
    a.AssignPts(pa, 2);
    b.AssignPts(pb, 2);
    Pt3D p1, p2;
    double d = -1;
    ASSERT_EQ(GEI_EntityDistance(&a, &b, &p1, &p2, &d), 1);
    EXPECT_NEAR(d, 0.0, 1e-12);
    EXPECT_LT(Dist(p1, Pt3D()), 1e-12);
    EXPECT_LT(Dist(p2, Pt3D()), 1e-12);

    // Skew lines: an answer off by more than 0.001 is refined to the true closest points.
    LineClass c;
    const Pt3D pc[2] = {{0, -1, 1}, {0, 1, 1}};
    c.AssignPts(pc, 2);
    ASSERT_EQ(GEI_EntityDistance(&a, &c, &p1, &p2, &d), 1);
    EXPECT_NEAR(d, 1.0, 1e-9);
    Pt3D q1(0.5, 0, 0), q2(0, 0.7, 1);
    double off = 1.5;
    ASSERT_EQ(GEI_RefineCurveDistance(GEI_GetCurveEdge(&a), GEI_GetCurveEdge(&c), &q1, &q2, &off), 1);
    EXPECT_NEAR(off, 1.0, 1e-9);
    EXPECT_LT(Dist(q1, Pt3D(0, 0, 0)), 1e-9);
    EXPECT_LT(Dist(q2, Pt3D(0, 0, 1)), 1e-9);
    // An answer within 0.001 is kept.
    Pt3D k1(0, 0, 0), k2(0, 0, 1);
    double kept = 1.0005;
    EXPECT_EQ(GEI_RefineCurveDistance(GEI_GetCurveEdge(&a), GEI_GetCurveEdge(&c), &k1, &k2, &kept), 0);
    EXPECT_EQ(kept, 1.0005);

    // A solid and a line; an entity without any kernel object leaves the outputs alone.
    FakeBodyEntity block(ENT_SOLID), empty(ENT_SOLID);
    GEI_ReplaceBody(&block, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{{0, 0, 5}}, 2, 2, 2).body), false);
    ASSERT_EQ(GEI_EntityDistance(&block, &a, &p1, &p2, &d), 1);
    EXPECT_NEAR(d, 4.0, 1e-9);
    d = -7;
    EXPECT_EQ(GEI_EntityDistance(&empty, &a, &p1, &p2, &d), 0);
    EXPECT_EQ(d, -7);
}

TEST_F(KernelCurves, WireBodiesAndPlanarCovers) {
    LineClass line;
    const Pt3D pts[2] = {{0, 0, 0}, {2, 0, 0}};
    line.AssignPts(pts, 2);
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeWireBody(&line, &wire), 1);
    EXPECT_EQ(wire->edgeCount(), 1);
    FakeBodyEntity solid(ENT_SOLID);
    EXPECT_EQ(GEI_MakeWireBody(&solid, &wire), 0);
    EXPECT_EQ(wire, nullptr);

    const tvk::Point3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const tvk::BodyPtr loop = tvk::geom::makePolylineWire(square, true).body;
    KernelObject face;
    ASSERT_EQ(GEI_CoverPlanarWire(loop, Pt3D(0, 0, -1), &face), 1);
    EXPECT_EQ(face.kind, tvk::TopoKind::face);
    tvk::Point3 p, n;
    tvk::evalFace(*face.body, face.index, 0.5, 0.5, p, n);
    EXPECT_NEAR(n.z, -1.0, 1e-12);
    EXPECT_EQ(GEI_CoverPlanarWire(nullptr, Pt3D(0, 0, 1), &face), 0);
}

TEST_F(KernelCurves, SnapshotHooksDoNothing) {
    FakeBodyEntity solid(ENT_SOLID);
    GEI_ReplaceBody(&solid, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body), false);
    const KernelObject before = solid.object;
    ACIS_DebugSaveSat("GEI_HealBody.sat", solid.object, 1);
    ACIS_DebugSaveSatList("MoveEdge1.sat", nullptr, 1);
    ACIS_DebugSaveEntitySat("MoveEdge1.sat", &solid, 1);
    EXPECT_EQ(solid.object, before);
}

}  // namespace
}  // namespace torvex::test
