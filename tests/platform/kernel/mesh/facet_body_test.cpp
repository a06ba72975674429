// Bodies from facets: the right-hand face of a triangle or quadrilateral sheet and the
// refusals, sheets side by side, one sewing pass over a closed, inward or open mesh, and
// healing and cleaning of what the pass leaves.
#include "platform/kernel/mesh/facet_body.h"

#include <gtest/gtest.h>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/heal.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

// The unit cube's corners and its twelve triangles, facing outwards.
const std::vector<Point3> kCorners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Corners are indices into kCorners, and the order of the triangles is relied on below: positions
// 2 and 3 are the top, which the healing test replaces, and the last two are the x = 0 side, which
// the open meshes cut from the end.
const std::vector<std::array<int32_t, 3>> kCube = {
    {0, 2, 1}, {0, 3, 2},  // bottom
    {4, 5, 6}, {4, 6, 7},  // top
    {0, 1, 5}, {0, 5, 4},  // y = 0
    {1, 2, 6}, {1, 6, 5},  // x = 1
    {2, 3, 7}, {2, 7, 6},  // y = 1
    {3, 0, 4}, {3, 4, 7},  // x = 0
};

// Swapping two corners reverses a triangle's turn: {0, 2, 1} on the bottom becomes {0, 1, 2},
// whose normal points to +z, into the cube. The list is taken by value, so kCube stays as it is.
std::vector<std::array<int32_t, 3>> Turned(std::vector<std::array<int32_t, 3>> triangles) {
    for (auto& t : triangles)
        std::swap(t[1], t[2]);
    return triangles;
}

// Looks at face 0 only, in the middle of its parameter range. The sheets here are flat, so one
// normal stands for the whole face.
Point3 NormalOf(const Body& sheet) {
    Point3 p, n;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    EXPECT_TRUE(faceParamRange(sheet, 0, umin, umax, vmin, vmax).ok());
    EXPECT_TRUE(evalFace(sheet, 0, (umin + umax) / 2, (vmin + vmax) / 2, p, n).ok());
    return n;
}

TEST(FacetSheets, FaceFollowsTheRightHandRule) {
    const OpResult ccw = makeTriangleSheet({0, 0, 0}, {2, 0, 0}, {0, 3, 0});
    ASSERT_TRUE(ccw.ok()) << ccw.outcome.message;
    EXPECT_EQ(ccw.body->kind(), BodyKind::sheet);
    EXPECT_EQ(ccw.body->faceCount(), 1);
    EXPECT_EQ(ccw.body->edgeCount(), 3);
    EXPECT_TRUE(test::isValid(*ccw.body));
    EXPECT_NEAR(NormalOf(*ccw.body).z, 1.0, 1e-12);
    double a = 0;
    ASSERT_TRUE(area(*ccw.body, a).ok());
    EXPECT_NEAR(a, 3.0, 1e-9);

    // The same corners with the last two exchanged, so only the turn differs and the normal flips.
    const OpResult cw = makeTriangleSheet({0, 0, 0}, {0, 3, 0}, {2, 0, 0});
    ASSERT_TRUE(cw.ok());
    EXPECT_NEAR(NormalOf(*cw.body).z, -1.0, 1e-12);

    // In the plane x = 0 the corners run along +y and then +z, and y cross z gives +x.
    const OpResult quad = makeQuadSheet({0, 0, 1}, {0, 2, 1}, {0, 2, 3}, {0, 0, 3});
    ASSERT_TRUE(quad.ok()) << quad.outcome.message;
    EXPECT_EQ(quad.body->edgeCount(), 4);
    EXPECT_TRUE(test::isValid(*quad.body));
    EXPECT_NEAR(NormalOf(*quad.body).x, 1.0, 1e-12);
}

TEST(FacetSheets, Refusals) {
    // Two equal corners, then three distinct corners on one line: neither spans a plane.
    EXPECT_FALSE(makeTriangleSheet({0, 0, 0}, {0, 0, 0}, {1, 0, 0}).ok());
    EXPECT_FALSE(makeTriangleSheet({0, 0, 0}, {1, 1, 1}, {2, 2, 2}).ok());
    EXPECT_FALSE(makeQuadSheet({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}).ok());    // 2-3-0 on a line
    EXPECT_FALSE(makeQuadSheet({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5}).ok());  // not planar
}

