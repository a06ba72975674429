// Splines of the 2D constraint solver: spline_evaluator agrees with an
// independent evaluation (de Boor's algorithm on homogeneous points) within
// 1e-12, rational and not, at any length (300 poles are taken whole); and
// constraints on a spline move its poles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

// de Boor's algorithm on (w x, w y, w): the point of a (rational) B-spline.
void de_boor(int degree, const std::vector<double>& knots, const std::vector<double>& px,
             const std::vector<double>& py, const std::vector<double>& w, double t, double out[2]) {
    const int n = int(px.size());
    int k = degree;
    while (k < n - 1 && t >= knots[k + 1])
        ++k;
    std::vector<double> hx(degree + 1), hy(degree + 1), hw(degree + 1);
    for (int j = 0; j <= degree; ++j) {
        const int i = j + k - degree;
        hx[j] = w[i] * px[i];
        hy[j] = w[i] * py[i];
        hw[j] = w[i];
    }
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const int i = j + k - degree;
            const double a = (t - knots[i]) / (knots[i + degree - r + 1] - knots[i]);
            hx[j] = (1 - a) * hx[j - 1] + a * hx[j];
            hy[j] = (1 - a) * hy[j - 1] + a * hy[j];
            hw[j] = (1 - a) * hw[j - 1] + a * hw[j];
        }
    out[0] = hx[degree] / hw[degree];
    out[1] = hy[degree] / hw[degree];
}

struct spline_case {
    const char* name;
    int degree;
    int poles;
    bool rational;
};

class SplineEvaluator : public ::testing::TestWithParam<spline_case> {};

TEST_P(SplineEvaluator, AgreesWithDeBoorWithin1e12) {
    const spline_case& c = GetParam();
    test_sketch s;
    std::vector<double> px, py, w;
    bs_data data;
    data.degree = c.degree;
    data.rational = c.rational;
    for (int i = 0; i < c.poles; ++i) {
        px.push_back(3.0 * i + std::sin(0.7 * i));
        py.push_back(5.0 * std::cos(0.45 * i));
        w.push_back(c.rational ? 0.5 + 0.25 * (i % 4) : 1.0);
        data.poles.push_back(s.point(px.back(), py.back()).node);
    }
    // Clamped, with uneven inner knots and one double knot where the degree allows it.
    for (int i = 0; i <= c.degree; ++i)
        data.knots.push_back(0.0);
    const int inner = c.poles - c.degree - 1;
    for (int i = 1; i <= inner; ++i)
        data.knots.push_back(std::pow(double(i) / (inner + 1), 1.3));
    if (c.degree >= 2 && inner >= 3)
        data.knots[c.degree + 2] = data.knots[c.degree + 1];
    for (int i = 0; i <= c.degree; ++i)
        data.knots.push_back(1.0);
    if (c.rational)
        data.weights = w;
    bs_status st = bs_status::refused;
    const g_node g = s.sys.add_spline_g(nullptr, data, &st);
    ASSERT_EQ(st, bs_status::accepted);
    ASSERT_FALSE(g.is_null());
    double worst = 0.0;
    for (int i = 0; i <= 997; ++i) {
        const double t = double(i) / 997;
        double ours[2], ref[2];
        ASSERT_EQ(s.sys.spline_evaluator(g, t, 0, 0, ours), call_result::ok);
        de_boor(c.degree, data.knots, px, py, w, t, ref);
        worst = std::max({worst, std::fabs(ours[0] - ref[0]), std::fabs(ours[1] - ref[1])});
    }
    EXPECT_LE(worst, 1e-12);
    // The ends are the end poles; the derivatives agree with differences of points.
    double end[2];
    s.sys.spline_evaluator(g, 1.0, 0, 1, end);
    EXPECT_NEAR(end[0], px.back(), 1e-12);
    EXPECT_NEAR(end[1], py.back(), 1e-12);
    const double t = 0.3137, h = 1e-6;
    double d[6], a[2], b[2];
    ASSERT_EQ(s.sys.spline_evaluator(g, t, 2, 0, d), call_result::ok);
    de_boor(c.degree, data.knots, px, py, w, t + h, a);
    de_boor(c.degree, data.knots, px, py, w, t - h, b);
    const double scale = std::max(1.0, std::hypot(d[2], d[3]));
    EXPECT_NEAR(d[2], (a[0] - b[0]) / (2 * h), 1e-5 * scale);
    EXPECT_NEAR(d[3], (a[1] - b[1]) / (2 * h), 1e-5 * scale);
}

const spline_case kSplines[] = {
    {"cubic", 3, 9, false},
    {"cubic_rational", 3, 9, true},
    {"quadratic_rational", 2, 6, true},
    {"quintic", 5, 12, false},
    {"linear", 1, 5, false},
    {"cubic_300_poles", 3, 300, false},
    {"rational_300_poles", 3, 300, true},
};

INSTANTIATE_TEST_SUITE_P(Splines, SplineEvaluator, ::testing::ValuesIn(kSplines),
                         [](const ::testing::TestParamInfo<spline_case>& p) { return p.param.name; });

TEST(SplineEvaluatorArc, RationalQuadraticArcLiesOnItsCircle) {
    test_sketch s;
    bs_data data;
    data.degree = 2;
    data.rational = true;
    data.poles = {s.point(1, 0).node, s.point(1, 1).node, s.point(0, 1).node};
    data.knots = {0, 0, 0, 1, 1, 1};
    data.weights = {1, std::sqrt(0.5), 1};
    const g_node g = s.sys.add_spline_g(nullptr, data, nullptr);
    for (int i = 0; i <= 100; ++i) {
        double p[2];
        s.sys.spline_evaluator(g, i / 100.0, 0, 0, p);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-14);
    }
}

