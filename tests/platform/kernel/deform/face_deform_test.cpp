// Deformable faces on the pole solver: refinement, pressure, point pulls, curve loads and
// held neighbours on real faces; every result valid, ids kept, the input unchanged.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <limits>

#include "platform/kernel/deform/dm_solver.h"
#include "platform/kernel/deform/face_deform.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk::test {
namespace {

// A square plate of side 10 in the plane z = 0, centred on the origin.
BodyPtr plate(IdCounter& ids) {
    BRepBuilderAPI_MakeFace mf(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), -5, 5, -5, 5);
    return numbered(makeBody(mf.Face()), ids);
}

BodyPtr block(IdCounter& ids) {
    Frame f;
    f.origin = {0, 0, 5};
    return numbered(makeBlock(f, 10, 10, 10), ids);
}

// The face whose centre is highest.
int topFace(const Body& b) {
    int best = 0;
    for (int i = 1; i < b.faceCount(); ++i)
        if (faceCentre(b, i).z > faceCentre(b, best).z)
            best = i;
    return best;
}

// The point of the face's surface at (x, y) seen from above: the projection of (x, y, 0).
gp_Pnt surfaceAbove(const Body& b, int face, double x, double y) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(faceAt(b, face));
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(x, y, 0), s);
    double u, v;
    proj.LowerDistanceParameters(u, v);
    return s->Value(u, v);
}

TEST(FaceDeform, RefinementSplitsAtTheUnitPoints) {
    IdCounter ids;
    const BodyPtr p = plate(ids);
    EXPECT_EQ(faceSplineSpans(*p, 0), (std::array<int, 2>{1, 1}));
    struct Case {
        int n;
        int spans;
    } cases[] = {{2, 2}, {4, 4}, {15, 15}, {60, 60}};
    for (const Case& c : cases) {
        FaceDeform d;
        d.face = 0;
        d.refineOnly = true;
        for (int k = 1; k < c.n; ++k)
            d.splits.push_back({double(k) / c.n, double(k) / c.n});
        const FaceDeformResult r = deformFace(*p, d);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_EQ(r.spansU, c.spans);
        EXPECT_EQ(r.spansV, c.spans);
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_EQ(faceSplineSpans(*r.body, 0), (std::array<int, 2>{c.spans, c.spans}));
        // Refining alone keeps the shape.
        EXPECT_NEAR(surfaceAbove(*r.body, 0, 1.3, -2.1).Z(), 0.0, 1e-9);
        EXPECT_EQ(r.body->faceIds(), p->faceIds());
    }
}

TEST(FaceDeform, PressureOnAHeldPlateBulgesSymmetricallyByTheGainsSign) {
    IdCounter ids;
    const BodyPtr p = plate(ids);
    for (double gain : {5.0, -5.0}) {
        FaceDeform d;
        d.face = 0;
        d.holdBoundary = true;
        d.pressure = gain;
        for (int k = 1; k < 8; ++k)
            d.splits.push_back({k / 8.0, k / 8.0});
        const FaceDeformResult r = deformFace(*p, d);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_EQ(r.body->faceIds(), p->faceIds());
        EXPECT_EQ(r.body->edgeIds(), p->edgeIds());
        const double middle = surfaceAbove(*r.body, 0, 0, 0).Z();
        EXPECT_GT(middle * gain, 1e-3) << gain;
        // The boundary stays.
        for (double t = -5; t <= 5; t += 0.5) {
            EXPECT_NEAR(surfaceAbove(*r.body, 0, t, -5).Z(), 0.0, 1e-6);
            EXPECT_NEAR(surfaceAbove(*r.body, 0, 5, t).Z(), 0.0, 1e-6);
        }
        // Symmetric about both axes and the diagonal.
        for (auto [x, y] : {std::pair{1.5, 2.5}, std::pair{3.0, 0.5}}) {
            const double z = surfaceAbove(*r.body, 0, x, y).Z();
            EXPECT_NEAR(surfaceAbove(*r.body, 0, -x, y).Z(), z, 1e-6);
            EXPECT_NEAR(surfaceAbove(*r.body, 0, x, -y).Z(), z, 1e-6);
            EXPECT_NEAR(surfaceAbove(*r.body, 0, y, x).Z(), z, 1e-6);
        }
    }
    // The input is untouched.
    EXPECT_EQ(BRep_Tool::Surface(faceAt(*p, 0))->DynamicType()->Name(), std::string("Geom_Plane"));
}

