// Knot vectors (multiplicities, span search, stripping and restoring the end
// knots) and evaluation (basis functions, points, homogeneous derivatives).
#include "tests/math/nurbs/nurbs_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nurbs_test;

namespace {

TEST(NurbsKnots, MultiplicitiesAndTolerance) {
    std::vector<int> mult;
    Knots_Multiplicities({0, 0, 0, 1, 1, 1}, NURBS_KNOT_TOL, mult);
    // The result has one entry per knot. The first knot of a run carries the run's length and its
    // repeats carry 0, so the two triple knots give 3 at index 0 and 3 at index 3.
    EXPECT_EQ(mult, (std::vector<int>{3, 0, 0, 3, 0, 0}));
    // 0.0007 apart: one group at 0.001, two at 10 * epsilon.
    Knots_Multiplicities({0.5, 0.5007}, 0.001, mult);
    EXPECT_EQ(mult, (std::vector<int>{2, 0}));
    Knots_Multiplicities({0.5, 0.5007}, NURBS_KNOT_TOL, mult);
    EXPECT_EQ(mult, (std::vector<int>{1, 1}));
}

// One row of the span search table, for degree 3. The knot vectors leave out the outermost knot at
// each end, so their length is n + 3 - 1: 6 knots go with 4 points, 7 with 5.
struct SpanCase {
    const char* name;
    std::vector<double> knots;
    int n;
    double t;
    // Index of the knot that opens the span, also when t is out of range.
    int span;
    int outOfRange;
    int multiplicity;  // -1: out of range
};

// Multiplicity counts only when t sits on the knot that opens its span. At t = 1.0 the closed
// domain end still belongs to span 2, which opens at 0, so the answer is 0 and not 3. The slack
// works upwards: 0.50049 counts as the knot 0.5, while 0.4999 stays in the span before it.
TEST(NurbsKnots, SpanAndMultiplicityTable) {
    const SpanCase cases[] = {
        {"single span start", {0, 0, 0, 1, 1, 1}, 4, 0.0, 2, 0, 3},
        {"single span middle", {0, 0, 0, 1, 1, 1}, 4, 0.5, 2, 0, 0},
        {"single span end", {0, 0, 0, 1, 1, 1}, 4, 1.0, 2, 0, 0},
        {"past the end", {0, 0, 0, 1, 1, 1}, 4, 1.5, 2, 1, -1},
        {"before the start", {0, 0, 0, 1, 1, 1}, 4, -0.5, 2, 1, -1},
        {"on an interior knot", {0, 0, 0, 0.5, 1, 1, 1}, 5, 0.5, 3, 0, 1},
        {"just below it", {0, 0, 0, 0.5, 1, 1, 1}, 5, 0.4999, 2, 0, 0},
        {"within ten epsilon above", {0, 0, 0, 0.5, 1, 1, 1}, 5, 0.50049, 3, 0, 1},
        // Unclamped: the domain is [k[p - 1], k[n - 1]] = [3, 4], not [k[p - 2], ...]; a
        // parameter below it is out of range and still gets the first span of the domain.
        {"unclamped below the domain", {1, 2, 3, 4, 5, 6}, 4, 2.5, 2, 1, -1},
        {"unclamped before the first knot", {1, 2, 3, 4, 5, 6}, 4, 0.5, 2, 1, -1},
        {"unclamped domain start", {1, 2, 3, 4, 5, 6}, 4, 3.0, 2, 0, 1},
        {"unclamped above the domain", {1, 2, 3, 4, 5, 6}, 4, 4.5, 2, 1, -1},
        {"unclamped two spans, below", {0, 1, 2, 3, 4, 5, 6}, 5, 1.5, 2, 1, -1},
        {"unclamped two spans, second", {0, 1, 2, 3, 4, 5, 6}, 5, 3.5, 3, 0, 0},
    };
    for (const auto& c : cases) {
        // The points keep their default value, as the expected results depend only on the knots,
        // the point count and t.
        std::vector<Pt3D> pts(c.n);
        const NurbsCurve curve = makeCurve(3, pts, c.knots);
        int out = -1;
        EXPECT_EQ(Knots_FindSpan(c.t, curve.knots.data(), curve.mult.data(), 3, c.n, out), c.span) << c.name;
        EXPECT_EQ(out, c.outOfRange) << c.name;
        // Neither start value of mult nor that of out is an expected result, so an output left
        // unwritten shows up as a mismatch.
        int span = 0, mult = -7;
        const int r = NurbsCurve_SpanAndMultiplicity(curve, c.t, span, mult);
        // Out of range is reported through the return value 1; mult is then left unchecked.
        EXPECT_EQ(r, c.multiplicity < 0 ? 1 : 0) << c.name;
        if (c.multiplicity >= 0) {
            EXPECT_EQ(mult, c.multiplicity) << c.name;
        }
    }
}

// Stripping takes the full form with n + p + 1 = 8 knots to the short one with n + p - 1 = 6,
// updating count, knots and multiplicities together.
TEST(NurbsKnots, StripAndRestore) {
    std::vector<double> k{0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<int> m;
    Knots_Multiplicities(k, NURBS_KNOT_TOL, m);
    int count = 8, stripped = -1;
    Knots_StripEnds(3, 4, count, k, m, stripped);
    EXPECT_EQ(stripped, 1);
    EXPECT_EQ(k, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(count, 6);
    int again = -1;
    // With 6 knots there is nothing left to strip: the flag comes back 0 and the vector is
    // unchanged. The restore below therefore needs the flag of the first call, not this one.
    Knots_StripEnds(3, 4, count, k, m, again);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(count, 6);
    Knots_RestoreEnds(count, k, m, stripped);
    EXPECT_EQ(k, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(m, (std::vector<int>{4, 0, 0, 0, 4, 0, 0, 0}));
    // A stripped uniform vector comes back with doubled end knots.
    std::vector<double> u{0, 1, 2, 3, 4, 5};
    int uc = 6;
    // m still describes the 8 restored knots above and has to be rebuilt for u before it is passed
    // on.
    Knots_Multiplicities(u, NURBS_KNOT_TOL, m);
    Knots_RestoreEnds(uc, u, m, 1);
    EXPECT_EQ(u, (std::vector<double>{0, 0, 1, 2, 3, 4, 5, 5}));
    EXPECT_EQ(uc, 8);
}

// The spans of nonzero length open at indices 2 to 5. Three calls advance 2, 3, 4, 5 and the
// fourth returns to 2, still with result 0, so a caller walking the spans must notice the wrap
// itself.
TEST(NurbsKnots, NextSpanVisitsEverySpanAndWraps) {
    std::vector<double> k{0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1};
    std::vector<int> m;
    Knots_Multiplicities(k, NURBS_KNOT_TOL, m);
    int span = 2;
    std::vector<int> seen{span};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Knots_NextSpan(span, m.data(), 3, 9), 0);
        seen.push_back(span);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 2}));
}

