// Whole models through the 2D constraint solver: rectangles and triangles on
// fixed sketch axes, a tangent at a shared point, the blocks they fall into, drags that touch only the
// dragged block, equations between dimension variables, undo, and the same
// bits from the same model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

using dt = dimension_type;
constexpr double kTol = 1e-9;

// The fixed sketch axes.
struct axes {
    geo_record* x;
    geo_record* y;
    explicit axes(test_sketch& s) : x(&s.line(0, 0, 1, 0, true)), y(&s.line(0, 0, 0, 1, true)) {}
};

// A rectangle as the sketcher makes it: four lines with their end help points
// on them, the corners coincident, horizontal and vertical against the axes,
// a width and a height. `corner` optionally pins the first corner.
struct rectangle {
    geo_record* line[4];
    geo_record* end[4][2];
    d_node horizontal[2], width, height;
    std::vector<geo_record*> all;

    rectangle(test_sketch& s, const axes& ax, double x, double y, double w, double h, double off,
              geo_record* corner = nullptr) {
        const double cx[4] = {x, x + w, x + w, x};
        const double cy[4] = {y, y, y + h, y + h};
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            // Started off by `off` of the size, differently per corner.
            const double ax0 = cx[i] + off * w * (0.5 + 0.1 * i), ay0 = cy[i] - off * h * (0.3 + 0.2 * i);
            const double ax1 = cx[j] - off * w * 0.4, ay1 = cy[j] + off * h * (0.2 + 0.1 * i);
            line[i] = &s.line(ax0, ay0, ax1 - ax0, ay1 - ay0);
            end[i][0] = &s.point(ax0, ay0);
            end[i][1] = &s.point(ax1, ay1);
            s.add(dt::coincident, 0, {end[i][0]->node, line[i]->node});
            s.add(dt::coincident, 0, {end[i][1]->node, line[i]->node});
            all.insert(all.end(), {line[i], end[i][0], end[i][1]});
        }
        for (int i = 0; i < 4; ++i)
            s.add(dt::coincident, 0, {end[i][1]->node, end[(i + 1) % 4][0]->node});
        horizontal[0] = s.add(dt::parallel, 0, {line[0]->node, ax.x->node});
        horizontal[1] = s.add(dt::parallel, 0, {line[2]->node, ax.x->node});
        s.add(dt::parallel, 0, {line[1]->node, ax.y->node});
        s.add(dt::parallel, 0, {line[3]->node, ax.y->node});
        width = s.add(dt::distance, w, {end[0][0]->node, end[0][1]->node});
        height = s.add(dt::distance, h, {end[1][0]->node, end[1][1]->node});
        if (corner != nullptr)
            s.add(dt::coincident, 0, {corner->node, end[0][0]->node});
    }

    void expect_corners(double x, double y, double w, double h) const {
        const double cx[4] = {x, x + w, x + w, x};
        const double cy[4] = {y, y, y + h, y + h};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(end[i][0]->p[0], cx[i], kTol);
            EXPECT_NEAR(end[i][0]->p[1], cy[i], kTol);
        }
    }
};

TEST(SolveModel, PinnedRectangleIsWellDefined) {
    test_sketch s;
    axes ax(s);
    geo_record& origin = s.point(1, 2, true);
    rectangle r(s, ax, 1, 2, 4, 3, 0.05, &origin);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    r.expect_corners(1, 2, 4, 3);
    for (geo_record* g : r.all)
        EXPECT_EQ(s.sys.status(g->node), g_status::well_defined);
    EXPECT_EQ(s.sys.status(r.width), d_status::satisfied);
    EXPECT_EQ(s.sys.status(ax.x->node), g_status::fixed);
}