TEST(FaceDeform, ZeroGainChangesTheFaceOnlyByRefinement) {
    IdCounter ids;
    const BodyPtr p = plate(ids);
    FaceDeform d;
    d.face = 0;
    d.splits.push_back({0.5, 0.5});
    const FaceDeformResult r = deformFace(*p, d);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{4.0, -3.0}, std::pair{-5.0, 5.0}})
        EXPECT_NEAR(surfaceAbove(*r.body, 0, x, y).Z(), 0.0, 1e-9);
}

TEST(FaceDeform, APullPassesThroughItsTarget) {
    IdCounter ids;
    const BodyPtr b = block(ids);
    const int top = topFace(*b);
    FaceDeform d;
    d.face = top;
    d.pulls.push_back({{1, 1, 10}, {1, 1, 12}});
    for (int k = 1; k < 6; ++k)
        d.splits.push_back({k / 6.0, k / 6.0});
    const FaceDeformResult r = deformFace(*b, d);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_LT(r.pinError, 1e-4);
    GeomAPI_ProjectPointOnSurf toTarget(gp_Pnt(1, 1, 12), BRep_Tool::Surface(faceAt(*r.body, top)));
    ASSERT_GT(toTarget.NbPoints(), 0);
    EXPECT_LT(toTarget.LowerDistance(), 1e-4);
    // A solid stays closed and valid: its top's edges are shared and held.
    EXPECT_TRUE(isValid(*r.body));
    EXPECT_GT(volumeOf(*r.body), 1000.0);
    EXPECT_EQ(r.body->faceIds(), b->faceIds());
    EXPECT_EQ(r.body->edgeIds(), b->edgeIds());
}

TEST(FaceDeform, CurveLoadsDrawTheFaceTowardsTheCurve) {
    IdCounter ids;
    const BodyPtr p = plate(ids);
    const OpResult line = geom::makeSegment({-3, 0, 2}, {3, 0, 2});
    ASSERT_TRUE(line.ok());
    FaceCurveLoad load;
    load.gain = 50;
    ASSERT_TRUE(sampleCurveForLoad(*line.body, 0.01, &load.points).ok());
    ASSERT_GE(load.points.size(), 2u);
    FaceDeform d;
    d.face = 0;
    d.holdBoundary = true;
    d.curveLoads.push_back(load);
    for (int k = 1; k < 8; ++k)
        d.splits.push_back({k / 8.0, k / 8.0});
    const FaceDeformResult r = deformFace(*p, d);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(isValid(*r.body));
    double before = 0, after = 0;
    for (double x = -3; x <= 3; x += 1) {
        before += 2.0;
        after += std::abs(2.0 - surfaceAbove(*r.body, 0, x, 0).Z());
    }
    EXPECT_LT(after, 0.8 * before);
}

TEST(FaceDeform, AFreePlateMovesItsEdgesWithTheSurface) {
    IdCounter ids;
    const BodyPtr p = plate(ids);
    FaceDeform d;
    d.face = 0;
    d.pulls.push_back({{0, 0, 0}, {0, 0, 1}});
    d.splits.push_back({0.5, 0.5});
    const FaceDeformResult r = deformFace(*p, d);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(isValid(*r.body));
    EXPECT_EQ(r.body->edgeIds(), p->edgeIds());
    // Every edge rose with the plate and lies on its new surface (the body check above).
    for (int e = 0; e < r.body->edgeCount(); ++e) {
        double f = 0, l = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(edgeAt(*r.body, e), f, l);
        ASSERT_FALSE(c.IsNull());
        EXPECT_GT(c->Value((f + l) / 2).Z(), 1e-3) << e;
    }
}

