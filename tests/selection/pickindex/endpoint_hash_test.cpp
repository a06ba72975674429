// The end-point hash finds ends that meet across cell borders and none past the
// tolerance, keeps closed curves and removals straight, and a chain walk over
// it adds the curves in the order the quadratic walk of the model list does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "modeling/selection/pickindex/endpoint_hash.h"

namespace torvex::test {
namespace {

TEST(EndpointHashTest, EndsMeetAcrossCellBordersButNotPastTheTolerance) {
    const double tol = EndpointHash::kDefaultTolerance;
    // Points just either side of a cell border (multiples of the tolerance),
    // in every axis, at large and negative coordinates too.
    struct Case {
        Pt3D a, b;
        bool meet;
    } cases[] = {
        {{5 * tol - 1e-9, 0, 0}, {5 * tol + 1e-9, 0, 0}, true},
        {{0, -1e-9, 0}, {0, 1e-9, 0}, true},
        {{0, 0, 7 * tol - 2e-10}, {0, 0, 7 * tol + 2e-10}, true},
        {{-3 * tol + 1e-7, 2 * tol - 1e-7, -tol}, {-3 * tol - 1e-7, 2 * tol + 1e-7, -tol + 3e-7}, true},
        {{1000.0, 1000.0, 1000.0}, {1000.0 + 9e-7, 1000.0 - 9e-7, 1000.0}, true},
        {{1, 1, 1}, {1 + 1e-5, 1, 1}, false},  // a gap of 1e-5 stays open
        {{1, 1, 1}, {1, 1 - 1.1e-6, 1}, false},
        {{1, 1, 1}, {1, 1, 1 + 2 * tol}, false},
        {{0, 0, 0}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        EndpointHash hash;
        ASSERT_TRUE(hash.Add(4, c.a, Pt3D(50, 50, 50)));
        std::vector<uint32_t> got;
        hash.Near(c.b, got);
        EXPECT_EQ(!got.empty(), c.meet) << c.b.x << " " << c.b.y << " " << c.b.z;
        EXPECT_EQ(hash.Meet(c.a, c.b), c.meet);
        EXPECT_EQ(hash.Meet(c.a, c.b), c.a == c.b);  // the same rule as Pt3D's ==
    }
}

TEST(EndpointHashTest, FindsExactlyTheEndsThatMeetAtEveryScale) {
    // Random pairs up to 1.5 tolerances apart each way, near the origin and far
    // from it, where rounding in the cell arithmetic is largest.
    std::mt19937 rng(13);
    const double tol = EndpointHash::kDefaultTolerance;
    std::uniform_real_distribution<double> u(-1.0, 1.0), off(-1.5 * tol, 1.5 * tol);
    for (double scale : {0.0, 1.0, 1e3, 1e6, 1e8, 1e11}) {
        EndpointHash hash;
        std::vector<Pt3D> points;
        for (uint32_t k = 0; k < 2000; ++k) {
            points.emplace_back(scale * u(rng), scale * u(rng), scale * u(rng));
            ASSERT_TRUE(hash.Add(k, points.back(), points.back()));
        }
        std::vector<uint32_t> got;
        for (uint32_t k = 0; k < points.size(); ++k) {
            const Pt3D& p = points[k];
            const Pt3D q(p.x + off(rng), p.y + off(rng), p.z + off(rng));
            hash.Near(q, got);
            const bool found = std::find(got.begin(), got.end(), k) != got.end();
            ASSERT_EQ(found, hash.Meet(p, q)) << scale << " " << k;
        }
    }
}

TEST(EndpointHashTest, ConnectedGivesEachNeighbourOnceInKeyOrder) {
    EndpointHash hash;
    ASSERT_TRUE(hash.Add(9, {0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(hash.Add(2, {1, 0, 0}, {1, 1, 0}));
    ASSERT_TRUE(hash.Add(5, {1, 1, 0}, {0, 0, 0}));  // meets 9 and 2 at both ends
    ASSERT_TRUE(hash.Add(7, {3, 3, 3}, {3, 3, 3}));  // closed, both ends in one cell
    ASSERT_TRUE(hash.Add(1, {0, 0, std::numeric_limits<double>::quiet_NaN()}, {1, 1, 0}));
    std::vector<uint32_t> got;
    hash.Connected({0, 0, 0}, {1, 0, 0}, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 5, 9}));
    hash.Connected({1, 1, 0}, {5, 5, 5}, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{1, 2, 5}));
    hash.Near({3, 3, 3}, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{7}));
    // Replacing and removing.
    ASSERT_TRUE(hash.Add(5, {8, 8, 8}, {9, 9, 9}));
    hash.Connected({0, 0, 0}, {1, 0, 0}, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 9}));
    EXPECT_TRUE(hash.Remove(7));
    EXPECT_FALSE(hash.Remove(7));
    hash.Near({3, 3, 3}, got);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(hash.Size(), 4u);
}

