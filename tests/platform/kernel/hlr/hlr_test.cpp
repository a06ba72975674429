// Hidden lines over meshed copies: what is hidden behind what, the model edge and colour of
// every piece, outlines without edges, no seams, placed bodies in world space, the cache of
// meshed copies, and the refusals.
#include "platform/kernel/hlr/hlr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

BodyPtr block(Point3 centre, double size) {
    return test::withFreshIds(makeBlock(Frame{centre}, size, size, size));
}

// Looking down the z axis from high above.
const HlrCamera kTop{{0.3, 0.2, 50}, {0.3, 0.2, 0}};

double lengthOf(const HlrSegment& s) {
    return std::hypot(s.end.x - s.start.x, s.end.y - s.start.y, s.end.z - s.start.z);
}

TEST(HiddenLines, BodyBehindAnotherIsHiddenWhole) {
    const BodyPtr front = block({0, 0, 5}, 4);
    const BodyPtr back = block({0, 0, 0}, 2);
    const HlrCamera cameras[] = {kTop, {{3, -2, 40}, {0, 0, 0}}};
    for (const HlrCamera& camera : cameras) {
        const HlrBody bodies[] = {{front, {}}, {back, {}}};
        std::vector<HlrSegment> segments;
        ASSERT_TRUE(computeHiddenLines(bodies, camera, segments).ok());
        double visibleFront = 0, hiddenBack = 0;
        std::set<int> backEdges;
        for (const HlrSegment& s : segments) {
            if (s.body == 1) {
                EXPECT_FALSE(s.visible);
                hiddenBack += lengthOf(s);
                backEdges.insert(s.edge);
            } else if (s.visible) {
                visibleFront += lengthOf(s);
            }
        }
        // From straight above: the top square (the vertical edges are seen end on).
        if (&camera == &cameras[0])
            EXPECT_NEAR(visibleFront, 16.0, 1e-6);
        else
            EXPECT_GT(visibleFront, 16.0);
        EXPECT_NEAR(hiddenBack, 24.0, 1e-6);
        EXPECT_EQ(backEdges.size(), 12u);
    }
}

TEST(HiddenLines, PartlyCoveredEdgeSplitsIntoPieces) {
    // A bar across the middle of the block's top, above it: each top edge crossing under
    // the bar shows a visible piece, a hidden one and a visible one.
    const BodyPtr base = block({0, 0, 0}, 4);
    const BodyPtr bar = test::withFreshIds(makeBlock(Frame{{0, 0, 4}}, 1, 10, 1));
    const HlrBody bodies[] = {{base, {}}, {bar, {}}};
    std::vector<HlrSegment> segments;
    ASSERT_TRUE(computeHiddenLines(bodies, kTop, segments).ok());
    int hiddenPieces = 0;
    for (const HlrSegment& s : segments) {
        if (s.body == 0 && !s.visible && std::abs(s.start.z - 2) < 1e-9) {
            ++hiddenPieces;
            EXPECT_NEAR(std::abs(s.start.x), 0.5, 1e-6);
            EXPECT_NEAR(std::abs(s.end.x), 0.5, 1e-6);
            EXPECT_NE(s.edgeId, kNoId);
            EXPECT_EQ(s.edgeId, base->edgeId(s.edge));
        }
    }
    EXPECT_EQ(hiddenPieces, 2);  // the two top edges along x
}