TEST(SolveModel, SecondHorizontalOnARectangleLineIsRedundant) {
    test_sketch s;
    axes ax(s);
    geo_record& origin = s.point(1, 2, true);
    rectangle r(s, ax, 1, 2, 4, 3, 0.05, &origin);
    const d_node again = s.add(dt::parallel, 0, {r.line[0]->node, ax.x->node});
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    r.expect_corners(1, 2, 4, 3);
    EXPECT_EQ(s.sys.status(again), d_status::redundant);
    EXPECT_EQ(s.sys.status(r.horizontal[0]), d_status::redundant);
    EXPECT_EQ(s.sys.status(r.line[0]->node), g_status::over_defined);
    EXPECT_EQ(s.sys.status(r.horizontal[1]), d_status::satisfied);
    EXPECT_EQ(s.sys.status(r.line[2]->node), g_status::well_defined);
}

// A line tangent to a circle, the point where they touch lying on both (the
// end of a fillet or a slot, drawn touching): the three rows line up at every
// solution, yet none follows from the others. Pinned, the model is well
// defined; free to move, under-defined; redundant in neither case, from where
// it was drawn and from a start beside it.
TEST(SolveModel, ATangentAtAPointSharedByTheLineAndTheCircleIsNotRedundant) {
    for (const bool pinned : {true, false})
        for (const double off : {0.0, 0.1}) {
            SCOPED_TRACE(std::string(pinned ? "pinned" : "free to move") +
                         (off > 0 ? ", started beside" : ""));
            test_sketch s;
            axes ax(s);
            geo_record& origin = s.point(0, 0, true);
            geo_record& line = s.line(off, off / 2, 1, off / 5);
            geo_record& circle = s.circle(3 - 2 * off, 1 + 2 * off, 1 - off);
            geo_record& touch = s.point(3 - off, off);
            std::vector<d_node> rows;
            if (pinned)
                rows.push_back(s.add(dt::coincident, 0, {origin.node, line.node}));
            rows.push_back(s.add(dt::parallel, 0, {line.node, ax.x->node}));
            const r_node radius = s.radius(dt::radius, 1, circle.node);
            rows.push_back(s.add(dt::tangent, 0, {line.node, circle.node}));
            rows.push_back(s.add(dt::coincident, 0, {touch.node, line.node}));
            rows.push_back(s.add(dt::coincident, 0, {touch.node, circle.node}));
            if (pinned)
                rows.push_back(s.add(dt::distance, 3, {origin.node, touch.node}));
            ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
            // Where the rows meet tangentially a residual of e is an error of
            // sqrt(e) along the line: places there hold to the tolerance's root.
            EXPECT_NEAR(std::hypot(touch.p[0] - circle.p[0], touch.p[1] - circle.p[1]), 1.0, kTol);
            EXPECT_NEAR(std::fabs(circle.p[1] - line.p[1]), 1.0, kTol);
            EXPECT_NEAR(touch.p[1], line.p[1], kTol);
            EXPECT_NEAR(touch.p[0], circle.p[0], 1e-6);
            if (pinned) {
                EXPECT_NEAR(touch.p[0], 3.0, 1e-6);
                EXPECT_NEAR(circle.p[1], 1.0, kTol);
            }
            // No row is redundant; pinned, each is satisfied.
            for (const d_node d : rows) {
                EXPECT_NE(s.sys.status(d), d_status::redundant);
                if (pinned)
                    EXPECT_EQ(s.sys.status(d), d_status::satisfied);
            }
            EXPECT_NE(s.sys.status(radius), d_status::redundant);
            for (const geo_record* g : {&line, &circle, &touch})
                EXPECT_EQ(s.sys.status(g->node), pinned ? g_status::well_defined : g_status::under_defined);
        }
}

TEST(SolveModel, ContradictingWidthsAreInconsistentAndTheRestSolves) {
    test_sketch s;
    axes ax(s);
    geo_record& origin = s.point(1, 2, true);
    rectangle r(s, ax, 1, 2, 4, 3, 0.05, &origin);
    const d_node other_width = s.add(dt::distance, 5, {r.end[0][0]->node, r.end[0][1]->node});
    geo_record& second_origin = s.point(20, 0, true);
    rectangle r2(s, ax, 20, 0, 2, 1, 0.05, &second_origin);
    EXPECT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved_with_conflicts);
    EXPECT_EQ(s.sys.status(other_width), d_status::inconsistent);
    EXPECT_EQ(s.sys.status(r.width), d_status::inconsistent);
    r2.expect_corners(20, 0, 2, 1);
    EXPECT_EQ(s.sys.status(r2.width), d_status::satisfied);
    // The height still holds in the rectangle whose width was left out.
    EXPECT_NEAR(test_sketch::dist(r.end[1][0]->p, r.end[1][1]->p), 3, kTol);
}

