// Geometry queries on bodies: nearest points with their tie and filter rules, ray
// picks in their modes, face evaluation with the fraction form, parameters of
// points, arc edges, vertex positions, and screen picks through a fixed view.
#include "modeling/acis/queries/body_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "modeling/acis/curves/curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/acis_view_fakes.h"

namespace torvex::test {
namespace {

double Dist(const Pt3D& a, const Pt3D& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

class BodyQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        // A 2 x 2 x 2 block about the origin.
        ASSERT_EQ(
            GEI_ReplaceBody(&block_, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body), false),
            1);
    }
    // The position of the block's face whose outward normal is n.
    int FaceFacing(const Pt3D& n) const {
        const tvk::Body& b = *block_.object.body;
        for (int f = 0; f < b.faceCount(); ++f) {
            tvk::Point3 p, m;
            double u0, u1, v0, v1;
            tvk::faceParamRange(b, f, u0, u1, v0, v1);
            tvk::evalFace(b, f, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, m);
            if (std::abs(m.x - n.x) + std::abs(m.y - n.y) + std::abs(m.z - n.z) < 1e-9)
                return f;
        }
        return -1;
    }
    int32_t IdOfFace(const Pt3D& n) const { return block_.object.body->faceId(FaceFacing(n)); }

    AppSettingsScope app_;
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
    FakeBodyEntity block_{ENT_SOLID};
};

