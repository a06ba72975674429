// Surface matching: boundary correspondence, continuity measures, correction
// steps and the driver on two bicubic patches meeting with a crease.
#include "modeling/math/nurbs/knot_insert.h"
#include "modeling/math/nurbs/surface_match.h"
#include "tests/math/nurbs/nurbs_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace nurbs_test;

namespace {

const double kCos1 = std::cos(std::numbers::pi / 180.0);

// R spans x in [-1, 0], S spans x in [0, 1]; both rise along y. S is tilted by
// `crease` degrees about their common edge x = 0 (R's row 3, S's row 0).
struct Pair {
    NurbsSurface r;
    NurbsSurface s;
    NurbsCurve cr;
    NurbsCurve cs;
};

Pair creasedPair(double creaseDeg, bool rationalR = false) {
    const double slope = std::tan(creaseDeg * std::numbers::pi / 180.0);
    std::vector<std::vector<Pt3D>> gr(4, std::vector<Pt3D>(4)), gs(4, std::vector<Pt3D>(4));
    // R bends down away from the edge but leaves it flat across: tangent to the
    // untilted S, with a curvature S lacks.
    const double bend[4] = {0.15, 0.05, 0.0, 0.0};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double y = j / 3.0;
            const double bump = 0.15 * y * y;
            const double xr = -1.0 + i / 3.0;
            gr[i][j] = Pt3D(xr, y, bump + bend[i]);
            const double xs = i / 3.0;
            gs[i][j] = Pt3D(xs, y, bump + xs * slope);
        }
    const std::vector<double> k{0, 0, 0, 1, 1, 1};
    std::vector<std::vector<double>> wr;
    if (rationalR) {
        wr.assign(4, std::vector<double>(4, 1.0));
        wr[1][1] = wr[2][2] = 1.3;
        wr[0][2] = 0.8;
    }
    Pair p{makeSurface(3, 3, gr, k, k, wr), makeSurface(3, 3, gs, k, k), {}, {}};
    p.cr = makeCurve(1, {{1, 0, 0}, {1, 1, 0}}, {0, 1});
    p.cs = makeCurve(1, {{0, 0, 0}, {0, 1, 0}}, {0, 1});
    return p;
}

double worstCosine(const NurbsSurface& o, const NurbsSurface& r) {
    double worst = 1.0;
    for (int k = 0; k <= 20; ++k) {
        double c = 1.0;
        Match_NormalCosine(2, r, SurfParam{1.0, k / 20.0}, o, SurfParam{0.0, k / 20.0}, c);
        worst = std::min(worst, std::fabs(c));
    }
    return worst;
}

TEST(NurbsMatchBoundary, SideTable) {
    const NurbsSurface s = creasedPair(0).s;
    struct Case {
        Pt3D a, b;
        int side;
    } cases[] = {
        {{0.02, 0.5, 0}, {0.03, 0.7, 0}, 2}, {{0.5, 0.98, 0}, {0.6, 0.99, 0}, 1},
        {{0.98, 0.3, 0}, {0.99, 0.6, 0}, 3}, {{0.4, 0.01, 0}, {0.6, 0.0, 0}, 0},
        {{0.1, 0.1, 0}, {0.1, 0.1, 0}, 0},  // a tie goes to the v side
    };
    for (const auto& c : cases) {
        int side = -1;
        Match_BoundarySide(makeCurve(1, {c.a, c.b}, {0, 1}), s, side);
        EXPECT_EQ(side, c.side);
    }
}