// Three triangles tied only to the fixed axes (and one fixed point each).
struct triangle {
    geo_record* corner[3];
    geo_record* side[3];
    triangle(test_sketch& s, const axes& ax, double x, double y) {
        const double px[3] = {x, x + 3, x + 1}, py[3] = {y, y, y + 2};
        for (int i = 0; i < 3; ++i)
            corner[i] = &s.point(px[i] + 0.05 * i, py[i] - 0.04 * i);
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            side[i] = &s.line(px[i], py[i], px[j] - px[i], py[j] - py[i] + 0.1);
            s.add(dt::coincident, 0, {corner[i]->node, side[i]->node});
            s.add(dt::coincident, 0, {corner[j]->node, side[i]->node});
        }
        s.add(dt::parallel, 0, {side[0]->node, ax.x->node});
        s.add(dt::distance, 3, {corner[0]->node, corner[1]->node});
    }
    std::set<void*> apps() const {
        std::set<void*> a;
        for (int i = 0; i < 3; ++i)
            a.insert({corner[i], side[i]});
        return a;
    }
};

TEST(SolveModel, TrianglesOnFixedAxesAreSeparateBlocksAndADragMovesOnlyOne) {
    test_sketch s;
    axes ax(s);
    triangle t1(s, ax, 0, 0), t2(s, ax, 10, 0), t3(s, ax, 0, 10);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(s.sys.block_count(), 3);
    s.writes.clear();
    const int reads_before = s.reads;
    const double move[9] = {1, 0, 0.5, 0, 1, 0.25, 0, 0, 1};
    dragging_result res = dragging_result::invalid;
    const double before[2] = {t2.corner[2]->p[0], t2.corner[2]->p[1]};
    ASSERT_EQ(s.sys.dynamic_evaluate(1, &t2.corner[2]->node, move, nullptr, nullptr, &res),
              evaluation_type::solved);
    EXPECT_EQ(res, dragging_result::dragged);
    ASSERT_FALSE(s.writes.empty());
    const std::set<void*> mine = t2.apps();
    for (const write_event& w : s.writes)
        EXPECT_TRUE(mine.count(w.app) == 1) << "a geometry of another block was moved";
    // The dragged corner went where it was pulled (nothing holds it there).
    EXPECT_NEAR(t2.corner[2]->p[0], before[0] + 0.5, 1e-6);
    EXPECT_NEAR(t2.corner[2]->p[1], before[1] + 0.25, 1e-6);
    // Only the dragged block was read again.
    EXPECT_LE(s.reads - reads_before, 3 * 6);
    // The constraints still hold.
    EXPECT_NEAR(test_sketch::dist(t2.corner[0]->p, t2.corner[1]->p), 3, kTol);
    EXPECT_NEAR(t2.corner[0]->p[1], t2.corner[1]->p[1], kTol);
}