TEST_F(BodyQueries, ClosestPointRules) {
    const int32_t xFace = IdOfFace({1, 0, 0}), yFace = IdOfFace({0, 1, 0});
    const int32_t firstOfTwo = FaceFacing({1, 0, 0}) < FaceFacing({0, 1, 0}) ? xFace : yFace;
    struct Case {
        const char* name;
        Pt3D point;
        int32_t filter;
        int16_t result;
        int32_t face;  // expected id out
        Pt3D closest;
    };
    const Case cases[] = {
        // Equally near the +x and +y faces (nearest to their common edge): the first in kernel order.
        {"tie", {2, 2, 0.5}, -1, 1, firstOfTwo, {1, 1, 0.5}},
        // On the common edge: distance 0 on both; the first wins again.
        {"on edge", {1, 1, 0.2}, -1, 1, firstOfTwo, {1, 1, 0.2}},
        {"on a face", {1, 0.3, 0.2}, -1, 1, xFace, {1, 0.3, 0.2}},
        {"filtered", {2, 2, 0.5}, yFace, 1, yFace, {1, 1, 0.5}},
        {"filter misses", {2, 2, 0.5}, 99999, 0, 99999, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D closest(7, 7, 7);
        double u = -5, v = -5;
        int32_t face = c.filter;
        EXPECT_EQ(GEI_ClosestPoint(&block_, c.point, &closest, &u, &v, &face), c.result);
        EXPECT_EQ(face, c.face);
        EXPECT_LT(Dist(closest, c.closest), 1e-9);
        if (c.result == 0) {
            EXPECT_EQ(u, -5);
            EXPECT_EQ(v, -5);
        }
    }
    FakeBodyEntity none(ENT_SOLID);
    int32_t face = -1;
    EXPECT_EQ(GEI_ClosestPoint(&none, Pt3D(), nullptr, nullptr, nullptr, &face), 0);
}

TEST_F(BodyQueries, RayPickModes) {
    const int32_t top = IdOfFace({0, 0, 1}), side = IdOfFace({1, 0, 0});
    struct Case {
        const char* name;
        int mode;
        Pt3D start, direction;
        int32_t idIn;
        int16_t result;
        int32_t idOut;
        Pt3D point0, point1, normal;
    };
    const Pt3D unset(9, 9, 9), up(0, 0, 1);
    const Case cases[] = {
        {"mode 1 hits the top", 1, {0.2, 0.3, 5}, {0, 0, -3}, -1, 1, top, {0.2, 0.3, 1}, unset, up},
        {"mode 1 misses", 1, {5, 5, 5}, {0, 0, -1}, -1, 0, -1, unset, unset, up},
        // Exactly on the top's edge with the +x face: mode 1 passes over the edge hit
        // and takes the bottom face behind it; mode 3 counts it for the +x face.
        {"mode 1 skips an edge hit",
         1,
         {3, 0.3, 5},
         {-0.5, 0, -1},
         -1,
         1,
         IdOfFace({0, 0, -1}),
         {0, 0.3, -1},
         unset,
         {0, 0, -1}},
        {"mode 3 edge hit", 3, {3, 0.3, 5}, {-0.5, 0, -1}, side, 1, side, {1, 0.3, 1}, unset, {1, 0, 0}},
        {"mode 3 other face", 3, {0.2, 0.3, 5}, {0, 0, -1}, side, 0, side, unset, unset, up},
        // Down through the top and out through the bottom: mode 3 takes the
        // bottom's hit (its last on that face), mode 6 the first on the face
        // asked, whichever face the ray meets first.
        {"mode 3 the last hit on the bottom",
         3,
         {0.2, 0.3, 5},
         {0, 0, -1},
         IdOfFace({0, 0, -1}),
         1,
         IdOfFace({0, 0, -1}),
         {0.2, 0.3, -1},
         unset,
         {0, 0, -1}},
        {"mode 6 the top first", 6, {0.2, 0.3, 5}, {0, 0, -1}, top, 1, top, {0.2, 0.3, 1}, unset, up},
        {"mode 6 the bottom behind the top",
         6,
         {0.2, 0.3, 5},
         {0, 0, -1},
         IdOfFace({0, 0, -1}),
         1,
         IdOfFace({0, 0, -1}),
         {0.2, 0.3, -1},
         unset,
         {0, 0, -1}},
        {"mode 6 other face", 6, {0.2, 0.3, 5}, {0, 0, -1}, side, 0, side, unset, unset, up},
        {"mode 2 straight edge", 2, {5, 0.3, 1.05}, {-1, 0, 0}, -1, 2, -2, {1, 0.3, 1}, {1, 0, 1}, up},
        // Mode 4 is mode 1 with a ray radius: an exact hit answers as mode 1.
        {"mode 4 hits the top", 4, {0.2, 0.3, 5}, {0, 0, -3}, -1, 1, top, {0.2, 0.3, 1}, unset, up},
        {"another mode", 5, {0, 0, 5}, {0, 0, -1}, -1, 0, -1, unset, unset, up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D points[2] = {unset, unset};
        Pt3D normal(4, 4, 4);
        double u = 0, v = 0;
        int32_t id = c.idIn;
        EXPECT_EQ(GEI_RayPick(&block_, c.mode, c.direction, c.start, 0.1, points, &normal, &u, &v, &id),
                  c.result);
        EXPECT_LT(Dist(points[0], c.point0), 1e-6);
        EXPECT_LT(Dist(points[1], c.point1), 1e-6);
        EXPECT_LT(Dist(normal, c.normal), 1e-9);
        if (c.idOut != -2) {
            EXPECT_EQ(id, c.idOut);
        }
    }
    // Mode 4 beside the box: the exact ray misses, the box's side lies 0.05 from
    // it, within the radius 0.1; 0.2 away it is beyond it.
    {
        Pt3D points[2] = {unset, unset};
        Pt3D normal;
        double u = 0, v = 0;
        int32_t id = -1;
        EXPECT_EQ(GEI_RayPick(&block_, 4, {0, 0, -1}, {1.05, 0.3, 5}, 0.1, points, &normal, &u, &v, &id), 1);
        EXPECT_NEAR(points[0].x, 1.0, 1e-6);
        EXPECT_NEAR(points[0].y, 0.3, 1e-6);
        EXPECT_GE(points[0].z, -1e-6);
        EXPECT_LE(points[0].z, 1.0 + 1e-6);
        EXPECT_TRUE(id == side || id == top) << id;
        EXPECT_EQ(GEI_RayPick(&block_, 1, {0, 0, -1}, {1.05, 0.3, 5}, 0.1, points, &normal, &u, &v, &id), 0);
        EXPECT_EQ(GEI_RayPick(&block_, 4, {0, 0, -1}, {1.2, 0.3, 5}, 0.1, points, &normal, &u, &v, &id), 0);
    }
    // Mode 2 on a circular edge: the foot only.
    FakeBodyEntity cylinder(ENT_SOLID);
    GEI_ReplaceBody(
        &cylinder, KernelObject::OfBody(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}).body),
        false);
    Pt3D points[2] = {unset, unset};
    int32_t id = -1;
    EXPECT_EQ(GEI_RayPick(&cylinder, 2, Pt3D(0, 1, 0), Pt3D(1.02, -5, 2), 0.1, points, nullptr, nullptr,
                          nullptr, &id),
              1);
    EXPECT_LT(Dist(points[0], Pt3D(1, 0, 2)), 1e-6);
    EXPECT_EQ(points[1].x, 9);
    EXPECT_NE(id, -1);
    // A ray across the cylinder meets its curved face twice: mode 3 answers
    // the far side, mode 6 the near one.
    int32_t curved = -1;
    ASSERT_EQ(GEI_RayPick(&cylinder, 1, Pt3D(1, 0, 0), Pt3D(-5, 0, 1), 0.1, points, nullptr, nullptr, nullptr,
                          &curved),
              1);
    EXPECT_LT(Dist(points[0], Pt3D(-1, 0, 1)), 1e-6);
    for (const auto& [mode, x] : {std::pair{3, 1.0}, std::pair{6, -1.0}}) {
        SCOPED_TRACE(mode);
        int32_t face = curved;
        ASSERT_EQ(GEI_RayPick(&cylinder, mode, Pt3D(1, 0, 0), Pt3D(-5, 0, 1), 0.1, points, nullptr, nullptr,
                              nullptr, &face),
                  1);
        EXPECT_LT(Dist(points[0], Pt3D(x, 0, 1)), 1e-6);
    }
}