// values holds one entry per basis function: 4 for 6 knots, 5 for 7.
struct BasisCase {
    const char* name;
    std::vector<double> knots;
    double t;
    std::vector<double> values;
};

// The last argument, m - 3, is the index of the knot that ends the domain: 3 for 6 knots, 4 for 7.
// The value there is 1, and the last function equals 1 exactly at that end. The middle row is the
// cubic Bernstein set at 0.5, for example 3 * 0.5 * 0.25 = 0.375.
TEST(NurbsEval, BasisTable) {
    const BasisCase cases[] = {
        {"closed at the domain end", {0, 0, 0, 1, 1, 1}, 1.0, {0, 0, 0, 1}},
        {"middle", {0, 0, 0, 1, 1, 1}, 0.5, {0.125, 0.375, 0.375, 0.125}},
        {"slack only at degree 0", {0, 0, 0, 1, 1, 1}, 1.000004, {0, 0, 0, 0}},
        {"before the start", {0, 0, 0, 1, 1, 1}, -0.1, {0, 0, 0, 0}},
        {"two spans", {0, 0, 0, 0.5, 1, 1, 1}, 0.5, {0, 0.25, 0.5, 0.25, 0}},
    };
    for (const auto& c : cases) {
        const int m = static_cast<int>(c.knots.size());
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(Bspl_Basis(static_cast<int>(i), 3, m, c.knots.data(), c.t, m - 3), c.values[i], 1e-12)
                << c.name << " basis " << i;
    }
}