TEST(NurbsMatchBoundary, GrevilleTable) {
    struct Case {
        std::vector<double> knots;
        std::vector<double> params;
    } cases[] = {
        {{0, 0, 0, 1, 1, 1}, {0, 1.0 / 3, 2.0 / 3, 1}},
        {{0, 0, 0, 0.5, 1, 1, 1}, {0, 1.0 / 6, 0.5, 5.0 / 6, 1}},
    };
    for (const auto& c : cases) {
        GrevilleSet set;
        set.degree = 3;
        set.knots = c.knots;
        set.knotCount = static_cast<int>(c.knots.size());
        ASSERT_EQ(GrevilleSet_Compute(set), 0);
        ASSERT_EQ(set.count, static_cast<int>(c.params.size()));
        for (int i = 0; i < set.count; ++i)
            EXPECT_NEAR(set.params[i], c.params[i], 1e-12);
    }
    GrevilleSet flat;
    flat.degree = 0;
    EXPECT_EQ(GrevilleSet_Compute(flat), 2);
    EXPECT_EQ(flat.count, 0);
}

TEST(NurbsMatchBoundary, ProjectionFindsTheEdgeAndRefinementEnds) {
    const Pair p = creasedPair(10);
    // Points on R's edge come back with their own parameters.
    Pt3D pts[3];
    for (int k = 0; k < 3; ++k)
        pts[k] = surfacePoint(p.r, 1.0, 0.1 + 0.37 * k);
    SurfParam uv[3];
    ASSERT_EQ(Match_ProjectToBoundary(0.005, p.r, p.cr, 3, pts, uv), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(uv[k].u, 1.0, 1e-12);
        EXPECT_NEAR(uv[k].v, 0.1 + 0.37 * k, 5e-3);
    }
    // A NaN target ends the bisection at once with a failure.
    SurfParam out;
    const Pt3D nan(std::nan(""), 0, 0);
    EXPECT_EQ(Match_RefineClosest(p.r, p.cr, 0.0, 0.1, pts[0], pts[1], nan, 1e-4, out), 1);
    // A target off the edge: at most 60 halvings, then it stops.
    EXPECT_EQ(Match_RefineClosest(p.r, p.cr, 0.0, 1.0, pts[0], pts[2], Pt3D(5, 0.5, 3), 0.0, out), 0);
    // A boundary curve without a span gives no samples: the projection fails.
    const NurbsCurve empty = makeCurve(1, {{1, 0, 0}, {1, 0, 0}}, {0, 0});
    EXPECT_EQ(Match_ProjectToBoundary(0.005, p.r, empty, 3, pts, uv), 1);
}