TEST(SolveModel, DraggingAFixedPointIsRefusedWithoutAnyCallback) {
    test_sketch s;
    axes ax(s);
    geo_record& origin = s.point(1, 2, true);
    rectangle r(s, ax, 1, 2, 4, 3, 0.05, &origin);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    s.writes.clear();
    const int reads = s.reads;
    const double move[9] = {1, 0, 1, 0, 1, 1, 0, 0, 1};
    dragging_result res = dragging_result::dragged;
    EXPECT_EQ(s.sys.dynamic_evaluate(1, &origin.node, move, nullptr, nullptr, &res),
              evaluation_type::failed_refused);
    EXPECT_EQ(res, dragging_result::held);
    EXPECT_TRUE(s.writes.empty());
    EXPECT_EQ(s.reads, reads);
    EXPECT_EQ(s.sys.undo_evaluation(1), 0);
    // A corner of the pinned rectangle is held where it is: refused, nothing moved.
    EXPECT_EQ(s.sys.dynamic_evaluate(1, &r.end[2][0]->node, move, nullptr, nullptr, &res),
              evaluation_type::failed_refused);
    EXPECT_EQ(res, dragging_result::held);
    EXPECT_TRUE(s.writes.empty());
    r.expect_corners(1, 2, 4, 3);
}

TEST(SolveModel, DraggingAFreeRectangleMovesItWhole) {
    test_sketch s;
    axes ax(s);
    rectangle r(s, ax, 1, 2, 4, 3, 0.05);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(s.sys.status(r.line[0]->node), g_status::under_defined);
    const double x0 = r.end[0][0]->p[0], y0 = r.end[0][0]->p[1];
    const double move[9] = {1, 0, 2, 0, 1, -1, 0, 0, 1};
    const dragging_transformation kind = dragging_transformation::translation;
    dragging_result res = dragging_result::invalid;
    ASSERT_EQ(s.sys.dynamic_evaluate(1, &r.end[2][0]->node, move, nullptr, &kind, &res),
              evaluation_type::solved);
    r.expect_corners(x0 + 2, y0 - 1, 4, 3);
    // And back: undo puts every corner where it was.
    EXPECT_GT(s.sys.undo_evaluation(1), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r.end[i][0]->p[0] - r.end[0][0]->p[0], (i == 1 || i == 2) ? 4 : 0, kTol);
    EXPECT_NEAR(r.end[0][0]->p[0], x0, 1e-12);
    EXPECT_NEAR(r.end[0][0]->p[1], y0, 1e-12);
    EXPECT_EQ(s.sys.undo_evaluation(1), 0);
}

TEST(SolveModel, ModelIsEvaluatedAgainAfterItsGeometryMoved) {
    test_sketch s;
    axes ax(s);
    geo_record& origin = s.point(1, 2, true);
    rectangle r(s, ax, 1, 2, 4, 3, 0.05, &origin);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    // The caller moves a corner and the fixed point by hand, and changes the width.
    r.end[2][0]->p[0] += 0.3;
    origin.p[0] = 0;
    s.dims[s.dims.size() - 3].value = 6;  // the width
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    r.expect_corners(0, 2, 6, 3);
}

TEST(SolveModel, LinearEquationBetweenDimensionVariables) {
    test_sketch s;
    geo_record& a = s.point(0, 0, true);
    geo_record& b = s.point(3.5, 0.2);
    geo_record& c = s.point(0.3, 10.5);
    s.directed(0, 0, 1, a.node, b.node);
    s.directed(0, 1, 0, a.node, c.node);
    const d_node d1 = s.add(dt::distance, 3.5, {a.node, b.node});
    const d_node d2 = s.add(dt::distance, 10, {a.node, c.node});
    s.vars.push_back({3.5});
    const v_node v1 = s.sys.add_v(&s.vars.back(), d1);
    s.vars.push_back({10});
    const v_node v2 = s.sys.add_v(&s.vars.back(), d2);
    ASSERT_FALSE(v1.is_null());
    ASSERT_FALSE(v2.is_null());
    // d1 = 4, d2 = 2 d1 + 3.
    const e_node e1 = s.sys.add_e(nullptr, -4.0);
    EXPECT_EQ(s.sys.add_v_to_e(1.0, e1, v1), call_result::ok);
    const e_node e2 = s.sys.add_e(nullptr, -3.0);
    EXPECT_EQ(s.sys.add_v_to_e(1.0, e2, v2), call_result::ok);
    EXPECT_EQ(s.sys.add_v_to_e(-2.0, e2, v1), call_result::ok);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_NEAR(s.sys.value(v1), 4, kTol);
    EXPECT_NEAR(s.sys.value(v2), 11, kTol);
    EXPECT_NEAR(b.p[0], 4, kTol);
    EXPECT_NEAR(c.p[1], 11, kTol);
    EXPECT_NEAR(s.vars[1].solved, 11, kTol);
    EXPECT_EQ(s.sys.status(e2), d_status::satisfied);
    EXPECT_EQ(s.sys.status(b.node), g_status::well_defined);
}