// A fixed point made to lie on a spline whose inner poles are free: the
// poles move (least change) until it does, at the parameter slot 35 reports.
TEST(SplineConstraints, PointOnSplineMovesThePoles) {
    test_sketch s;
    bs_data data;
    data.degree = 3;
    for (int i = 0; i < 6; ++i)
        data.poles.push_back(s.point(i, i % 2 == 0 ? 0.0 : 1.0, i == 0 || i == 5).node);
    data.knots = {0, 0, 0, 0, 0.4, 0.6, 1, 1, 1, 1};
    const g_node g = s.sys.add_spline_g(nullptr, data, nullptr);
    geo_record& target = s.point(2.5, 1.5, true);
    const d_node on = s.add(dimension_type::coincident, 0, {target.node, g});
    ASSERT_FALSE(on.is_null());
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    const double t = s.dims.back().help[0];
    ASSERT_TRUE(std::isfinite(t));
    double p[2];
    s.sys.spline_evaluator(g, t, 0, 0, p);
    EXPECT_NEAR(p[0], 2.5, 1e-9);
    EXPECT_NEAR(p[1], 1.5, 1e-9);
    EXPECT_EQ(s.sys.status(g), g_status::under_defined);
    EXPECT_EQ(s.sys.status(on), d_status::under_defined);
}

// A parameter node fixed at the parameter slot 33 gave keeps the meeting
// point there: the point lands on the spline at exactly that parameter.
TEST(SplineConstraints, FixedParameterNodeKeepsTheMeetingParameter) {
    test_sketch s;
    bs_data data;
    data.degree = 2;
    for (int i = 0; i < 5; ++i)
        data.poles.push_back(s.point(i, 0, true).node);
    data.knots = {0, 0, 0, 0.3, 0.7, 1, 1, 1};
    const g_node g = s.sys.add_spline_g(nullptr, data, nullptr);
    geo_record& p = s.point(1.0, 0.4);
    dim_record& on = s.dim(dimension_type::coincident, 0);
    on.help[1] = 0.25;
    on.node = s.sys.add_d(&on, p.node, g);
    const p_node t = s.sys.parameter_node(nullptr, g, on.node);
    ASSERT_FALSE(t.is_null());
    EXPECT_EQ(s.sys.parameter_node(nullptr, g, on.node), t);
    ASSERT_EQ(s.sys.fix(t), call_result::ok);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    double at[2];
    s.sys.spline_evaluator(g, 0.25, 0, 0, at);
    EXPECT_NEAR(p.p[0], at[0], 1e-12);
    EXPECT_NEAR(p.p[1], at[1], 1e-12);
    EXPECT_EQ(s.sys.status(p.node), g_status::well_defined);
    // A parameter node of a geometry the dimension does not meet is refused.
    EXPECT_TRUE(s.sys.parameter_node(nullptr, p.node, on.node).is_null());
    EXPECT_EQ(s.sys.last_result(), call_result::not_applicable);
}

// A fixed spline keeps its shape: its poles are fixed with it.
TEST(SplineConstraints, FixedSplineKeepsItsPoles) {
    test_sketch s;
    bs_data data;
    data.degree = 2;
    for (int i = 0; i < 4; ++i)
        data.poles.push_back(s.point(i, i % 2, false).node);
    data.knots = {0, 0, 0, 0.5, 1, 1, 1};
    const g_node g = s.sys.add_spline_g(nullptr, data, nullptr);
    ASSERT_EQ(s.sys.fix(g), call_result::ok);
    geo_record& p = s.point(1.5, 2.0);
    s.add(dimension_type::coincident, 0, {p.node, g});
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.geos[i].p[0], double(i));
        EXPECT_EQ(s.sys.status(s.geos[i].node), g_status::fixed);
    }
    EXPECT_EQ(s.sys.status(g), g_status::fixed);
    EXPECT_EQ(s.sys.status(p.node), g_status::under_defined);
}

// A point tied to a spline's next control point sits on that pole.
TEST(SplineConstraints, ControlPointTieSitsOnThePole) {
    test_sketch s;
    bs_data data;
    data.degree = 2;
    for (int i = 0; i < 4; ++i)
        data.poles.push_back(s.point(i, 0, i != 1).node);
    data.knots = {0, 0, 0, 0.5, 1, 1, 1};
    const g_node g = s.sys.add_spline_g(nullptr, data, nullptr);
    geo_record& handle = s.point(1.2, 0.7, true);
    geo_record& first = s.point(0.1, 0.1, true);
    // Ties count over the curve's poles in the order they are added.
    ASSERT_FALSE(s.add(dimension_type::control_point, 0, {first.node, g}).is_null());
    ASSERT_FALSE(s.add(dimension_type::control_point, 0, {handle.node, g}).is_null());
    EXPECT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved_with_conflicts);
    // The first pole is fixed at (0, 0): that tie cannot hold; the second pole is free.
    EXPECT_NEAR(s.geos[1].p[0], 1.2, 1e-9);
    EXPECT_NEAR(s.geos[1].p[1], 0.7, 1e-9);
}

}  // namespace
}  // namespace solver2d::testing