TEST(NurbsMatchSteps, RowFactorsAndWriteBack) {
    std::vector<std::vector<Pt3D>> grid(5, std::vector<Pt3D>(4));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            grid[i][j] = Pt3D(i, j, 0);
    NurbsSurface o = makeSurface(3, 3, grid, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 1, 1, 1});
    std::vector<HPoint> rows[3];
    Match_ExtractBoundaryRows(0, 3, o, rows);
    const HPoint d[4] = {{6, 0, 0, 0}, {6, 0, 0, 0}, {6, 0, 0, 0}, {6, 0, 0, 0}};
    Match_UpdateRowG1(3, o, 4, d, rows);
    // Side 3 of u knots 0 0 0 0.5 1 1 1: a = (1 - 0.5) / 3 = 1/6.
    EXPECT_NEAR(rows[1][0].x, 4.0 - 1.0, 1e-12);
    // A row holding a non-finite value is refused before anything is written.
    HPoint bad[4] = {{1, 1, 1, 1}, {std::nan(""), 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    const NurbsSurface before = o;
    EXPECT_EQ(Match_WriteRow(3, 1, o, 4, bad, 0), 2);
    EXPECT_EQ(o.points, before.points);
    // A non-positive weight still writes but is reported.
    HPoint negative[4] = {{1, 1, 1, 1}, {1, 1, 1, -1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    EXPECT_EQ(Match_WriteRow(3, 1, o, 4, negative, 1), 2);
    EXPECT_EQ(o.rational, 1);
    EXPECT_EQ(Match_WriteRow(3, 1, o, 3, negative, 1), 1) << "wrong row length";
}

TEST(NurbsMatchChecks, KnotPositionAndInsertedKnots) {
    NurbsContext ctx;
    ctx.knotLog = {0.3};
    EXPECT_EQ(Match_FarFromInsertedKnots(ctx, 0, SurfParam{0.305, 0}), 0);
    EXPECT_EQ(Match_FarFromInsertedKnots(ctx, 0, SurfParam{0.32, 0}), 1);
    EXPECT_EQ(Match_FarFromInsertedKnots(ctx, 2, SurfParam{0.305, 0.9}), 1);
    // Opposite normals agree (|cos| is compared).
    Pair p = creasedPair(0);
    double c = 0;
    Match_NormalCosine(2, p.r, SurfParam{1, 0.5}, p.s, SurfParam{0, 0.5}, c);
    EXPECT_GT(std::fabs(c), kCos1);
}

// Along an unclamped side the check points reach beyond the domain (the Greville
// abscissae of 0..5 run from 1 to 4, the domain is [2, 3]); the knot the check asks
// for still lies inside the domain, where it can be inserted.
TEST(NurbsMatchChecks, KnotPositionInsideAnUnclampedDomain) {
    Pair p = creasedPair(10);
    // The domain [2, 3] spans y in [0, 1]; the crease is sharpest at the low end, so
    // the worst check point lies below the domain.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            Pt3D& q = p.s.points[i][j];
            q.y = j - 1.0;
            q.z += q.x * 0.2 * (3 - j);
        }
    p.s.vKnots = {0, 1, 2, 3, 4, 5};
    Knots_Multiplicities(p.s.vKnots, NURBS_KNOT_TOL, p.s.vMult);
    GrevilleSet set;
    ASSERT_EQ(GrevilleSet_FromSurface(2, p.s, set), 0);
    ASSERT_EQ(GrevilleSet_Compute(set), 0);
    for (int direction = 0; direction < 2; ++direction) {
        NurbsContext ctx;
        int notConverged = 0;
        SurfParam knot{-1, -1};
        ASSERT_EQ(Match_CheckG1(ctx, 0.005, kCos1, 2, set, p.s, p.r, p.cr, direction, notConverged, knot), 0);
        ASSERT_EQ(notConverged, 1) << direction;
        EXPECT_GE(knot.v, 2.0) << direction;
        EXPECT_LE(knot.v, 3.0) << direction;
        NurbsSurface o = p.s;
        EXPECT_EQ(NurbsSurface_InsertKnot(1, o, knot.v), 0) << direction;
    }
}

struct ModeCase {
    const char* name;
    int mode;
    short limit;
};

TEST(NurbsMatchDriver, CreasedBicubicsTable) {
    const ModeCase cases[] = {{"G1", 0, 20}, {"G2", 1, 20}};
    for (const auto& mc : cases) {
        Pair p = creasedPair(10);
        const NurbsSurface sBefore = p.s, rBefore = p.r;
        const double startCos = worstCosine(p.s, p.r);
        NurbsContext ctx;
        ctx.g1Limit = ctx.g2Limit = mc.limit;
        ctx.knotLogActive = true;
        NurbsSurface o;
        const int code = Match_Surfaces(ctx, mc.mode, 0.005, kCos1, 0.01, p.s, p.cs, p.r, p.cr, o);
        EXPECT_EQ(p.s.points, sBefore.points) << mc.name;
        EXPECT_EQ(p.r.points, rBefore.points) << mc.name;
        EXPECT_EQ(p.s.uKnots, sBefore.uKnots) << mc.name;
        ASSERT_TRUE(code == 0 || code == 6) << mc.name << " code " << code;
        const double endCos = worstCosine(o, p.r);
        if (code == 0 && mc.mode == 0) {
            EXPECT_GE(endCos, kCos1 - 1e-9) << mc.name;
        } else {
            EXPECT_GT(endCos, startCos) << mc.name;
        }
        // The shared edge stays where it was.
        for (int k = 0; k <= 10; ++k)
            EXPECT_LT(distance(surfacePoint(o, 0, k / 10.0), surfacePoint(sBefore, 0, k / 10.0)), 1e-9);
        if (mc.mode == 1) {
            EXPECT_EQ(code, 0);
            for (int k = 1; k < 10; ++k) {
                double diff = 1;
                Match_CurvatureDifference(kCos1, 2, p.r, SurfParam{1, k / 10.0}, o, SurfParam{0, k / 10.0},
                                          diff);
                EXPECT_LE(diff, 0.01) << k;
            }
        }
    }
}

TEST(NurbsMatchDriver, ModesLimitsAndRationalReference) {
    {
        Pair p = creasedPair(10);
        const NurbsSurface before = p.s;
        NurbsContext ctx;
        ctx.g1Limit = ctx.g2Limit = 5;
        NurbsSurface o;
        EXPECT_EQ(Match_Surfaces(ctx, 2, 0.005, kCos1, 0.01, p.s, p.cs, p.r, p.cr, o), 4);
        EXPECT_EQ(p.s.points, before.points);
        EXPECT_EQ(o.uCount, 0);
    }
    {
        // Limit 1: one step and one check per phase, no knot.
        Pair p = creasedPair(25);
        NurbsContext ctx;
        ctx.g1Limit = ctx.g2Limit = 1;
        ctx.knotLogActive = true;
        std::vector<std::string> texts;
        ctx.progress = [&](const char* t) { texts.emplace_back(t); };
        NurbsSurface o;
        const int code = Match_Surfaces(ctx, 1, 0.005, kCos1, 0.01, p.s, p.cs, p.r, p.cr, o);
        EXPECT_TRUE(code == 0 || code == 6) << code;
        EXPECT_TRUE(ctx.knotLog.empty());
        EXPECT_EQ(o.uCount, 4);
        EXPECT_EQ(o.vCount, 4);
        ASSERT_GE(texts.size(), 1u);
        EXPECT_EQ(texts[0], "g1 counter (1 / 1)\n");
        EXPECT_LE(texts.size(), 2u);
    }
    {
        // Already tangent: mode 0 ends at once without a counter.
        Pair p = creasedPair(0);
        NurbsContext ctx;
        ctx.g1Limit = ctx.g2Limit = 5;
        int calls = 0;
        ctx.progress = [&](const char*) { ++calls; };
        NurbsSurface o;
        EXPECT_EQ(Match_Surfaces(ctx, 0, 0.005, kCos1, 0.01, p.s, p.cs, p.r, p.cr, o), 0);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(o.points, p.s.points);
    }
    {
        // A rational reference and a non-rational surface: in place and rational.
        Pair p = creasedPair(10, true);
        const NurbsSurface rBefore = p.r;
        NurbsContext ctx;
        ctx.g1Limit = ctx.g2Limit = 20;
        NurbsSurface o;
        const int code = Match_Surfaces(ctx, 0, 0.005, kCos1, 0.01, p.s, p.cs, p.r, p.cr, o);
        ASSERT_TRUE(code == 0 || code == 6) << code;
        EXPECT_EQ(o.rational, 1);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(p.r.points[i][j].x, rBefore.points[i][j].x, 1e-12);
        for (int k = 0; k <= 10; ++k)
            EXPECT_LT(distance(surfacePoint(o, 0, k / 10.0), surfacePoint(p.s, 0, k / 10.0)), 1e-9);
    }
    {
        // Missing boundary curve: the run fails instead of reading an empty record.
        Pair p = creasedPair(10);
        NurbsContext ctx;
        ctx.g1Limit = 5;
        NurbsCurve none;
        NurbsSurface o;
        EXPECT_EQ(Match_Surfaces(ctx, 0, 0.005, kCos1, 0.01, p.s, none, p.r, p.cr, o), 1);
    }
}

}  // namespace
