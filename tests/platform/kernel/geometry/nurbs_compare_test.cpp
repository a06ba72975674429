// Shape invariance of insertion and elevation, and our evaluation, against
// OpenCASCADE evaluating the same data.
#include "modeling/math/nurbs/degree_elevate.h"
#include "modeling/math/nurbs/knot_insert.h"
#include "tests/math/nurbs/nurbs_fixtures.h"

#include <gtest/gtest.h>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

using namespace nurbs_test;

namespace {

// Distinct knots and multiplicities of the full vector of a reduced one.
void kernelKnots(const std::vector<double>& reduced, Handle(TColStd_HArray1OfReal) & knots,
                 Handle(TColStd_HArray1OfInteger) & mults) {
    // The input leaves out one knot at each end, so the first and last values are repeated here.
    // With degree 2 and 3 poles, {0,0,1,1} becomes {0,0,0,1,1,1}, which is split into knots {0,1}
    // with multiplicities {3,3}. Their sum, 6, is poles + degree + 1, the total the kernel demands
    // of a non-periodic spline. The input must not be empty.
    std::vector<double> full;
    full.push_back(reduced.front());
    full.insert(full.end(), reduced.begin(), reduced.end());
    full.push_back(reduced.back());
    std::vector<double> k;
    std::vector<int> m;
    for (double v : full) {
        // Only the last distinct knot is looked at, so the input has to be in non-decreasing
        // order. Values within 1e-12 of it count as repeats, since the kernel wants strictly
        // increasing knots.
        if (!k.empty() && std::fabs(v - k.back()) < 1e-12)
            ++m.back();
        else {
            k.push_back(v);
            m.push_back(1);
        }
    }
    // Both handles are replaced with new arrays, so callers can pass them in null. Kernel arrays
    // are indexed from 1, hence the + 1 on every index.
    knots = new TColStd_HArray1OfReal(1, static_cast<int>(k.size()));
    mults = new TColStd_HArray1OfInteger(1, static_cast<int>(k.size()));
    for (size_t i = 0; i < k.size(); ++i) {
        knots->SetValue(static_cast<int>(i) + 1, k[i]);
        mults->SetValue(static_cast<int>(i) + 1, m[i]);
    }
}

// Rows of the pole array run along u and columns along v, matching points[i][j]. Points are handed
// over undivided, as Cartesian poles with their weights kept apart.
Handle(Geom_BSplineSurface) toKernel(const NurbsSurface& s) {
    TColgp_Array2OfPnt poles(1, s.uCount, 1, s.vCount);
    TColStd_Array2OfReal weights(1, s.uCount, 1, s.vCount);
    for (int i = 0; i < s.uCount; ++i)
        for (int j = 0; j < s.vCount; ++j) {
            const Pt3D& p = s.points[i][j];
            poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
            // The 1.0 keeps s.weights from being indexed on a non-rational surface; the
            // constructor chosen below then ignores this array.
            weights.SetValue(i + 1, j + 1, s.rational ? s.weights[i][j] : 1.0);
        }
    Handle(TColStd_HArray1OfReal) uk, vk;
    Handle(TColStd_HArray1OfInteger) um, vm;
    kernelKnots(s.uKnots, uk, um);
    kernelKnots(s.vKnots, vk, vm);
    if (s.rational)
        return new Geom_BSplineSurface(poles, weights, uk->Array1(), vk->Array1(), um->Array1(), vm->Array1(),
                                       s.uDegree, s.vDegree);
    return new Geom_BSplineSurface(poles, uk->Array1(), vk->Array1(), um->Array1(), vm->Array1(), s.uDegree,
                                   s.vDegree);
}

Handle(Geom_BSplineCurve) toKernel(const NurbsCurve& c) {
    TColgp_Array1OfPnt poles(1, c.count);
    TColStd_Array1OfReal weights(1, c.count);
    for (int i = 0; i < c.count; ++i) {
        poles.SetValue(i + 1, gp_Pnt(c.points[i].x, c.points[i].y, c.points[i].z));
        weights.SetValue(i + 1, c.rational ? c.weights[i] : 1.0);
    }
    Handle(TColStd_HArray1OfReal) k;
    Handle(TColStd_HArray1OfInteger) m;
    kernelKnots(c.knots, k, m);
    if (c.rational)
        return new Geom_BSplineCurve(poles, weights, k->Array1(), m->Array1(), c.degree);
    return new Geom_BSplineCurve(poles, k->Array1(), m->Array1(), c.degree);
}

// Straight-line distance, so the tolerances in the tests are absolute lengths. A NaN coordinate
// gives a NaN gap, which fails EXPECT_LT.
double gap(const Pt3D& a, const gp_Pnt& b) {
    return std::sqrt((a.x - b.X()) * (a.x - b.X()) + (a.y - b.Y()) * (a.y - b.Y()) +
                     (a.z - b.Z()) * (a.z - b.Z()));
}

// Draws come from the caller's generator, so adding or moving a call changes the data of
// everything generated after it.
NurbsCurve randomCurve(std::mt19937& rng, int p, int n, bool rational) {
    std::uniform_real_distribution<double> c(-2, 2), w(0.5, 2.0);
    std::vector<Pt3D> pts;
    std::vector<double> ws;
    for (int i = 0; i < n; ++i) {
        // The jitter in x is at most 0.4 either way, so successive poles keep increasing in x.
        pts.emplace_back(i + c(rng) * 0.2, c(rng), c(rng));
        if (rational)
            ws.push_back(w(rng));
    }
    // For a non-rational curve ws is still empty here, and nothing else passed to makeCurve tells
    // the two kinds apart.
    return makeCurve(p, pts, randomClampedKnots(rng, p, n), ws);
}

TEST(NurbsKernel, EvaluationMatchesTheKernel) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 6; ++trial) {
        // Odd trials are rational. As 2 + trial % 3 runs 2, 3, 4, 2, 3, 4, each of those values
        // meets both kinds.
        const bool rational = trial % 2 == 1;
        const NurbsSurface s = randomSurface(rng, 2 + trial % 3, 3, 6 + trial, 5, rational);
        const Handle(Geom_BSplineSurface) k = toKernel(s);
        for (int a = 0; a <= 14; ++a)
            for (int b = 0; b <= 14; ++b) {
                // Dividing by 14.0 avoids integer division and reaches exactly 0 and 1, so both
                // ends of the range are sampled.
                const double u = a / 14.0, v = b / 14.0;
                EXPECT_LT(gap(surfacePoint(s, u, v), k->Value(u, v)), 1e-12) << trial;
            }
        const NurbsCurve c = randomCurve(rng, 1 + trial % 4, 7, rational);
        const Handle(Geom_BSplineCurve) kc = toKernel(c);
        for (int a = 0; a <= 50; ++a)
            EXPECT_LT(gap(curvePoint(c, a / 50.0), kc->Value(a / 50.0)), 1e-12) << trial;
    }
}