TEST(SolveModel, GeneralEquationThroughTheResidualCallback) {
    test_sketch s;
    s.vars.push_back({2.5});
    var_record& w = s.vars.back();
    const v_node v = s.sys.add_v(&w);
    s.eqs.push_back({[&] {
        const double x = s.sys.value(v);
        return x * x - 9.0;
    }});
    const e_node e = s.sys.add_e(&s.eqs.back());
    ASSERT_EQ(s.sys.add_v_to_e(static_cast<void*>(nullptr), e, v), call_result::ok);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_NEAR(s.sys.value(v), 3, kTol);
    EXPECT_NEAR(w.solved, 3, kTol);
    EXPECT_EQ(s.sys.status(e), d_status::satisfied);
}

TEST(SolveModel, CallsThatChangeTheModelAreRefusedWhileEvaluating) {
    test_sketch s;
    s.vars.push_back({2.5});
    const v_node v = s.sys.add_v(&s.vars.back());
    call_result during = call_result::ok;
    s.eqs.push_back({[&] {
        during = s.sys.add_v_to_e(1.0, e_node(), v);
        const double x = s.sys.value(v);
        return x - 1.0;
    }});
    const e_node e = s.sys.add_e(&s.eqs.back());
    s.sys.add_v_to_e(static_cast<void*>(nullptr), e, v);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(during, call_result::busy);
    EXPECT_NEAR(s.sys.value(v), 1, kTol);
}

// An offset copy follows its base at the distance slot 11 gives it, to the
// left of a line's direction; a point on the copy lies that far from the base.
TEST(SolveModel, PointOnAnOffsetLine) {
    test_sketch s;
    geo_record& base = s.line(0, 0, 1, 0, true);
    dim_record& distance = s.dim(dt::distance, 2);
    const g_node copy = s.sys.add_offset_g(&distance, base.node);
    ASSERT_FALSE(copy.is_null());
    geo_record& origin = s.point(0, 0, true);
    geo_record& p = s.point(0.8, 2.3);
    s.add(dt::coincident, 0, {p.node, copy});
    s.directed(1, 1, 0, origin.node, p.node);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_NEAR(p.p[0], 1, kTol);
    EXPECT_NEAR(p.p[1], 2, kTol);
    EXPECT_EQ(s.sys.status(p.node), g_status::well_defined);
    EXPECT_EQ(s.sys.status(copy), g_status::fixed);
}

// Evaluating with a node list solves and calls back only the blocks that hold them.
TEST(SolveModel, EvaluatingGivenNodesSolvesOnlyTheirBlocks) {
    test_sketch s;
    axes ax(s);
    geo_record& o1 = s.point(0, 0, true);
    geo_record& o2 = s.point(20, 0, true);
    rectangle r1(s, ax, 0, 0, 4, 3, 0.05, &o1);
    rectangle r2(s, ax, 20, 0, 4, 3, 0.05, &o2);
    const double untouched = r2.end[2][0]->p[0];
    ASSERT_EQ(s.sys.evaluate(1, &r1.line[1]->node, 1), evaluation_type::solved);
    r1.expect_corners(0, 0, 4, 3);
    EXPECT_EQ(r2.end[2][0]->p[0], untouched);
    const std::set<void*> first(r1.all.begin(), r1.all.end());
    for (const write_event& w : s.writes)
        EXPECT_EQ(first.count(w.app), 1u);
    EXPECT_EQ(s.sys.status(r2.line[1]->node), g_status::not_evaluated);
}

