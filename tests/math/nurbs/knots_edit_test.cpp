// Knot insertion, side clamping, the least-squares kit and degree elevation.
#include "modeling/math/nurbs/degree_elevate.h"
#include "modeling/math/nurbs/knot_insert.h"
#include "modeling/math/nurbs/lsq_kit.h"
#include "tests/math/nurbs/nurbs_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nurbs_test;

namespace {

// Poles of a single cubic span, shared by the insertion and fault tests.
const std::vector<Pt3D> kBezier{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}};

Pt3D mid(const Pt3D& a, const Pt3D& b) {
    return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

TEST(NurbsInsert, CurveHalvesTheBezier) {
    // The knot vector leaves out the outermost knot at each end, so it has count + degree - 1
    // entries: 4 + 3 - 1 = 6.
    NurbsCurve c = makeCurve(3, kBezier, {0, 0, 0, 1, 1, 1});
    const NurbsCurve before = c;
    ASSERT_EQ(NurbsCurve_InsertKnot(c, 0.5), 0);
    EXPECT_EQ(c.knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    ASSERT_EQ(c.count, 5);
    // At 0.5 on the span from 0 to 1 each blend factor is one half. The three inner poles are
    // therefore midpoints of the old polygon's sides, while the end poles stay.
    const Pt3D expected[5] = {kBezier[0], mid(kBezier[0], kBezier[1]), mid(kBezier[1], kBezier[2]),
                              mid(kBezier[2], kBezier[3]), kBezier[3]};
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(distance(c.points[i], expected[i]), 1e-12) << i;
    // Insertion changes the description and not the curve, so old and new must agree at all 21
    // parameters.
    for (int k = 0; k <= 20; ++k)
        EXPECT_LT(distance(curvePoint(c, k / 20.0), curvePoint(before, k / 20.0)), 1e-12);
}

TEST(NurbsInsert, RefusalsTable) {
    NurbsCurve c = makeCurve(3, kBezier, {0, 0, 0, 1, 1, 1});
    EXPECT_EQ(NurbsCurve_InsertKnot(c, 0.5), 0);
    EXPECT_EQ(NurbsCurve_InsertKnot(c, 0.5), 0);
    EXPECT_EQ(NurbsCurve_InsertKnot(c, 0.5), 0);
    // Three insertions bring the knot to multiplicity 3, the degree, and a fourth is refused.
    // Curves have separate codes, 3 for this and 1 for a knot outside the domain.
    EXPECT_EQ(NurbsCurve_InsertKnot(c, 0.5), 3) << "full multiplicity";
    EXPECT_EQ(NurbsCurve_InsertKnot(c, 1.2), 1) << "outside the domain";

    std::vector<std::vector<Pt3D>> grid(4, std::vector<Pt3D>(5));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            grid[i][j] = Pt3D(i, j, 0.1 * i * j);
    NurbsSurface s = makeSurface(3, 3, grid, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0.5, 1, 1, 1});
    const NurbsSurface before = s;
    // The first argument picks the direction, 0 for u and 1 for v. Surfaces answer 2 for both
    // kinds of refusal.
    EXPECT_EQ(NurbsSurface_InsertKnot(0, s, 1.2), 2);
    EXPECT_EQ(s.uCount, 4);
    // v already holds 0.5 once, so two insertions fill it up to the degree and the third has to
    // fail.
    EXPECT_EQ(NurbsSurface_InsertKnot(1, s, 0.5), 0);
    EXPECT_EQ(NurbsSurface_InsertKnot(1, s, 0.5), 0);
    EXPECT_EQ(NurbsSurface_InsertKnot(1, s, 0.5), 2) << "full multiplicity in v";
    ASSERT_EQ(NurbsSurface_InsertKnot(0, s, 0.3), 0);
    // One knot went into u and two into v, so the counts are 4 + 1 and 5 + 2; the refused calls
    // added nothing.
    EXPECT_EQ(s.uCount, 5);
    EXPECT_EQ(s.vCount, 7);
    for (int k = 0; k <= 10; ++k)
        EXPECT_LT(
            distance(surfacePoint(s, k / 10.0, 1 - k / 10.0), surfacePoint(before, k / 10.0, 1 - k / 10.0)),
            1e-12);
}

// An unclamped vector's domain is [k[p - 1], k[n - 1]]: a knot below or above it is
// refused (the record untouched), one inside keeps the shape; the same search serves
// curves, both surface directions and the clamping of every side.
TEST(NurbsInsert, UnclampedDomainTable) {
    const std::vector<double> uniform{1, 2, 3, 4, 5, 6};  // domain [3, 4]
    // Two result columns are needed because curve and surface report the same refusal with
    // different codes, 1 and 2.
    struct Case {
        const char* name;
        double t;
        int curveResult;
        int surfaceResult;
    } cases[] = {
        {"below the domain", 2.5, 1, 2}, {"below the first knot", 0.5, 1, 2}, {"above the domain", 4.5, 1, 2},
        {"inside", 3.5, 0, 0},           {"domain start", 3.0, 0, 0},
    };
    for (const auto& c : cases) {
        NurbsCurve curve = makeCurve(3, kBezier, uniform);
        const NurbsCurve before = curve;
        EXPECT_EQ(NurbsCurve_InsertKnot(curve, c.t), c.curveResult) << c.name;
        // A refusal has to come before the first change, or the record would be left with a pole
        // count that no longer fits its knots.
        if (c.curveResult != 0) {
            EXPECT_EQ(curve.count, before.count) << c.name;
            EXPECT_EQ(curve.knots, before.knots) << c.name;
        }
        // Only the domain from 3 to 4 is sampled, since outside it the poles do not define the
        // curve.
        for (int k = 0; k <= 10; ++k)
            EXPECT_LT(distance(curvePoint(curve, 3 + k / 10.0), curvePoint(before, 3 + k / 10.0)), 1e-9)
                << c.name;

        std::vector<std::vector<Pt3D>> grid(4, std::vector<Pt3D>(4));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                grid[i][j] = Pt3D(i, j, 0.2 * i * j + 0.1 * i * i);
        // The extra i * i term in z makes the grid unsymmetrical, so mixing up the two directions
        // would change the shape.
        for (int direction = 0; direction < 2; ++direction) {
            NurbsSurface s = makeSurface(3, 3, grid, uniform, uniform);
            const NurbsSurface sBefore = s;
            EXPECT_EQ(NurbsSurface_InsertKnot(direction, s, c.t), c.surfaceResult) << c.name << direction;
            // 4 + 4 poles make 8, and an accepted knot adds one row or one column.
            EXPECT_EQ(s.uCount + s.vCount, 8 + (c.surfaceResult == 0 ? 1 : 0)) << c.name << direction;
            for (int k = 0; k <= 4; ++k) {
                // u rises while v falls, so the samples cross the patch and touch both domain ends
                // of each direction.
                const double u = 3 + k / 4.0, v = 4 - k / 4.0;
                EXPECT_LT(distance(surfacePoint(s, u, v), surfacePoint(sBefore, u, v)), 1e-9) << c.name;
            }
        }
    }
    // Clamping each side of a doubly unclamped surface keeps the shape on the domain.
    std::vector<std::vector<Pt3D>> grid(4, std::vector<Pt3D>(4));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            grid[i][j] = Pt3D(i, j, 0.3 * i * j);
    for (int side = 0; side < 4; ++side) {
        NurbsSurface s = makeSurface(3, 3, grid, uniform, uniform);
        const NurbsSurface before = s;
        ASSERT_EQ(NurbsSurface_ClampSide(side, s), 0) << side;
        // A side of this uniform vector has its domain knot once and needs it three times, so two
        // poles are added: 8 + 2 = 10.
        EXPECT_EQ(s.uCount + s.vCount, 10) << side;
        for (int k = 0; k <= 4; ++k) {
            const double u = 3 + k / 4.0, v = 3 + (k % 3) / 2.0;
            EXPECT_LT(distance(surfacePoint(s, u, v), surfacePoint(before, u, v)), 1e-9) << side;
        }
    }
}

TEST(NurbsInsert, RationalQuarterCircleStaysOnTheCircle) {
    // With the middle weight at sqrt(0.5) this quadratic is an exact quarter of the unit circle.
    // Insertion has to blend weighted poles together with their weights; blending plain points
    // would pull the arc off radius 1.
    const double w = std::sqrt(0.5);
    NurbsCurve c = makeCurve(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1, 1}, {1, w, 1});
    ASSERT_EQ(NurbsCurve_InsertKnot(c, 0.3), 0);
    for (int k = 0; k <= 10; ++k) {
        const Pt3D p = curvePoint(c, k / 10.0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12) << k;
    }
}