TEST(NurbsEval, CollocationRowsSumToOne) {
    const std::vector<double> k{0, 0, 0, 0.5, 1, 1, 1};
    // Each parameter is the mean of three consecutive knots, such as (0 + 0 + 0.5) / 3 = 1/6. The
    // last one lies on the domain end, where the row sums to one only because that end is closed.
    const double params[5] = {0, 1.0 / 6, 0.5, 5.0 / 6, 1};
    std::vector<double> m;
    Bspl_CollocationMatrix(5, params, k.data(), 7, 3, m);
    for (int j = 0; j < 5; ++j) {
        double s = 0;
        // The matrix is stored by rows: row j holds the five basis values at params[j].
        for (int i = 0; i < 5; ++i)
            s += m[j * 5 + i];
        EXPECT_NEAR(s, 1.0, 1e-12) << "row " << j;
    }
}

TEST(NurbsEval, DerivativesOfABezier) {
    const std::vector<Pt3D> pts{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}};
    const NurbsCurve c = makeCurve(3, pts, {0, 0, 0, 1, 1, 1});
    HPoint d;
    // Span 2 is the only span. The first derivative at the start is 3 (P1 - P0) = (3, 6, 0), and
    // equal weights make its w part 0.
    Bspl_HomogeneousDerivative(1, 2, 3, c.points.data(), c.weights.data(), c.knots.data(), 0.0, d);
    EXPECT_NEAR(d.x, 3.0, 1e-12);
    EXPECT_NEAR(d.y, 6.0, 1e-12);
    EXPECT_NEAR(d.z, 0.0, 1e-12);
    EXPECT_NEAR(d.w, 0.0, 1e-12);
    // An order above the degree gives zero: the fourth derivative of a cubic vanishes everywhere.
    Bspl_HomogeneousDerivative(4, 2, 3, c.points.data(), c.weights.data(), c.knots.data(), 0.3, d);
    EXPECT_EQ(d.x, 0.0);
    EXPECT_EQ(d.w, 0.0);
    // Second derivative at the start: 6 (P0 - 2 P1 + P2).
    Bspl_HomogeneousDerivative(2, 2, 3, c.points.data(), c.weights.data(), c.knots.data(), 0.0, d);
    EXPECT_NEAR(d.x, 6.0 * (0 - 2 + 3), 1e-12);
    EXPECT_NEAR(d.y, 6.0 * (0 - 4 + 3), 1e-12);
}

// The middle weight cos 45° makes the quadratic an exact arc. At t = 0.5, x = y = (0.25 + 0.5 w) /
// (0.5 + 0.5 w) = 0.7071, at radius 1; with equal weights both would be 0.75, at radius 1.06.
TEST(NurbsEval, RationalQuarterCircleLiesOnTheCircle) {
    const double w = std::sqrt(0.5);
    const NurbsCurve c = makeCurve(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1, 1}, {1, w, 1});
    for (int k = 0; k <= 10; ++k) {
        const Pt3D p = curvePoint(c, k / 10.0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12) << k;
    }
}

TEST(NurbsEval, CollapsedEdgeFallsBackOffTheCorner) {
    // Column 0 collapsed into one point: d/du on side 0 at (0, 0) vanishes.
    std::vector<std::vector<Pt3D>> grid(4, std::vector<Pt3D>(4));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            grid[i][j] = j == 0 ? Pt3D(0, 0, 0) : Pt3D(i, j, 0.1 * i * j);
    const NurbsSurface s = makeSurface(3, 3, grid, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1});
    HPoint d;
    EXPECT_EQ(NurbsSurface_Derivative(0, s, SurfParam{0, 0}, 1, 0, d), 4);
    HPoint moved;
    // The whole edge v = 0 is one point, so d/du vanishes at u = 0.25 as well. Both calls report 4
    // for the fallback and must agree in x and y.
    EXPECT_EQ(NurbsSurface_Derivative(0, s, SurfParam{0.25, 0}, 1, 0, moved), 4);
    EXPECT_DOUBLE_EQ(d.x, moved.x);
    EXPECT_DOUBLE_EQ(d.y, moved.y);
    HPoint dv;
    // Across the collapsed edge the derivative exists: 3 times the blend of the column differences
    // (i, 1, 0.1 i) gives (4.5, 3, 0.45) at u = 0.5, so no fallback is reported.
    EXPECT_EQ(NurbsSurface_Derivative(0, s, SurfParam{0.5, 0}, 0, 1, dv), 0);
}

}  // namespace