// Curves of a model list, as (start, end) by rank.
struct Segment {
    Pt3D a, b;
};

// The walk of the selection order: for each selected curve in turn, the first
// curve of the list that is not yet selected and shares an end with it is
// added. `quadratic` walks the list for each; otherwise the hash answers.
std::vector<uint32_t> ChainWalk(const std::vector<Segment>& segs, uint32_t first, bool quadratic) {
    EndpointHash hash;
    if (!quadratic) {
        hash.Reserve(segs.size());
        for (uint32_t k = 0; k < segs.size(); ++k)
            hash.Add(k, segs[k].a, segs[k].b);
    }
    std::vector<uint8_t> selected(segs.size(), 0);
    std::vector<uint32_t> order{first};
    selected[first] = 1;
    std::vector<uint32_t> near;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Segment& s = segs[order[i]];
        auto meets = [&](const Segment& o) { return s.a == o.a || s.a == o.b || s.b == o.a || s.b == o.b; };
        if (quadratic) {
            for (uint32_t k = 0; k < segs.size(); ++k) {
                if (selected[k] == 0 && meets(segs[k])) {
                    selected[k] = 1;
                    order.push_back(k);
                    break;
                }
            }
        } else {
            hash.Connected(s.a, s.b, near);
            for (uint32_t k : near) {
                if (selected[k] == 0) {
                    selected[k] = 1;
                    order.push_back(k);
                    break;
                }
            }
        }
    }
    return order;
}

TEST(EndpointHashTest, ChainWalkMatchesTheQuadraticWalk) {
    // A closed chain of four lines whose ends meet exactly: all four, one after the other.
    const std::vector<Segment> square = {
        {{0, 0, 0}, {1, 0, 0}}, {{1, 1, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}};
    EXPECT_EQ(ChainWalk(square, 0, false), (std::vector<uint32_t>{0, 2, 1, 3}));
    EXPECT_EQ(ChainWalk(square, 0, false), ChainWalk(square, 0, true));
    // A line moved 1e-5 off the chain is not reached.
    std::vector<Segment> gap = square;
    gap[2] = {Pt3D(1 + 1e-5, 0, 0), Pt3D(1 + 1e-5, 1, 0)};
    EXPECT_EQ(ChainWalk(gap, 0, false), (std::vector<uint32_t>{0, 3, 1}));
    EXPECT_EQ(ChainWalk(gap, 0, true), (std::vector<uint32_t>{0, 3, 1}));

    // Shuffled chains of 2,000 segments, plain, and with branches and near
    // misses (a branch taken ends the walk there: each curve adds one).
    for (bool branches : {false, true}) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> step(-1.0, 1.0), u(0.0, 1.0);
        std::vector<Segment> segs;
        Pt3D p(0, 0, 0);
        for (int i = 0; i < 2000; ++i) {
            Pt3D q(p.x + step(rng), p.y + step(rng), p.z + step(rng) * 0.1);
            segs.push_back(u(rng) < 0.5 ? Segment{p, q} : Segment{q, p});
            if (branches && u(rng) < 0.05)
                segs.push_back({Pt3D(q.x + 3e-6, q.y, q.z), Pt3D(q.x + 5, q.y, q.z)});  // just misses
            if (branches && u(rng) < 0.05)
                segs.push_back({Pt3D(q.x + 5e-7, q.y - 5e-7, q.z), Pt3D(q.x, q.y + 7, q.z)});  // a branch
            p = q;
        }
        std::vector<uint32_t> perm(segs.size());
        std::iota(perm.begin(), perm.end(), 0u);
        std::shuffle(perm.begin(), perm.end(), rng);
        std::vector<Segment> shuffled(segs.size());
        for (std::size_t i = 0; i < segs.size(); ++i)
            shuffled[perm[i]] = segs[i];
        const std::vector<uint32_t> byHash = ChainWalk(shuffled, perm[0], false);
        EXPECT_EQ(byHash, ChainWalk(shuffled, perm[0], true));
        if (!branches)
            EXPECT_EQ(byHash.size(), 2000u);
        else
            EXPECT_GE(byHash.size(), 2u);
    }
}

}  // namespace
}  // namespace torvex::test
