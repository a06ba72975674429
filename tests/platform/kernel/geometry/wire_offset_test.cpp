// The planar-wire offset: edges joined end to end and offset as one wire, the
// corner gaps closed by arcs about the corners or by the edges extended, and the
// refusals (edges that do not join, a straight wire, a zero distance).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/wire_offset.h"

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

// An arc of the circle about c of radius r from angle a0 through the sweep (radians).
BodyPtr Arc(const Point3& c, double r, double a0, double sweep) {
    CircleRecord record;
    record.center = c;
    record.radius = r;
    record.xAxis = {std::cos(a0), std::sin(a0), 0};
    record.sweep = sweep;
    const OpResult made = makeCircleEdge(record);
    EXPECT_TRUE(made.ok());
    return made.body;
}

// Each edge of an open chain gives one piece of the offset, whichever its
// place in the chain: the kernel splits an open wire to offset it, and what
// the split cut apart comes back as one piece (no line in two collinear lines,
// no arc in two). Two collinear lines of the chain itself stay two. The pieces
// run end to end; the arc gap adds an arc about a corner where the offset
// opens (left out of the count below).
TEST(WireOffset, EachEdgeOfAnOpenChainGivesOnePiece) {
    ASSERT_TRUE(startSession());
    const double kPi = std::acos(-1.0);
    const int kLine = static_cast<int>(CurveKind::line), kArc = static_cast<int>(CurveKind::circle);
    const BodyPtr firstLine = Segments({{0, 0, 0}, {10, 0, 0}})[0];
    const BodyPtr lastLine = Segments({{5, 5, 0}, {5, 15, 0}})[0];
    const struct {
        const char* name;
        std::vector<BodyPtr> chain;
        std::vector<Point3> corners;  // where the chain's edges meet
        std::vector<int> kinds;       // of the chain's edges, in order
    } rows[] = {
        {"an L of two lines", Segments({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), {{10, 0, 0}}, {kLine, kLine}},
        {"two lines at a shallow bend",
         Segments({{0, 0, 0}, {10, 0, 0}, {20, 3, 0}}),
         {{10, 0, 0}},
         {kLine, kLine}},
        {"a U of three lines",
         Segments({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}),
         {{10, 0, 0}, {10, 10, 0}},
         {kLine, kLine, kLine}},
        {"two collinear lines then a turn",
         Segments({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}}),
         {{5, 0, 0}, {10, 0, 0}},
         {kLine, kLine, kLine}},
        {"a line into a tangent arc",
         {firstLine, Arc({10, 5, 0}, 5, -kPi / 2, kPi / 2)},
         {{10, 0, 0}},
         {kLine, kArc}},
        {"a tangent arc into a line",
         {Arc({0, 5, 0}, 5, -kPi / 2, kPi / 2), lastLine},
         {{5, 5, 0}},
         {kArc, kLine}},
    };
    for (const auto& row : rows) {
        for (WireGap gap : {WireGap::arc, WireGap::natural}) {
            for (double d : {1.0, -1.0}) {
                SCOPED_TRACE(std::string(row.name) + (gap == WireGap::arc ? ", arcs" : ", extended") +
                             (d > 0 ? ", one side" : ", the other side"));
                std::vector<BodyPtr> pieces;
                ASSERT_TRUE(offsetPlanarWire(row.chain, d, gap, pieces).ok());
                std::vector<int> kinds;
                Point3 previousEnd;
                for (std::size_t i = 0; i < pieces.size(); ++i) {
                    const std::shared_ptr<CurveEdge> edge = CurveEdge::make(pieces[i]);
                    ASSERT_NE(edge, nullptr);
                    Point3 start, end, mid, bend;
                    ASSERT_TRUE(edge->evaluate(0.0, &start, nullptr));
                    ASSERT_TRUE(edge->evaluate(1.0, &end, nullptr));
                    if (i > 0) {
                        EXPECT_NEAR(std::hypot(start.x - previousEnd.x, start.y - previousEnd.y), 0.0, 1e-7)
                            << "piece " << i << " starts where the one before ends";
                    }
                    previousEnd = end;
                    if (edge->kind() == CurveKind::circle && edge->curvature(0.5, &mid, &bend)) {
                        // A corner's arc: about a corner, of the offset's radius.
                        const double k2 = bend.x * bend.x + bend.y * bend.y;
                        const Point3 centre{mid.x + bend.x / k2, mid.y + bend.y / k2, 0};
                        const bool atCorner =
                            std::any_of(row.corners.begin(), row.corners.end(), [&](const Point3& c) {
                                return std::hypot(c.x - centre.x, c.y - centre.y) < 1e-6;
                            });
                        if (atCorner && std::fabs(1.0 / std::sqrt(k2) - std::fabs(d)) < 1e-6) {
                            EXPECT_EQ(gap, WireGap::arc) << "piece " << i;
                            continue;
                        }
                    }
                    kinds.push_back(static_cast<int>(edge->kind()));
                }
                EXPECT_EQ(kinds, row.kinds);
            }
        }
    }
}