TEST(HiddenLines, OutlinesHaveNoEdgeAndSeamsNoSegment) {
    // The cylinder's seam runs up its side at x = 1: seen from the side it faces, it is
    // no line of the picture; seen from across, it lies on one of the two silhouettes,
    // which shows all the same, as an outline.
    const BodyPtr cylinder = test::withFreshIds(makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 1, {1, 0, 0}));
    struct Case {
        const char* name;
        HlrCamera camera;
    };
    const Case cases[] = {{"facing the seam", {{30, 1, 1.5}, {0, 0, 1.5}}},
                          {"the seam on a silhouette", {{0, -30, 1.5}, {0, 0, 1.5}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HlrBody bodies[] = {{cylinder, {}}};
        std::vector<HlrSegment> segments;
        ASSERT_TRUE(computeHiddenLines(bodies, c.camera, segments).ok());
        double outlineRise = 0;
        std::set<long> sides;
        for (const HlrSegment& s : segments) {
            if (s.edge < 0) {
                EXPECT_GE(s.face, 0);
                EXPECT_EQ(s.edgeId, kNoId);
                EXPECT_TRUE(s.visible);
                // The silhouettes run straight up the side, in pieces.
                EXPECT_NEAR(std::hypot(s.end.x - s.start.x, s.end.y - s.start.y), 0.0, 1e-9);
                outlineRise += std::abs(s.end.z - s.start.z);
                sides.insert(std::lround(10 * (s.start.x - s.start.y)));
            } else {
                // Only the two circles: the seam is no edge of the body.
                EXPECT_LT(s.edge, cylinder->edgeCount());
                EXPECT_TRUE(std::abs(s.start.z) < 1e-9 || std::abs(s.start.z - 3) < 1e-9);
            }
        }
        EXPECT_NEAR(outlineRise, 6.0, 1e-3);  // two silhouettes of height 3
        EXPECT_EQ(sides.size(), 2u) << "the silhouettes of both sides";
    }
}

TEST(HiddenLines, PiecesCarryColoursAndWorldPlacement) {
    BodyPtr moved = transformRigid(*block({0, 0, 0}, 2), translation({10, 0, 0})).body;
    ASSERT_TRUE(moved);
    EntityAttrs red;
    red.color = Color{1, 0, 0};
    EntityAttrs green;
    green.color = Color{0, 1, 0};
    moved = withBodyAttrs(*withEdgeAttrs(*moved, 0, green), red);
    const HlrBody bodies[] = {{moved, {}}};
    std::vector<HlrSegment> segments;
    const HlrCamera camera{{13, 4, 20}, {10, 0, 0}};
    ASSERT_TRUE(computeHiddenLines(bodies, camera, segments).ok());
    ASSERT_FALSE(segments.empty());
    for (const HlrSegment& s : segments) {
        ASSERT_TRUE(s.color.has_value());
        EXPECT_EQ(*s.color, (s.edge == 0 ? Color{0, 1, 0} : Color{1, 0, 0}));
        for (const Point3& p : {s.start, s.end})
            EXPECT_NEAR(std::max({std::abs(p.x - 10), std::abs(p.y), std::abs(p.z)}), 1.0, 1e-6);
    }
}

TEST(HiddenLines, MeshedCopiesAreKeptUntilTheirShapeGoes) {
    clearHlrCache();
    std::vector<HlrSegment> segments;
    {
        const BodyPtr body = block({0, 0, 0}, 2);
        const HlrBody once[] = {{body, {}}};
        ASSERT_TRUE(computeHiddenLines(once, kTop, segments).ok());
        EXPECT_EQ(hlrCacheEntries(), 1);
        // Another body on the same shape (other attributes) and another eye: no new mesh.
        EntityAttrs red;
        red.color = Color{1, 0, 0};
        const HlrBody again[] = {{withBodyAttrs(*body, red), {}}};
        ASSERT_TRUE(computeHiddenLines(again, {{5, 5, 5}, {0, 0, 0}}, segments).ok());
        EXPECT_EQ(hlrCacheEntries(), 1);
        // Other parameters: a mesh of their own.
        FacetParams fine;
        fine.normalTolerance = 5;
        const HlrBody finer[] = {{body, fine}};
        ASSERT_TRUE(computeHiddenLines(finer, kTop, segments).ok());
        EXPECT_EQ(hlrCacheEntries(), 2);
    }
    // The shape is gone: its copies leave with the next picture.
    const HlrBody other[] = {{block({0, 0, 0}, 1), {}}};
    ASSERT_TRUE(computeHiddenLines(other, kTop, segments).ok());
    EXPECT_EQ(hlrCacheEntries(), 1);
    const size_t before = setHlrCacheBudget(0);
    EXPECT_EQ(hlrCacheEntries(), 0);
    EXPECT_EQ(hlrCacheBytes(), 0u);
    setHlrCacheBudget(before);
}

TEST(HiddenLines, Refusals) {
    std::vector<HlrSegment> segments{HlrSegment{}};
    EXPECT_FALSE(computeHiddenLines({}, kTop, segments).ok());
    EXPECT_TRUE(segments.empty());
    const HlrBody one[] = {{block({0, 0, 0}, 1), {}}};
    EXPECT_FALSE(computeHiddenLines(one, {{1, 1, 1}, {1, 1, 1}}, segments).ok());
    const HlrBody none[] = {{nullptr, {}}};
    EXPECT_FALSE(computeHiddenLines(none, kTop, segments).ok());
}

}  // namespace
}  // namespace tvk