TEST(NurbsInsert, KnotLogGrowsPastItsFirstRoom) {
    std::vector<std::vector<Pt3D>> grid(4, std::vector<Pt3D>(4));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            grid[i][j] = Pt3D(i, j, 0);
    NurbsSurface s = makeSurface(3, 3, grid, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1});
    NurbsContext ctx;
    ctx.knotLogActive = true;
    // Room for a single entry forces the log to grow while it is in use, and the earlier entries
    // have to survive.
    ctx.knotLog.reserve(1);
    for (int k = 1; k <= 9; ++k)
        ASSERT_EQ(NurbsSurface_InsertKnot(0, s, k / 10.0, &ctx), 0);
    // Each insertion appends its knot, so nine calls leave nine entries with the latest at the
    // back. 9 / 10.0 and the literal 0.9 are the same double, which allows the exact comparison
    // below.
    EXPECT_EQ(ctx.knotLog.size(), 9u);
    EXPECT_EQ(ctx.knotLog.back(), 0.9);
}

// Clamping repeats the knot at one end of the v domain until it occurs as often as the degree.
// Side 0 is the start and side 1 the end.
struct ClampCase {
    const char* name;
    int side;
    std::vector<double> vKnots;
    // How many knots, and thus poles, the call has to add: the degree less the copies already
    // there.
    int inserted;
    double value;
};