// The pieces of an offset as their ends and lengths, in order.
struct Piece {
    Point3 start, end;
    double length = 0.0;
};
std::vector<Piece> PiecesOf(const std::vector<BodyPtr>& pieces) {
    std::vector<Piece> out;
    for (const BodyPtr& body : pieces) {
        const std::shared_ptr<CurveEdge> edge = CurveEdge::make(body);
        EXPECT_NE(edge, nullptr);
        if (edge == nullptr)
            continue;
        Piece p;
        edge->evaluate(0.0, &p.start, nullptr);
        edge->evaluate(1.0, &p.end, nullptr);
        p.length = edge->length(0.0, 1.0);
        out.push_back(p);
    }
    return out;
}

void ExpectSamePieces(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_NEAR(a[i].length, b[i].length, 1e-9);
        for (const auto& [p, q] : {std::pair{a[i].start, b[i].start}, std::pair{a[i].end, b[i].end}}) {
            EXPECT_NEAR(p.x, q.x, 1e-9);
            EXPECT_NEAR(p.y, q.y, 1e-9);
            EXPECT_NEAR(p.z, q.z, 1e-9);
        }
    }
}

// A chain whose edges already run end to end in order is joined straight away;
// any other chain goes through the general joining. Both give the same offset:
// an open chain and a closed one with an edge turned the other way (which the
// straight join leaves to the general one) are offset as the same wire, pieces
// for pieces; a closed chain stays closed (no open end to split), and a chain
// that touches itself, or whose edges are out of order or apart, is joined (or
// refused) as the general joining does.
TEST(WireOffset, ChainsInOrderAndOtherwiseGiveTheSameOffset) {
    ASSERT_TRUE(startSession());
    auto turned = [](const std::vector<Point3>& points, std::size_t k) {
        std::vector<BodyPtr> chain = Segments(points);
        chain[k] = Segments({points[k + 1], points[k]})[0];
        return chain;
    };
    const std::vector<Point3> open = {{0, 0, 0}, {10, 0, 0}, {12, 6, 0}, {4, 9, 0}, {0, 7, 0}};
    const std::vector<Point3> closed = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    for (const auto* points : {&open, &closed}) {
        for (WireGap gap : {WireGap::arc, WireGap::natural}) {
            for (double d : {0.5, -0.5}) {
                SCOPED_TRACE(std::string(points == &open ? "open" : "closed") +
                             (gap == WireGap::arc ? ", arcs" : ", extended") +
                             (d > 0 ? ", one side" : ", other"));
                std::vector<BodyPtr> inOrder, withTurned;
                ASSERT_TRUE(offsetPlanarWire(Segments(*points), d, gap, inOrder).ok());
                ASSERT_TRUE(offsetPlanarWire(turned(*points, 2), d, gap, withTurned).ok());
                ExpectSamePieces(PiecesOf(inOrder), PiecesOf(withTurned));
                if (points == &closed) {
                    // Closed: the offset square's pieces close up, four sides and (outside,
                    // with arcs) four corner arcs.
                    const std::vector<Piece> pieces = PiecesOf(inOrder);
                    ASSERT_FALSE(pieces.empty());
                    EXPECT_NEAR(std::hypot(pieces.back().end.x - pieces.front().start.x,
                                           pieces.back().end.y - pieces.front().start.y),
                                0.0, 1e-7);
                    EXPECT_TRUE(pieces.size() == 4u || pieces.size() == 8u) << pieces.size();
                }
            }
        }
    }
    // Out of order: the second edge does not start where the first ends.
    std::vector<BodyPtr> shuffled = Segments(open);
    std::swap(shuffled[1], shuffled[2]);
    std::vector<BodyPtr> pieces;
    EXPECT_FALSE(offsetPlanarWire(shuffled, 0.5, WireGap::arc, pieces).ok());
    EXPECT_TRUE(pieces.empty());
    // Ends a hair apart, within the vertices' tolerance, join; 1e-4 apart, not.
    const BodyPtr first = Segments({{0, 0, 0}, {10, 0, 0}})[0];
    const BodyPtr near = Segments({{10, 1e-9, 0}, {10, 10, 0}})[0];
    const BodyPtr gapped = Segments({{10, 1e-4, 0}, {10, 10, 0}})[0];
    EXPECT_TRUE(offsetPlanarWire({first, near}, 0.5, WireGap::arc, pieces).ok());
    EXPECT_FALSE(offsetPlanarWire({first, gapped}, 0.5, WireGap::arc, pieces).ok());
    // A chain that comes back through one of its own vertices (a figure of eight
    // made of lines through the middle point) is joined by the general joining as
    // before: whatever it answers, the straight join answers the same.
    const std::vector<Point3> bow = {{0, 0, 0}, {5, 5, 0}, {10, 10, 0}, {10, 0, 0}, {5, 5, 0}, {0, 10, 0}};
    std::vector<BodyPtr> straight, general;
    const bool a = offsetPlanarWire(Segments(bow), 0.5, WireGap::arc, straight).ok();
    const bool b = offsetPlanarWire(turned(bow, 1), 0.5, WireGap::arc, general).ok();
    EXPECT_EQ(a, b);
    if (a && b)
        ExpectSamePieces(PiecesOf(straight), PiecesOf(general));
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
