// The planar-wire offset: edges joined end to end and offset as one wire, the
// corner gaps closed by arcs about the corners or by the edges extended, and the
// refusals (edges that do not join, a straight wire, a zero distance).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kernel/geom.h"
#include "platform/kernel/wire_offset.h"

namespace tvk::geom {
namespace {

std::vector<BodyPtr> Segments(const std::vector<Point3>& points) {
    std::vector<BodyPtr> out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const OpResult r = makeSegment(points[i], points[i + 1]);
        EXPECT_TRUE(r.ok());
        out.push_back(r.body);
    }
    return out;
}

double DistanceToChain(const Point3& p, const std::vector<Point3>& chain) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const Point3 a = chain[i], b = chain[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

// The U of three lines offset by 1 to both sides: outside, arcs close the two
// convex corners (five pieces) or the extended lines meet (three); every point
// of the result lies 1 from the U; inside, three pieces.
TEST(WireOffset, AnOpenChainIsOffsetAsOneWithItsCornersClosed) {
    ASSERT_TRUE(startSession());
    const std::vector<Point3> u = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (WireGap gap : {WireGap::arc, WireGap::natural}) {
        std::vector<std::size_t> counts;
        for (double d : {1.0, -1.0}) {
            std::vector<BodyPtr> pieces;
            ASSERT_TRUE(offsetPlanarWire(Segments(u), d, gap, pieces).ok());
            counts.push_back(pieces.size());
            for (const BodyPtr& piece : pieces) {
                const std::shared_ptr<CurveEdge> edge = CurveEdge::make(piece);
                ASSERT_NE(edge, nullptr);
                for (int i = 0; i <= 10; ++i) {
                    Point3 p;
                    ASSERT_TRUE(edge->evaluate(i / 10.0, &p, nullptr));
                    if (gap == WireGap::arc)
                        EXPECT_NEAR(DistanceToChain(p, u), 1.0, 1e-7);
                    EXPECT_NEAR(p.z, 0.0, 1e-12);
                }
            }
        }
        // One side is the outside (its corners open), the other the inside.
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(counts[0], 3u);
        EXPECT_EQ(counts[1], gap == WireGap::arc ? 5u : 3u);
    }
}

TEST(WireOffset, RefusesWhatCannotBeOffsetAsOneWire) {
    ASSERT_TRUE(startSession());
    std::vector<BodyPtr> pieces;
    EXPECT_FALSE(offsetPlanarWire({}, 1.0, WireGap::arc, pieces).ok());
    EXPECT_FALSE(
        offsetPlanarWire(Segments({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), 0.0, WireGap::arc, pieces).ok());
    std::vector<BodyPtr> apart = Segments({{0, 0, 0}, {10, 0, 0}});
    const std::vector<BodyPtr> far = Segments({{20, 5, 0}, {30, 5, 0}});
    apart.insert(apart.end(), far.begin(), far.end());
    EXPECT_FALSE(offsetPlanarWire(apart, 1.0, WireGap::arc, pieces).ok());
    EXPECT_TRUE(pieces.empty());
}

}  // namespace
}  // namespace tvk::geom