// A large cluster that no ordering splits: v[i-1] - 2 v[i] + v[i+1] = 2 for
// 400 variables between two constants, solved on the sparse factorisation,
// gives v[i] = i^2.
TEST(SolveModel, LargeCoupledClusterOnTheSparseFactorisation) {
    constexpr int n = 400;
    test_sketch s;
    std::vector<v_node> v;
    for (int i = 0; i <= n; ++i) {
        s.vars.push_back({double(i) * i + 3.0 * std::sin(double(i))});
        v.push_back(s.sys.add_v(&s.vars.back()));
    }
    const e_node first = s.sys.add_e(nullptr, 0.0);
    s.sys.add_v_to_e(1.0, first, v[0]);
    const e_node last = s.sys.add_e(nullptr, -double(n) * n);
    s.sys.add_v_to_e(1.0, last, v[n]);
    for (int i = 1; i < n; ++i) {
        const e_node e = s.sys.add_e(nullptr, -2.0);
        s.sys.add_v_to_e(1.0, e, v[i - 1]);
        s.sys.add_v_to_e(-2.0, e, v[i]);
        s.sys.add_v_to_e(1.0, e, v[i + 1]);
    }
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(s.sys.block_count(), 1);
    for (int i = 0; i <= n; ++i)
        EXPECT_NEAR(s.sys.value(v[i]), double(i) * i, 1e-7);
    // Solved again on the kept structure and symbolic analysis.
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_NEAR(s.sys.value(v[n / 2]), double(n / 2) * (n / 2), 1e-7);
}

// A curve only the caller evaluates moves rigidly: points tied to it as its
// control points carry it, here one onto a fixed point and one onto a line.
TEST(SolveModel, ParametricCurveMovesRigidlyWithItsTiedPoints) {
    test_sketch s;
    geo_record& curve = s.parabola(0, 0, 1, 0, 0, 1, -1, 1);
    geo_record& a = s.point(-1, 1);
    geo_record& b = s.point(1, 1);
    ASSERT_FALSE(s.add(dt::control_point, 0, {a.node, curve.node}).is_null());
    ASSERT_FALSE(s.add(dt::control_point, 0, {b.node, curve.node}).is_null());
    geo_record& target = s.point(5, 1, true);
    geo_record& level = s.line(0, 1, 1, 0, true);
    s.add(dt::coincident, 0, {a.node, target.node});
    s.add(dt::coincident, 0, {b.node, level.node});
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_NEAR(curve.p[0], 6, kTol);
    EXPECT_NEAR(curve.p[1], 0, kTol);
    EXPECT_NEAR(curve.d[0], 1, kTol);
    EXPECT_NEAR(curve.d[1], 0, kTol);
    EXPECT_NEAR(curve.q[1], 1, kTol);
    EXPECT_NEAR(b.p[0], 7, kTol);
    EXPECT_EQ(s.sys.status(curve.node), g_status::well_defined);
}

// Removing a dimension takes it out of the model: its geometry is free again.
TEST(SolveModel, RemovedDimensionNoLongerHolds) {
    test_sketch s;
    geo_record& a = s.point(0, 0, true);
    geo_record& b = s.point(3, 0.5);
    s.directed(0, 0, 1, a.node, b.node);
    const d_node d = s.add(dt::distance, 4, {a.node, b.node});
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(s.sys.status(b.node), g_status::well_defined);
    ASSERT_EQ(s.sys.remove(d), call_result::ok);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(s.sys.status(b.node), g_status::under_defined);
    EXPECT_NEAR(b.p[0], 4, kTol);
    // Removing a geometry takes its dimensions with it.
    ASSERT_EQ(s.sys.remove(a.node), call_result::ok);
    EXPECT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(s.sys.status(b.node), g_status::under_defined);
    EXPECT_EQ(s.sys.status(a.node), g_status::not_evaluated);
}