TEST(NurbsInsert, ClampSideTable) {
    // For the uniform vector the domain starts at knot 2 and ends at knot 3, each present once, so
    // two copies are added. Knots 0.0002 apart count as one group: 1, 1.0001, 1.0002 already make
    // three and need nothing, while 1, 1.0002 need one more.
    const ClampCase cases[] = {
        {"uniform start", 0, {0, 1, 2, 3, 4, 5}, 2, 2.0},
        {"uniform end", 1, {0, 1, 2, 3, 4, 5}, 2, 3.0},
        {"already clamped start", 0, {0, 0, 0, 1, 1, 1}, 0, 0.0},
        {"already clamped end", 1, {0, 0, 0, 1, 1, 1}, 0, 1.0},
        // The end knot is the third of its group: the group is found from below, not
        // mistaken for the next group beyond the domain.
        {"end group starts below", 1, {0, 0, 0, 1, 1.0001, 1.0002, 2, 3}, 0, 1.0},
        {"end group of two", 1, {0, 0, 0, 0.5, 1, 1.0002, 2, 3}, 1, 1.0},
    };
    for (const auto& c : cases) {
        // Knots - degree + 1 gives the pole count: 6 knots need 4 poles and 8 need 6.
        const int nv = static_cast<int>(c.vKnots.size()) - 3 + 1;
        std::vector<std::vector<Pt3D>> grid(4, std::vector<Pt3D>(nv));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < nv; ++j)
                grid[i][j] = Pt3D(i, j, 0.2 * i * j);
        NurbsSurface s = makeSurface(3, 3, grid, {0, 0, 0, 1, 1, 1}, c.vKnots);
        const NurbsSurface before = s;
        ASSERT_EQ(NurbsSurface_ClampSide(c.side, s), 0) << c.name;
        EXPECT_EQ(s.vCount - before.vCount, c.inserted) << c.name;
        // The domain limits are read from the copy, because clamping shifts the indices in s. Knot
        // count - 3 is the same entry as pole count - 1, the end of the domain.
        const double lo = before.vKnots[2], hi = before.vKnots[before.vKnotCount - 3];
        for (int k = 0; k <= 8; ++k) {
            const double v = lo + (hi - lo) * k / 8.0;
            EXPECT_LT(distance(surfacePoint(s, 0.4, v), surfacePoint(before, 0.4, v)), 1e-9) << c.name;
        }
    }
}