TEST_F(BodyQueries, FaceEvaluationAndParameters) {
    const int32_t top = IdOfFace({0, 0, 1});
    Pt3D point, normal;
    // The fraction form: the middle of the face's parameter box.
    ASSERT_EQ(GEI_EvalFaceByIdAt(&block_, top, 1000.5, 1000.5, &point, &normal), 1);
    EXPECT_LT(Dist(point, Pt3D(0, 0, 1)), 1e-9);
    EXPECT_LT(Dist(normal, Pt3D(0, 0, 1)), 1e-12);
    // Only one value above 1000: both are plain parameters.
    double u = 0, v = 0;
    ASSERT_EQ(GEI_FaceParamsAtPoint(&block_, top, Pt3D(0.25, -0.5, 3), &u, &v), 1);
    Pt3D back;
    ASSERT_EQ(GEI_EvalFaceByIdAt(&block_, top, u, v, &back, nullptr), 1);
    EXPECT_LT(Dist(back, Pt3D(0.25, -0.5, 1)), 1e-9);
    ASSERT_EQ(GEI_EvalFaceByIdAt(&block_, top, 1000.5, v, &point, nullptr), 1);
    EXPECT_GT(Dist(point, Pt3D(0, 0, 1)), 100);
    EXPECT_EQ(GEI_EvalFaceByIdAt(&block_, 4242, 0, 0, &point, &normal), 0);
    // The relative form: fractions of the parameter box, the same point as
    // the fraction form, and fractions outside 0 to 1 refused.
    Pt3D relative, relativeNormal;
    ASSERT_EQ(GEI_EvalFaceByIdRelative(&block_, top, 0.5, 0.5, &relative, &relativeNormal), 1);
    EXPECT_LT(Dist(relative, Pt3D(0, 0, 1)), 1e-9);
    EXPECT_LT(Dist(relativeNormal, Pt3D(0, 0, 1)), 1e-12);
    ASSERT_EQ(GEI_EvalFaceByIdRelative(&block_, top, 0.0, 1.0, &relative, nullptr), 1);
    ASSERT_EQ(GEI_EvalFaceByIdAt(&block_, top, 1000.0, 1001.0, &point, nullptr), 1);
    EXPECT_LT(Dist(relative, point), 1e-12);
    for (const auto& [fu, fv] : {std::pair{-0.1, 0.5}, std::pair{0.5, 1.5}, std::pair{1000.5, 1000.5}})
        EXPECT_EQ(GEI_EvalFaceByIdRelative(&block_, top, fu, fv, &relative, nullptr), 0) << fu << " " << fv;
    EXPECT_EQ(GEI_EvalFaceByIdRelative(&block_, 4242, 0.5, 0.5, &relative, nullptr), 0);

    // A reversed body gives the negated normal.
    KernelObject reversed = block_.object;
    ASSERT_EQ(GEI_ReverseBody(&reversed), 1);
    ASSERT_EQ(GEI_EvalFaceAtParams(reversed.body, top, 1000.5, 1000.5, &point, &normal), 1);
    EXPECT_LT(Dist(normal, Pt3D(0, 0, -1)), 1e-12);
}