// A large under-determined cluster (v[i+1] - v[i] = 1 for 300 variables, one
// freedom left) takes the least change from where it started, on the sparse
// minimum-norm steps: every variable moves by the same amount, the mean offset.
TEST(SolveModel, LargeUnderDeterminedClusterTakesTheLeastChange) {
    constexpr int n = 300;
    test_sketch s;
    std::vector<v_node> v;
    double mean = 0;
    for (int i = 0; i < n; ++i) {
        const double start = i + 0.3 * std::sin(1.7 * i);
        mean += (start - i) / n;
        s.vars.push_back({start});
        v.push_back(s.sys.add_v(&s.vars.back()));
    }
    std::vector<e_node> eqs;
    for (int i = 0; i + 1 < n; ++i) {
        eqs.push_back(s.sys.add_e(nullptr, -1.0));
        s.sys.add_v_to_e(1.0, eqs.back(), v[i + 1]);
        s.sys.add_v_to_e(-1.0, eqs.back(), v[i]);
    }
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(s.sys.value(v[i]), i + mean, 1e-9);
    EXPECT_EQ(s.sys.status(eqs[n / 2]), d_status::under_defined);
}

// A point held on a fixed circle and dragged off it goes to the nearest
// point of the circle.
TEST(SolveModel, DragGoesAsFarAsTheConstraintsLet) {
    test_sketch s;
    geo_record& c = s.circle(0, 0, 5, true);
    geo_record& p = s.point(5, 0);
    s.add(dt::coincident, 0, {p.node, c.node});
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    const double move[9] = {1, 0, 1, 0, 1, 4, 0, 0, 1};  // towards (6, 4)
    dragging_result res = dragging_result::invalid;
    ASSERT_EQ(s.sys.dynamic_evaluate(1, &p.node, move, nullptr, nullptr, &res), evaluation_type::solved);
    EXPECT_EQ(res, dragging_result::dragged);
    const double k = 5 / std::hypot(6.0, 4.0);
    EXPECT_NEAR(p.p[0], 6 * k, 1e-6);
    EXPECT_NEAR(p.p[1], 4 * k, 1e-6);
    EXPECT_NEAR(std::hypot(p.p[0], p.p[1]), 5, kTol);
}

// Writes every solved value of a model of rectangles and circles to bytes.
std::vector<unsigned char> solve_and_dump() {
    test_sketch s;
    axes ax(s);
    geo_record& origin = s.point(0, 0, true);
    rectangle r1(s, ax, 0, 0, 4, 3, 0.05, &origin);
    rectangle r2(s, ax, 7, 1, 2, 5, 0.03);
    geo_record& c = s.circle(2.2, 1.4, 0.9);
    s.add(dt::tangent, 0, {r1.line[0]->node, c.node});
    s.add(dt::tangent, 0, {r1.line[1]->node, c.node});
    s.radius(dt::radius, 1, c.node);
    s.sys.evaluate(0, nullptr, 1);
    std::vector<unsigned char> out;
    for (const geo_record& g : s.geos) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(g.p);
        out.insert(out.end(), p, p + 4 * sizeof(double));
        p = reinterpret_cast<const unsigned char*>(&g.r);
        out.insert(out.end(), p, p + sizeof(double));
    }
    return out;
}

TEST(SolveModel, SameModelSolvedTwiceGivesTheSameBits) {
    const std::vector<unsigned char> a = solve_and_dump();
    const std::vector<unsigned char> b = solve_and_dump();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size()), 0);
}

TEST(SolveModel, ModeZeroSetsStatusesAndMovesNothing) {
    test_sketch s;
    axes ax(s);
    geo_record& origin = s.point(1, 2, true);
    rectangle r(s, ax, 1, 2, 4, 3, 0.05, &origin);
    const double x = r.end[2][0]->p[0];
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 0), evaluation_type::solved);
    EXPECT_TRUE(s.writes.empty());
    EXPECT_EQ(r.end[2][0]->p[0], x);
    EXPECT_EQ(s.sys.status(r.line[1]->node), g_status::well_defined);
    EXPECT_EQ(s.sys.undo_evaluation(1), 0);
}

}  // namespace
}  // namespace solver2d::testing