TEST(NurbsLsq, SolvesAndRefusesTable) {
    {
        // The sizes are rows, unknowns and width of the right side, so b and x hold four numbers
        // per row and are solved column by column with one factorisation.
        LsqMatrix a, b, x;
        ASSERT_EQ(LSQ_AllocMatrices(1, 1, 4, a, b, x), 0);
        a.at(0, 0) = 2;
        b.data = {4, 6, 8, 2};
        // The factorisation works in place. The reflection turns the positive pivot 2 into -2 and
        // negates b with it, so the quotients -4 / -2, -6 / -2 and so on still give 2, 3, 4, 1.
        LSQ_HouseholderQR(1, 1, a, b, 4);
        EXPECT_DOUBLE_EQ(a.at(0, 0), -2.0);
        EXPECT_DOUBLE_EQ(b.at(0, 0), -4.0);
        ASSERT_EQ(LSQ_BackSubstitute(1, a, b, x, 4), 0);
        EXPECT_EQ(x.data, (std::vector<double>{2, 3, 4, 1}));
    }
    {
        LsqMatrix a, b, x;
        LSQ_AllocMatrices(3, 3, 4, a, b, x);
        // b is the identity plus an empty fourth column. Whatever signs the reflections introduce
        // must cancel again in x.
        for (int i = 0; i < 3; ++i) {
            a.at(i, i) = 1;
            b.at(i, i) = 1;
        }
        LSQ_HouseholderQR(3, 3, a, b, 4);
        ASSERT_EQ(LSQ_BackSubstitute(3, a, b, x, 4), 0);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(x.at(i, j), i == j ? 1.0 : 0.0, 1e-12);
    }
    {
        // Last column zero: singular.
        LsqMatrix a, b, x;
        LSQ_AllocMatrices(3, 3, 4, a, b, x);
        // A zero column stays zero under reflections, so the last pivot vanishes and the back
        // substitution answers 1.
        a.data = {1, 2, 0, 3, 4, 0, 5, 6, 0};
        LSQ_HouseholderQR(3, 3, a, b, 4);
        EXPECT_EQ(LSQ_BackSubstitute(3, a, b, x, 4), 1);
    }
    {
        // Rank deficient in the middle (column 1 = 2 * column 0): an earlier pivot
        // vanishes while the last does not; the system is refused, x untouched.
        LsqMatrix a, b, x;
        LSQ_AllocMatrices(3, 3, 4, a, b, x);
        a.data = {1, 2, 5, 2, 4, 1, 3, 6, 2};
        b.data = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
        LSQ_HouseholderQR(3, 3, a, b, 4);
        // Makes sure that this case does its job: the last pivot is usable, so a check of that
        // pivot alone would accept the system.
        EXPECT_GE(std::fabs(a.at(2, 2)), NURBS_EPSILON);
        EXPECT_EQ(LSQ_BackSubstitute(3, a, b, x, 4), 1);
        // x still holds the zeros it was allocated with, which means that the pivots were checked
        // before the first value was stored.
        for (double v : x.data)
            EXPECT_EQ(v, 0.0);
    }
}