// A cylinder's side (rational, periodic, with a seam) and a sphere take a pressure: the seam
// stays closed, the result valid, the ids kept.
TEST(FaceDeform, CurvedFacesWithASeamStayClosed) {
    IdCounter ids;
    const BodyPtr cylinder = numbered(makeCylinderCone({0, 0, 0}, {0, 0, 10}, 3, 3, 3, {3, 0, 0}), ids);
    const BodyPtr sphere = numbered(makeSphere({0, 0, 0}, 5), ids);
    for (const BodyPtr& b : {cylinder, sphere}) {
        int side = 0;
        for (int f = 0; f < b->faceCount(); ++f)
            if (BRep_Tool::Surface(faceAt(*b, f))->IsUPeriodic())
                side = f;
        FaceDeform d;
        d.face = side;
        d.alpha = d.beta = 2;
        d.pressure = 50;
        for (int k = 1; k < 6; ++k)
            d.splits.push_back({k / 6.0, k / 6.0});
        const FaceDeformResult r = deformFace(*b, d);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_GT(volumeOf(*r.body), volumeOf(*b) + 1e-3);
        EXPECT_EQ(r.body->faceIds(), b->faceIds());
        Handle(Geom_BSplineSurface) s =
            Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(faceAt(*r.body, side)));
        ASSERT_FALSE(s.IsNull());
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        for (int k = 0; k <= 4; ++k) {
            const double v = v0 + (v1 - v0) * k / 4;
            EXPECT_LT(s->Value(u0, v).Distance(s->Value(u1, v)), 1e-9) << k;
        }
    }
}

TEST(FaceDeform, BadInputFailsAndLeavesTheBody) {
    IdCounter ids;
    const BodyPtr p = plate(ids);
    const double inf = std::numeric_limits<double>::infinity();
    FaceDeform noFace;
    noFace.face = 3;
    FaceDeform farTarget;
    farTarget.face = 0;
    farTarget.pulls.push_back({{0, 0, 0}, {0, 0, inf}});
    FaceDeform badGain;
    badGain.face = 0;
    badGain.pressure = std::nan("");
    // No stiffness at all: nothing holds the poles, the system is singular.
    FaceDeform limp;
    limp.face = 0;
    limp.alpha = limp.beta = 0;
    limp.pressure = 1;
    for (const FaceDeform* d : {&noFace, &farTarget, &badGain, &limp}) {
        const FaceDeformResult r = deformFace(*p, *d);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.outcome.message.empty());
    }
    EXPECT_TRUE(isValid(*p));
}

// The top of a block solved with its four sides: the four edges they share are linked,
// rise with the top and stay shared, with or without the slopes kept.
TEST(FaceDeform, LinkedNeighboursMoveWithTheFace) {
    IdCounter ids;
    const BodyPtr b = block(ids);
    const int top = topFace(*b);
    for (bool tangents : {false, true}) {
        FaceDeform d;
        d.face = top;
        d.pressure = 50;
        d.alpha = d.beta = 2;
        for (int k = 1; k < 4; ++k)
            d.splits.push_back({k / 4.0, k / 4.0});
        d.linkedSplits = d.splits;
        for (int f = 0; f < b->faceCount(); ++f)
            if (f != top && std::abs(faceCentre(*b, f).z) > 1e-9)
                d.linkedFaces.push_back(f);
        ASSERT_EQ(d.linkedFaces.size(), 4u);
        d.linkTangents = tangents;
        const FaceDeformResult r = deformFace(*b, d);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_EQ(r.linkedEdges, 4);
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_EQ(r.body->faceIds(), b->faceIds());
        EXPECT_EQ(r.body->edgeIds(), b->edgeIds());
        EXPECT_GT(volumeOf(*r.body), volumeOf(*b) + 1e-3);
        // The sides' surfaces moved; the bottom's did not.
        for (int f : d.linkedFaces)
            EXPECT_GT(faceCentre(*r.body, f).z, faceCentre(*b, f).z + 1e-4) << f;
    }
    // A cylinder's top and side: the circle's two pole rows are not one curve, so it is
    // held rather than linked, and the pass still commits a valid closed body.
    const BodyPtr cylinder = numbered(makeCylinderCone({0, 0, 0}, {0, 0, 10}, 3, 3, 3, {3, 0, 0}), ids);
    const int lid = topFace(*cylinder);
    FaceDeform onCylinder;
    onCylinder.face = lid;
    onCylinder.pressure = 50;
    onCylinder.alpha = onCylinder.beta = 2;
    for (int f = 0; f < cylinder->faceCount(); ++f)
        if (BRep_Tool::Surface(faceAt(*cylinder, f))->IsUPeriodic())
            onCylinder.linkedFaces.push_back(f);
    ASSERT_EQ(onCylinder.linkedFaces.size(), 1u);
    const FaceDeformResult held = deformFace(*cylinder, onCylinder);
    ASSERT_TRUE(held.ok()) << held.outcome.message;
    EXPECT_EQ(held.linkedEdges, 0);
    EXPECT_TRUE(isValid(*held.body));
    EXPECT_EQ(held.body->faceIds(), cylinder->faceIds());
    EXPECT_GT(volumeOf(*held.body), volumeOf(*cylinder) + 1e-3);
    // Pulls do not go with linked faces.
    FaceDeform pull;
    pull.face = top;
    pull.linkedFaces = {0};
    pull.pulls.push_back({{0, 0, 10}, {0, 0, 11}});
    EXPECT_FALSE(deformFace(*b, pull).ok());
}