TEST(NurbsKernel, InsertionAndElevationKeepTheShape) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> t(0.05, 0.95);
    for (int trial = 0; trial < 8; ++trial) {
        // Even trials are rational and change direction 0; odd ones are non-rational and change
        // direction 1.
        const bool rational = trial % 2 == 0;
        const NurbsSurface s = randomSurface(rng, 3, 2 + trial % 2, 5 + trial % 3, 6, rational);
        const Handle(Geom_BSplineSurface) k = toKernel(s);
        // Insertion works in place, so it gets a copy; s must stay as it was for the elevation
        // below.
        NurbsSurface ins = s;
        ASSERT_EQ(NurbsSurface_InsertKnot(trial % 2, ins, t(rng)), 0);
        NurbsSurface up;
        ASSERT_EQ(NurbsSurface_ElevateDegree(trial % 2, s, up), 0);
        NurbsCurve c = randomCurve(rng, 2 + trial % 3, 8, rational);
        const Handle(Geom_BSplineCurve) kc = toKernel(c);
        NurbsCurve cIns = c;
        ASSERT_EQ(NurbsCurve_InsertKnot(cIns, t(rng)), 0);
        NurbsCurve cUp;
        ASSERT_EQ(NurbsCurve_ElevateDegree(c, cUp), 0);
        // 200 sample points of each.
        for (int a = 0; a < 200; ++a) {
            // The single index walks a 20 by 10 grid: a = 47 gives u = 7/19 and v = 2/9, and a =
            // 199 gives the corner (1, 1). The integer division in a / 20 is intended to pick the
            // row.
            const double u = (a % 20) / 19.0, v = (a / 20) / 9.0;
            // The reference k was built before either operation, so both results are measured
            // against the unmodified shape.
            EXPECT_LT(gap(surfacePoint(ins, u, v), k->Value(u, v)), 1e-9) << trial;
            EXPECT_LT(gap(surfacePoint(up, u, v), k->Value(u, v)), 1e-9) << trial;
            EXPECT_LT(gap(curvePoint(cIns, a / 199.0), kc->Value(a / 199.0)), 1e-9) << trial;
            EXPECT_LT(gap(curvePoint(cUp, a / 199.0), kc->Value(a / 199.0)), 1e-9) << trial;
        }
    }
}

// Stricter than sampling points: for a given degree and knot vector the poles of a spline are
// unique, so they can be compared index by index.
TEST(NurbsKernel, ElevationGivesTheKernelsPolesOneForOne) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 4; ++trial) {
        const bool rational = trial >= 2;
        const NurbsSurface s = randomSurface(rng, 3, 3, 6, 5, rational);
        Handle(Geom_BSplineSurface) k = toKernel(s);
        NurbsSurface a, b;
        ASSERT_EQ(NurbsSurface_ElevateDegree(0, s, a), 0);
        // Takes the first result as input, so b is raised from 3 to 4 in both directions, as the
        // kernel surface is next.
        ASSERT_EQ(NurbsSurface_ElevateDegree(1, a, b), 0);
        // Changes k in place; from here on it no longer holds the degree 3 data.
        k->IncreaseDegree(4, 4);
        // Counts are asserted first because the loops use b's sizes to index the kernel's poles.
        // Elevation by one adds a pole per knot span: 6 poles of degree 3 with two distinct
        // interior knots have 3 spans and become 9.
        ASSERT_EQ(k->NbUPoles(), b.uCount);
        ASSERT_EQ(k->NbVPoles(), b.vCount);
        for (int i = 0; i < b.uCount; ++i)
            for (int j = 0; j < b.vCount; ++j) {
                EXPECT_LT(gap(b.points[i][j], k->Pole(i + 1, j + 1)), 1e-9) << trial;
                if (rational) {
                    // Scaling all weights by one factor leaves the shape alone, so this also
                    // requires both sides to use the same scale.
                    EXPECT_NEAR(b.weights[i][j], k->Weight(i + 1, j + 1), 1e-9) << trial;
                }
            }
        NurbsCurve c = randomCurve(rng, 3, 7, rational), e;
        Handle(Geom_BSplineCurve) kc = toKernel(c);
        ASSERT_EQ(NurbsCurve_ElevateDegree(c, e), 0);
        kc->IncreaseDegree(4);
        ASSERT_EQ(kc->NbPoles(), e.count);
        for (int i = 0; i < e.count; ++i)
            EXPECT_LT(gap(e.points[i], kc->Pole(i + 1)), 1e-9) << trial;
    }
}

}  // namespace