TEST(FacetSheets, CombinedSideBySide) {
    const BodyPtr a = test::withFreshIds(makeTriangleSheet({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    const BodyPtr b = test::withFreshIds(makeTriangleSheet({1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    const OpResult both = combineBodies(*a, *b);
    ASSERT_TRUE(both.ok()) << both.outcome.message;
    EXPECT_EQ(both.body->faceCount(), 2);
    EXPECT_EQ(both.body->edgeCount(), 6);  // nothing sewn: the diagonal is there twice
    // Both faces keep the id they had as separate bodies.
    EXPECT_EQ(both.body->faceId(0), a->faceId(0));
    EXPECT_EQ(both.body->faceId(1), b->faceId(0));
}

TEST(SewTriangles, ClosedInwardAndOpenMeshes) {
    SewStats stats;
    const OpResult outward = sewTriangles(kCorners, kCube, &stats);
    ASSERT_TRUE(outward.ok()) << outward.outcome.message;
    EXPECT_EQ(outward.body->kind(), BodyKind::solid);
    EXPECT_EQ(stats.triangles, 12);
    EXPECT_EQ(stats.vertices, 8);
    // Twelve triangles have 36 sides, and each edge joins two of them: 18, made up of the cube's
    // 12 edges and 6 diagonals.
    EXPECT_EQ(stats.edges, 18);
    EXPECT_EQ(outward.body->edgeCount(), 18);
    EXPECT_TRUE(test::isValid(*outward.body));
    EXPECT_NEAR(test::volumeOf(*outward.body), 1.0, 1e-9);
    EXPECT_NEAR(stats.volume, 1.0, 1e-12);
    EXPECT_EQ(stats.coplanarSides, 6);  // each face's diagonal

    // The same stats are passed again: -1 rather than 0 is expected, so the figures must not add
    // up over calls. Facing inwards makes the volume negative but the body is still a solid.
    const OpResult inward = sewTriangles(kCorners, Turned(kCube), &stats);
    ASSERT_TRUE(inward.ok());
    EXPECT_NEAR(stats.volume, -1.0, 1e-12);
    EXPECT_EQ(inward.body->kind(), BodyKind::solid);
    EXPECT_NEAR(test::volumeOf(*inward.body), -1.0, 1e-9);

    // Without the last triangle, {3, 4, 7}, each of its three sides has one neighbour left, hence
    // three free edges.
    std::vector<std::array<int32_t, 3>> open(kCube.begin(), kCube.end() - 1);
    const OpResult sheet = sewTriangles(kCorners, open, &stats);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.body->kind(), BodyKind::sheet);
    EXPECT_EQ(stats.freeEdges, 3);
}

TEST(SewTriangles, CornersSharedByCoordinatesAndDegenerateSkipped) {
    // Every triangle with corners of its own, as a faceted body's faces give them.
    std::vector<Point3> points;
    std::vector<std::array<int32_t, 3>> triangles;
    for (const auto& t : kCube) {
        // Index of the triangle's first own corner: the twelve triangles give 36 points, which
        // must come back to 8 vertices.
        const int32_t base = static_cast<int32_t>(points.size());
        for (int32_t i : t)
            points.push_back(kCorners[static_cast<size_t>(i)]);
        triangles.push_back({base, base + 1, base + 2});
    }
    // Point 36 is used only by a triangle that names corner 0 twice. That triangle is skipped and
    // counted, and its far point adds no vertex.
    points.push_back({5, 5, 5});
    triangles.push_back({0, 0, static_cast<int32_t>(points.size() - 1)});
    SewStats stats;
    const OpResult sewn = sewTriangles(points, triangles, &stats);
    ASSERT_TRUE(sewn.ok());
    EXPECT_EQ(stats.degenerate, 1);
    EXPECT_EQ(stats.vertices, 8);
    EXPECT_EQ(sewn.body->kind(), BodyKind::solid);

    // The first triangle repeats an index and the second has its corners on one line, so nothing
    // is left to sew and the call fails.
    const std::vector<std::array<int32_t, 3>> flat = {{0, 1, 1}, {0, 1, 2}};
    const std::vector<Point3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(sewTriangles(line, flat).ok());
    // Index 8 is one past the last corner.
    EXPECT_FALSE(sewTriangles(kCorners, std::vector<std::array<int32_t, 3>>{{0, 1, 8}}).ok());
}

TEST(Healing, SewsNearlySharedCornersAndCleans) {
    // The top's corners a hundredth of a thousandth off: the pass leaves the top loose,
    // healing within 0.001 closes the solid.
    std::vector<Point3> points = kCorners;
    // Appends points 8 to 11, copies of corners 4 to 7 moved along x.
    for (int i = 4; i < 8; ++i)
        points.push_back({kCorners[static_cast<size_t>(i)].x + 1e-5, kCorners[static_cast<size_t>(i)].y,
                          kCorners[static_cast<size_t>(i)].z});
    std::vector<std::array<int32_t, 3>> triangles = kCube;
    triangles[2] = {8, 9, 10};
    triangles[3] = {8, 10, 11};
    const OpResult sewn = sewTriangles(points, triangles);
    ASSERT_TRUE(sewn.ok());
    EXPECT_EQ(sewn.body->kind(), BodyKind::sheet);
    bool closed = false;
    const OpResult healed = healBody(sewn.body, 0.001, &closed);
    ASSERT_TRUE(healed.ok()) << healed.outcome.message;
    EXPECT_TRUE(closed);
    // The tolerance is wider than elsewhere because the 1e-5 shift may slightly change the volume.
    EXPECT_NEAR(test::volumeOf(*healed.body), 1.0, 1e-4);

    const OpResult clean = cleanBody(healed.body);
    ASSERT_TRUE(clean.ok()) << clean.outcome.message;
    // Cleaning merges the two coplanar triangles of each side, twelve faces into six.
    EXPECT_EQ(clean.body->faceCount(), 6);
    EXPECT_NEAR(test::volumeOf(*clean.body), 1.0, 1e-4);

    // A closed solid comes back as it is; an open sheet does not close.
    const BodyPtr cube = sewTriangles(kCorners, kCube).body;
    // Compares the pointers: the very same body is returned, not an equal copy.
    EXPECT_EQ(healBody(cube, 0.001, &closed).body, cube);
    EXPECT_TRUE(closed);
    // Two triangles fewer leave the whole x = 0 side open, a gap far wider than 0.001.
    std::vector<std::array<int32_t, 3>> open(kCube.begin(), kCube.end() - 2);
    ASSERT_TRUE(healBody(sewTriangles(kCorners, open).body, 0.001, &closed).ok());
    // The flag was true before the call, so healing has to write false as well as true.
    EXPECT_FALSE(closed);
    // An inward solid keeps facing inwards.
    const OpResult inward = healBody(sewTriangles(kCorners, Turned(kCube)).body, 0.001, &closed);
    EXPECT_TRUE(closed);
    EXPECT_LT(test::volumeOf(*inward.body), 0.0);
}

}  // namespace
}  // namespace tvk