TEST_F(BodyQueries, ArcEdgesAndVertices) {
    FakeBodyEntity cylinder(ENT_SOLID);
    GEI_ReplaceBody(
        &cylinder, KernelObject::OfBody(tvk::makeCylinderCone({1, 2, 0}, {1, 2, 4}, 3, 3, 3, {1, 0, 0}).body),
        false);
    const tvk::Body& body = *cylinder.object.body;
    int circular = 0;
    for (int e = 0; e < body.edgeCount(); ++e) {
        Pt3D centre, normal;
        double radius = 0, sweep = 0;
        if (GEI_GetArcEdgeById(&cylinder, body.edgeId(e), &centre, &radius, &sweep, &normal) == 0)
            continue;
        ++circular;
        EXPECT_NEAR(radius, 3.0, 1e-12);
        EXPECT_EQ(sweep, 360.0);
        EXPECT_NEAR(std::hypot(centre.x - 1, centre.y - 2), 0.0, 1e-9);
        EXPECT_NEAR(std::abs(normal.z), 1.0, 1e-12);
    }
    EXPECT_EQ(circular, 2);
    Pt3D vertices[8];
    int count = -1;
    EXPECT_EQ(GEI_GetVertexPositions(&block_, vertices, 8, &count), 1);
    EXPECT_EQ(count, 8);
    for (const Pt3D& p : vertices)
        EXPECT_NEAR(std::abs(p.x) + std::abs(p.y) + std::abs(p.z), 3.0, 1e-12);
    EXPECT_EQ(GEI_GetVertexPositions(&block_, vertices, 3, &count), 1);
    EXPECT_EQ(count, 3);
    FakeBodyEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_GetVertexPositions(&none, vertices, 8, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(BodyQueries, ScreenPicksThroughAFixedView) {
    RecordingView view;                           // looks down -z; view x, y = world x, y
    const double rect[4] = {0.1, 0.3, 0.3, 0.5};  // centre (0.2, 0.4)
    const Pt3D before = block_.RefPts(0);
    const int32_t defPoints = block_.NumDefPts();

    // Vertices first: the selection tests the body's vertices, not the entity's points.
    view.pickKinds = 0x01;
    view.pickAt = Pt3D(1, 1, 0);
    EXPECT_EQ(GEI_PickBody(&block_, nullptr, rect, nullptr, 0.0), 1);
    EXPECT_EQ(view.hitKind, 4);
    EXPECT_EQ(view.tested.size(), 8u);
    EXPECT_EQ(block_.NumDefPts(), defPoints);
    EXPECT_LT(Dist(block_.RefPts(0), before), 1e-12);

    // No vertex under the pick and no face kind asked for: no hit.
    view.pickAt = Pt3D(50, 50, 0);
    view.hitKind = 0;
    EXPECT_EQ(GEI_PickBody(&block_, nullptr, rect, nullptr, 0.0), 0);
    EXPECT_EQ(view.hitKind, 0);

    // Faces: the ray from far above through (0.2, 0.4) meets the top, then the bottom.
    view.pickKinds = 0x21;
    EXPECT_EQ(GEI_PickBody(&block_, nullptr, rect, nullptr, 0.0), 1);
    EXPECT_EQ(view.hitKind, 6);
    EXPECT_EQ(view.hitEntity, &block_);
    ASSERT_EQ(view.hitIds.size(), 2u);
    EXPECT_EQ(view.hitIds[0], IdOfFace({0, 0, 1}));
    EXPECT_EQ(view.hitIds[1], IdOfFace({0, 0, -1}));
    ASSERT_EQ(view.hitPoints.size(), 2u);
    EXPECT_LT(Dist(view.hitPoints[0], Pt3D(0.2, 0.4, 1)), 1e-9);
    Pt3D at;
    GEI_EvalFaceByIdAt(&block_, view.hitIds[0], view.hitU, view.hitV, &at, nullptr);
    EXPECT_LT(Dist(at, Pt3D(0.2, 0.4, 1)), 1e-9);
    // Beside the body: nothing.
    const double beside[4] = {5, 5, 5, 5};
    view.hitKind = 0;
    EXPECT_EQ(GEI_PickBody(&block_, nullptr, beside, nullptr, 0.0), 0);
    EXPECT_EQ(view.hitKind, 0);
}

TEST_F(BodyQueries, PickRecordsAtMostTwentyFaceHitsAndTenPoints) {
    // A stack of 12 separate slabs: 24 faces crossed by a vertical ray.
    tvk::BodyPtr stack = tvk::makeBlock(tvk::Frame{{0, 0, 0}}, 1, 1, 0.5).body;
    for (int i = 1; i < 12; ++i)
        stack = tvk::unite(*stack, *tvk::makeBlock(tvk::Frame{{0, 0, 1.0 * i}}, 1, 1, 0.5).body).body;
    FakeBodyEntity e(ENT_SOLID);
    ASSERT_EQ(GEI_ReplaceBody(&e, KernelObject::OfBody(stack), false), 1);
    RecordingView view;
    view.pickKinds = 0x04;
    view.depthRange = 1;
    const double rect[4] = {0.1, 0.1, 0.1, 0.1};
    ASSERT_EQ(GEI_PickBody(&e, nullptr, rect, nullptr, 0.0), 1);
    EXPECT_EQ(view.hitIds.size(), 20u);
    EXPECT_EQ(view.hitPoints.size(), 10u);
    EXPECT_GT(view.hitPoints[0].z, view.hitPoints[1].z);
}

}  // namespace
}  // namespace torvex::test