TEST(NurbsLsq, FitByTwoTable) {
    double alpha = 0, beta = 0;
    HPoint proj;
    // Finds the mix of the first two vectors closest to the third: 2 * x + 3 * y. The remainder 5
    // along z is out of their reach, so the projection has z = 0.
    LSQ_Fit2({1, 0, 0, 0}, {0, 1, 0, 0}, {2, 3, 5, 0}, alpha, beta, proj);
    EXPECT_DOUBLE_EQ(alpha, 2);
    EXPECT_DOUBLE_EQ(beta, 3);
    EXPECT_DOUBLE_EQ(proj.x, 2);
    EXPECT_DOUBLE_EQ(proj.y, 3);
    EXPECT_DOUBLE_EQ(proj.z, 0);
    // The second vector is twice the first, so the determinant 1 * 4 - 2 * 2 is 0 and no unique
    // mix exists; both factors are answered as 0.
    LSQ_Fit2({1, 0, 0, 0}, {2, 0, 0, 0}, {1, 1, 0, 0}, alpha, beta, proj);
    EXPECT_DOUBLE_EQ(alpha, 0);
    EXPECT_DOUBLE_EQ(beta, 0);
}

struct ElevateCase {
    const char* name;
    int p;
    std::vector<double> knots;
    std::vector<double> elevated;
};

TEST(NurbsElevate, CurveKnotsAndShapeTable) {
    // Raising the degree by one repeats each distinct knot once more, which keeps the smoothness
    // at the joints. In the second row 0 goes from three to four copies and 0.5 from one to two.
    const ElevateCase cases[] = {
        {"single span cubic", 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"two span cubic", 3, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}},
        {"double interior knot", 3, {0, 0, 0, 0.4, 0.4, 1, 1, 1}, {0, 0, 0, 0, 0.4, 0.4, 0.4, 1, 1, 1, 1}},
        {"quadratic", 2, {0, 0, 0.3, 1, 1}, {0, 0, 0, 0.3, 0.3, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.knots.size()) - c.p + 1;
        std::vector<Pt3D> pts;
        for (int i = 0; i < n; ++i)
            pts.emplace_back(i, (i % 2) * 1.5, 0.3 * i * i);
        const NurbsCurve src = makeCurve(c.p, pts, c.knots);
        NurbsCurve dst;
        ASSERT_EQ(NurbsCurve_ElevateDegree(src, dst), 0) << c.name;
        EXPECT_EQ(dst.degree, c.p + 1) << c.name;
        EXPECT_EQ(dst.knots, c.elevated) << c.name;
        // The count follows from knots - degree + 1 with the new degree p + 1. For the single span
        // cubic that is 8 - 3 = 5.
        EXPECT_EQ(dst.count, static_cast<int>(c.elevated.size()) - c.p) << c.name;
        for (int k = 0; k <= 40; ++k)
            EXPECT_LT(distance(curvePoint(dst, k / 40.0), curvePoint(src, k / 40.0)), 1e-12)
                << c.name << " " << k;
    }
}

TEST(NurbsElevate, BlossomFloorsAZeroKnotDifference) {
    // A degree-2 curve over knots with a zero-width span: the divisor is floored at
    // epsilon, and the result stays finite.
    const NurbsCurve c = makeCurve(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {0, 0, 0.5, 0.5, 1});
    // A blossom takes as many arguments as the degree, here two. Both sit on the doubled knot 0.5,
    // the place of the zero-width span.
    const double args[2] = {0.5, 0.5};
    Pt3D p;
    double w = 0;
    ASSERT_EQ(NurbsCurve_Blossom(0, c, args, 1, p, w), 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(w, 1.0);
    // Where a divisor is genuinely zero the floor turns it into epsilon: the
    // value is epsilon-weighted, not a division by zero.
    const NurbsCurve d = makeCurve(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1});
    // Degree 1 takes one argument. The leading knots 0, 0 leave the first span without width, so
    // only a finite result is asked for and no particular value.
    const double one[1] = {0.25};
    ASSERT_EQ(NurbsCurve_Blossom(0, d, one, 1, p, w), 0);
    EXPECT_TRUE(std::isfinite(p.x));
}