// Two flat patches side by side, the shared row linked: a pressure on the first moves the
// second through it, the linked poles stay one; a link to a pole that is not there fails.
TEST(PoleSolver, LinkedPolesMoveAsOne) {
    auto patch = [](double x0) {
        dm::SplineSurface s;
        s.nu = s.nv = 4;
        s.knotsU = s.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                s.poles.push_back({x0 + i / 3.0, j / 3.0, 0});
        return s;
    };
    const std::vector<dm::SplineSurface> patches{patch(0), patch(1)};
    std::vector<dm::Problem> problems(2);
    problems[0].pressure = 10;
    for (int j = 0; j < 4; ++j) {
        problems[0].heldPoles.push_back(j);
        problems[1].heldPoles.push_back(12 + j);
    }
    std::vector<dm::PoleLink> links;
    for (int j = 0; j < 4; ++j)
        links.push_back({0, 12 + j, 1, j});
    const dm::JointResult r = dm::solveJoint(patches, problems, links);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.poles.size(), 2u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(r.poles[0][12 + j].z, r.poles[1][j].z) << j;
        EXPECT_GT(r.poles[1][j].z, 1e-6) << j;
        EXPECT_EQ(r.poles[1][12 + j].z, 0.0) << j;
    }
    links.push_back({0, 16, 1, 0});
    EXPECT_FALSE(dm::solveJoint(patches, problems, links).ok);
}

TEST(PoleSolver, BridgeMeetsBothEndsWithTheirCurvature) {
    // Two arcs of radius 2 and 3: the bridge leaves the first's end along its tangent with
    // its curvature vector and arrives at the second's likewise.
    const Point3 p0{0, 0, 0}, t0{1, 0, 0}, k0{0, 0.5, 0};
    const Point3 p1{6, 2, 0}, t1{1, 0, 0}, k1{0, -1.0 / 3, 0};
    const std::vector<Point3> poles = dm::fairBridgeG2(p0, t0, k0, p1, t1, k1);
    ASSERT_EQ(poles.size(), 6u);
    auto d1 = [&](int i) {
        return Point3{5 * (poles[i + 1].x - poles[i].x), 5 * (poles[i + 1].y - poles[i].y), 0};
    };
    auto d2 = [&](int i) {
        return Point3{20 * (poles[i + 2].x - 2 * poles[i + 1].x + poles[i].x),
                      20 * (poles[i + 2].y - 2 * poles[i + 1].y + poles[i].y), 0};
    };
    auto curvature = [](const Point3& a, const Point3& b) {
        const double l2 = a.x * a.x + a.y * a.y;
        const double along = (a.x * b.x + a.y * b.y) / l2;
        return Point3{(b.x - along * a.x) / l2, (b.y - along * a.y) / l2, 0};
    };
    const Point3 s = d1(0), e = d1(4);
    EXPECT_NEAR(s.y / std::hypot(s.x, s.y), 0.0, 1e-12);
    EXPECT_NEAR(e.y / std::hypot(e.x, e.y), 0.0, 1e-12);
    const Point3 ks = curvature(s, d2(0)), ke = curvature(e, d2(3));
    EXPECT_NEAR(ks.x, k0.x, 1e-9);
    EXPECT_NEAR(ks.y, k0.y, 1e-9);
    EXPECT_NEAR(ke.x, k1.x, 1e-9);
    EXPECT_NEAR(ke.y, k1.y, 1e-9);
    EXPECT_TRUE(dm::fairBridgeG2(p0, {0, 0, 0}, k0, p1, t1, k1).empty());
}

}  // namespace
}  // namespace tvk::test
