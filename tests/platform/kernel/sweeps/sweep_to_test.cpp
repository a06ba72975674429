// Sweeps of a circle stopped at a face (plane or curved, with and without draft) or at a
// body, and constant-radius fillets, by their exact volumes.
#include "platform/kernel/sweeps/sweep_to.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

constexpr double kPi = std::numbers::pi;

BodyPtr Circle(Point3 centre, double radius, Point3 normal = {0, 0, 1}) {
    geom::CircleRecord c;
    c.center = centre;
    c.normal = normal;
    c.xAxis = std::abs(normal.x) < 0.9 ? Point3{1, 0, 0} : Point3{0, 1, 0};
    c.radius = radius;
    c.sweep = 2 * kPi;
    return geom::makeCircleEdge(c).body;
}

// The face of the body whose centre lies nearest the point.
int FaceNear(const Body& body, Point3 p) {
    ClosestPoint foot;
    EXPECT_TRUE(closestPointOnFaces(body, p, -1, foot).ok());
    return foot.face;
}

double Frustum(double r0, double r1, double h) {
    return kPi * h / 3 * (r0 * r0 + r0 * r1 + r1 * r1);
}

TEST(SweepToFace, StopsAtPlanesAndCurvedFaces) {
    const BodyPtr block = test::withFreshIds(makeBlock(Frame{}, 4, 4, 2));  // z from -1 to 1
    const int top = FaceNear(*block, {0, 0, 1});
    const OpResult straight = sweepCircleToFace(*Circle({0, 0, 3}, 0.5), {0, 0, -30}, 0.0, *block, top);
    ASSERT_TRUE(straight.ok()) << straight.outcome.message;
    EXPECT_NEAR(test::volumeOf(*straight.body), kPi * 0.25 * 2, 1e-9);

    // With a draft the section grows along the path.
    const double draft = 0.1;
    const OpResult drafted = sweepCircleToFace(*Circle({0, 0, 3}, 0.5), {0, 0, -30}, draft, *block, top);
    ASSERT_TRUE(drafted.ok()) << drafted.outcome.message;
    EXPECT_NEAR(test::volumeOf(*drafted.body), Frustum(0.5, 0.5 + 2 * std::tan(draft), 2), 1e-6);

    // A shrinking cone that closes before the face stops at its apex: it never reaches.
    EXPECT_FALSE(sweepCircleToFace(*Circle({0, 0, 3}, 0.5), {0, 0, -30}, -0.5, *block, top).ok());
    EXPECT_FALSE(sweepCircleToFace(*Circle({0, 0, 3}, 0.5), {0, 0, -1}, 0.0, *block, top).ok());
    EXPECT_FALSE(sweepCircleToFace(*Circle({0, 0, 1}, 0.5), {0, 0, -5}, 0.0, *block, top).ok());
    EXPECT_FALSE(sweepCircleToFace(*Circle({0, 0, 3}, 0.5), {0, 0, -5}, 0.0, *block, 99).ok());

    // Towards a cylinder's side from outside: the part outside the cylinder.
    const BodyPtr rod = test::withFreshIds(makeCylinderCone({0, -5, 0}, {0, 5, 0}, 1, 1, 1, {1, 0, 0}));
    const int side = FaceNear(*rod, {0, 0, 1});
    const OpResult toRod = sweepCircleToFace(*Circle({0, 0, 4}, 0.1), {0, 0, -20}, 0.0, *rod, side);
    ASSERT_TRUE(toRod.ok()) << toRod.outcome.message;
    const Box3 box = boundingBox(*toRod.body);
    EXPECT_NEAR(box.max.z, 4.0, 1e-6);
    EXPECT_NEAR(box.min.z, std::sqrt(1 - 0.01), 1e-6);
}

TEST(SweepToBody, StopsWhereItMeetsTheBody) {
    const BodyPtr block = test::withFreshIds(makeBlock(Frame{}, 4, 4, 2));
    const OpResult stopped = sweepCircleToBody(*Circle({0, 0, 3}, 0.5), {0, 0, -30}, *block);
    ASSERT_TRUE(stopped.ok()) << stopped.outcome.message;
    EXPECT_NEAR(test::volumeOf(*stopped.body), kPi * 0.25 * 2, 1e-9);
    // Missing the body: the whole cylinder.
    const OpResult missed = sweepCircleToBody(*Circle({10, 0, 3}, 0.5), {0, 0, -30}, *block);
    ASSERT_TRUE(missed.ok());
    EXPECT_NEAR(test::volumeOf(*missed.body), kPi * 0.25 * 30, 1e-7);
    // Starting on the body's face and leaving it: the whole cylinder.
    const OpResult leaving = sweepCircleToBody(*Circle({0, 0, 1}, 0.5), {0, 0, 5}, *block);
    ASSERT_TRUE(leaving.ok()) << leaving.outcome.message;
    EXPECT_TRUE(test::isValid(*leaving.body));
    EXPECT_NEAR(test::volumeOf(*leaving.body), kPi * 0.25 * 5, 1e-7);
    EXPECT_FALSE(sweepCircleToBody(*block, {0, 0, -30}, *block).ok());
}

TEST(Fillet, RoundsEdgesAndKeepsIds) {
    const BodyPtr block = test::withFreshIds(makeBlock(Frame{}, 2, 2, 2));
    const int edge = 0;
    const double length = edgeLength(*block, edge);
    const int edges[] = {edge};
    const OpResult rounded = filletEdges(*block, edges, 0.25);
    ASSERT_TRUE(rounded.ok()) << rounded.outcome.message;
    EXPECT_NEAR(test::volumeOf(*rounded.body), 8 - (1 - kPi / 4) * 0.0625 * length, 1e-6);
    EXPECT_EQ(rounded.body->faceCount(), 7);
    int kept = 0;
    for (int f = 0; f < block->faceCount(); ++f)
        kept += rounded.body->findFace(block->faceId(f)) >= 0 ? 1 : 0;
    EXPECT_EQ(kept, 6);
    EXPECT_FALSE(filletEdges(*block, edges, 0.0).ok());
    EXPECT_FALSE(filletEdges(*block, edges, 5.0).ok());
    EXPECT_FALSE(filletEdges(*block, {}, 0.1).ok());
}

}  // namespace
}  // namespace tvk