TEST(NurbsElevate, SurfaceKeepsWeightsAndTheOtherDirection) {
    // A fixed seed makes the same surface on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const NurbsSurface s = randomSurface(rng, 3, 2, 5, 4, false);
    NurbsSurface d;
    ASSERT_EQ(NurbsSurface_ElevateDegree(0, s, d), 0);
    EXPECT_EQ(d.uDegree, 4);
    EXPECT_EQ(d.vDegree, 2);
    // Raising the degree in u must not disturb v, so its knots are compared exactly.
    EXPECT_EQ(d.vKnots, s.vKnots);
    // The weights must be exactly 1 again. A rounding error here would turn a plain surface into a
    // rational one.
    for (const auto& row : d.weights)
        for (double w : row)
            EXPECT_EQ(w, 1.0);
    for (int k = 0; k <= 10; ++k)
        EXPECT_LT(distance(surfacePoint(d, k / 10.0, 0.37), surfacePoint(s, k / 10.0, 0.37)), 1e-12);
}

}  // namespace

namespace {

// Data checked before any work: each case spoils one thing of a valid full-form
// bicubic (or cubic curve) and names the fault found.
TEST(NurbsFaults, BadDataTable) {
    // Each call builds a fresh, valid patch. The full form has count + degree + 1 = 8 knots per
    // direction, two more than the short form used in the tests above.
    auto surface = [] {
        std::vector<std::vector<Pt3D>> grid(4, std::vector<Pt3D>(4));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                grid[i][j] = Pt3D(i, j, 0);
        return nurbs_test::makeSurface(3, 3, grid, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1});
    };
    // The unspoiled patch has to pass first; otherwise a fault below could come from the shared
    // data.
    EXPECT_EQ(NurbsSurface_Fault(surface()), NurbsFaultNone);
    // The lambdas capture nothing and so convert to plain function pointers. The NaN knot matters
    // because comparisons with NaN are false: a check that only looks for a knot greater than its
    // successor would let it pass.
    struct Case {
        const char* name;
        void (*spoil)(NurbsSurface&);
        NurbsFault fault;
    } cases[] = {
        {"NaN pole", [](NurbsSurface& s) { s.points[1][2].y = std::nan(""); }, NurbsFaultPoint},
        {"infinite pole", [](NurbsSurface& s) { s.points[0][0].z = INFINITY; }, NurbsFaultPoint},
        {"zero weight", [](NurbsSurface& s) { s.weights[2][2] = 0.0; }, NurbsFaultWeight},
        {"negative weight", [](NurbsSurface& s) { s.weights[3][0] = -1.0; }, NurbsFaultWeight},
        {"decreasing knots", [](NurbsSurface& s) { s.uKnots[4] = -0.5; }, NurbsFaultKnotOrder},
        {"NaN knot", [](NurbsSurface& s) { s.vKnots[3] = std::nan(""); }, NurbsFaultKnotOrder},
        {"one knot short",
         [](NurbsSurface& s) {
             // The stored count is lowered together with the vector, so both agree with each other
             // and only the relation to poles and degree is broken.
             s.vKnots.pop_back();
             --s.vKnotCount;
         },
         NurbsFaultKnotCount},
        {"degree 0", [](NurbsSurface& s) { s.uDegree = 0; }, NurbsFaultShape},
    };
    for (const auto& c : cases) {
        NurbsSurface s = surface();
        c.spoil(s);
        EXPECT_EQ(NurbsSurface_Fault(s), c.fault) << c.name;
    }
    NurbsCurve c = nurbs_test::makeCurve(3, kBezier, {0, 0, 0, 1, 1, 1});
    // The flag tells which knot form to expect. Six knots suit four cubic poles in the short form,
    // while the full form asks for eight and reports a wrong knot count.
    EXPECT_EQ(NurbsCurve_Fault(c, true), NurbsFaultNone);
    EXPECT_EQ(NurbsCurve_Fault(c, false), NurbsFaultKnotCount);
    c.weights[1] = -2;
    EXPECT_EQ(NurbsCurve_Fault(c, true), NurbsFaultWeight);
}

}  // namespace
