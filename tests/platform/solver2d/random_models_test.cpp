// Random sketches through the 2D constraint solver (fixed seeds): whatever the
// dimensions, an evaluation answers one of its results, never writes a value
// that is not finite or a negative radius, and a solved model solved again
// stays where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

using dt = dimension_type;

struct rng {
    uint64_t state;
    double uniform(double lo, double hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * double(state >> 11) / double(1ull << 53);
    }
    int pick(int n) { return int(uniform(0, n)) % n; }
};

bool finite_record(const geo_record& g) {
    return std::isfinite(g.p[0]) && std::isfinite(g.p[1]) && std::isfinite(g.d[0]) && std::isfinite(g.d[1]) &&
           std::isfinite(g.r);
}

void build(test_sketch& s, rng& r, std::vector<d_node>& dims) {
    std::vector<geo_record*> points, lines, circles;
    for (int i = 0; i < 6; ++i)
        points.push_back(&s.point(r.uniform(-10, 10), r.uniform(-10, 10), r.pick(4) == 0));
    for (int i = 0; i < 3; ++i)
        lines.push_back(&s.line(r.uniform(-10, 10), r.uniform(-10, 10), r.uniform(-1, 1), r.uniform(0.1, 1),
                                r.pick(5) == 0));
    for (int i = 0; i < 2; ++i)
        circles.push_back(&s.circle(r.uniform(-10, 10), r.uniform(-10, 10), r.uniform(1, 4), r.pick(5) == 0));
    const auto P = [&] { return points[r.pick(int(points.size()))]->node; };
    const auto L = [&] { return lines[r.pick(int(lines.size()))]->node; };
    const auto C = [&] { return circles[r.pick(int(circles.size()))]->node; };
    for (int i = 0; i < 9; ++i) {
        d_node d;
        switch (r.pick(10)) {
            case 0:
                d = s.add(dt::distance, r.uniform(1, 8), {P(), P()});
                break;
            case 1:
                d = s.add(dt::coincident, 0, {P(), L()});
                break;
            case 2:
                d = s.add(dt::parallel, 0, {L(), L()});
                break;
            case 3:
                d = s.add(dt::perpendicular, 0, {L(), L()});
                break;
            case 4:
                d = s.add(dt::tangent, 0, {L(), C()});
                break;
            case 5:
                d = s.add(dt::coincident, 0, {P(), C()});
                break;
            case 6:
                d = s.add(dt::distance, r.uniform(0.5, 3), {P(), L()});
                break;
            case 7:
                d = s.add(dt::angle, r.uniform(0.2, 1.2), {L(), L()});
                break;
            case 8:
                d = s.add(dt::concentric, 0, {C(), P()});
                break;
            default:
                d = s.add(dt::tangent, 0, {C(), C()});
                break;
        }
        // Some draws name one node twice and are refused: nothing is added.
        if (!d.is_null())
            dims.push_back(d);
    }
}

TEST(RandomModels, EvaluationsAnswerAResultAndSolvedModelsStayPut) {
    int solved = 0;
    for (uint64_t seed = 1; seed <= 500; ++seed) {
        rng r{seed};
        test_sketch s;
        std::vector<d_node> dims;
        build(s, r, dims);
        const evaluation_type e = s.sys.evaluate(0, nullptr, 1);
        ASSERT_TRUE(e == evaluation_type::solved || e == evaluation_type::solved_with_conflicts)
            << "seed " << seed;
        for (const geo_record& g : s.geos) {
            ASSERT_TRUE(finite_record(g)) << "seed " << seed;
            // The solver may step through negative radii; the caller never gets one.
            ASSERT_GE(g.r, 0.0) << "seed " << seed;
        }
        if (e != evaluation_type::solved)
            continue;
        ++solved;
        // Solved again from where it stands, nothing moves.
        std::vector<double> before;
        for (const geo_record& g : s.geos)
            before.insert(before.end(), {g.p[0], g.p[1], g.r});
        ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved) << "seed " << seed;
        size_t k = 0;
        for (const geo_record& g : s.geos) {
            EXPECT_NEAR(g.p[0], before[k++], 1e-8) << "seed " << seed;
            EXPECT_NEAR(g.p[1], before[k++], 1e-8) << "seed " << seed;
            EXPECT_NEAR(g.r, before[k++], 1e-8) << "seed " << seed;
        }
        for (const d_node& d : dims)
            EXPECT_NE(s.sys.status(d), d_status::inconsistent) << "seed " << seed;
    }
    // The draws are mostly solvable; a run where none is would test nothing.
    EXPECT_GT(solved, 100);
}

// A drag of a random point of a solved random sketch either moves geometry
// and leaves the model solved (solving it again moves nothing), or is refused
// and moves nothing at all.
TEST(RandomModels, DragsLeaveTheModelSolvedOrMoveNothing) {
    int dragged = 0, refused = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        rng r{seed};
        test_sketch s;
        std::vector<d_node> dims;
        build(s, r, dims);
        if (s.sys.evaluate(0, nullptr, 1) != evaluation_type::solved)
            continue;
        geo_record& g = s.geos[r.pick(6)];
        s.writes.clear();
        const double m[9] = {1, 0, r.uniform(-0.5, 0.5), 0, 1, r.uniform(-0.5, 0.5), 0, 0, 1};
        dragging_result res = dragging_result::invalid;
        const evaluation_type e = s.sys.dynamic_evaluate(1, &g.node, m, nullptr, nullptr, &res);
        if (e != evaluation_type::solved) {
            ++refused;
            EXPECT_NE(res, dragging_result::dragged) << "seed " << seed;
            EXPECT_TRUE(s.writes.empty()) << "seed " << seed;
            continue;
        }
        ++dragged;
        EXPECT_EQ(res, dragging_result::dragged) << "seed " << seed;
        std::vector<double> before;
        for (const geo_record& x : s.geos)
            before.insert(before.end(), {x.p[0], x.p[1], x.r});
        ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved) << "seed " << seed;
        size_t k = 0;
        for (const geo_record& x : s.geos) {
            EXPECT_NEAR(x.p[0], before[k++], 1e-8) << "seed " << seed;
            EXPECT_NEAR(x.p[1], before[k++], 1e-8) << "seed " << seed;
            EXPECT_NEAR(x.r, before[k++], 1e-8) << "seed " << seed;
        }
    }
    EXPECT_GT(dragged, 20);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace solver2d::testing
