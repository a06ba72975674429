// Builders of small NURBS work records for the B-spline layer's tests.
#pragma once

#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/math/nurbs/nurbs_records.h"

#include <cmath>
#include <random>
#include <vector>

namespace nurbs_test {

// Builds curve and surface records from bare points and knots, deriving counts, the rational flag
// and knot multiplicities so that the fields agree with each other. randomSurface feeds a jittered
// net and random clamped knots into makeSurface, and the point helpers hand a finished record to
// the evaluator. Knots are in the reduced form, n + p - 1 values for n points of degree p.
inline NurbsCurve makeCurve(int p, const std::vector<Pt3D>& points, const std::vector<double>& reducedKnots,
                            const std::vector<double>& weights = {}) {
    NurbsCurve c;
    c.degree = p;
    c.count = static_cast<int>(points.size());
    c.points = points;
    c.rational = weights.empty() ? 0 : 1;
    c.weights = weights.empty() ? std::vector<double>(points.size(), 1.0) : weights;
    c.knots = reducedKnots;
    c.knotCount = static_cast<int>(reducedKnots.size());
    // Must follow the knot assignment: curvePoint passes mult beside knots, so later knot edits
    // need this call again.
    Knots_Multiplicities(c.knots, NURBS_KNOT_TOL, c.mult);
    return c;
}

// grid[i][j]: row i (u), column j (v).
inline NurbsSurface makeSurface(int pu, int pv, const std::vector<std::vector<Pt3D>>& grid,
                                const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                const std::vector<std::vector<double>>& weights = {}) {
    NurbsSurface s;
    s.uDegree = pu;
    s.vDegree = pv;
    s.uCount = static_cast<int>(grid.size());
    // Row 0 sets the column count, so the grid needs at least one row and equal row lengths.
    s.vCount = static_cast<int>(grid[0].size());
    s.points = grid;
    s.rational = weights.empty() ? 0 : 1;
    s.weights = weights.empty()
                    ? std::vector<std::vector<double>>(grid.size(), std::vector<double>(grid[0].size(), 1.0))
                    : weights;
    s.uKnots = uKnots;
    s.vKnots = vKnots;
    s.uKnotCount = static_cast<int>(uKnots.size());
    s.vKnotCount = static_cast<int>(vKnots.size());
    Knots_Multiplicities(s.uKnots, NURBS_KNOT_TOL, s.uMult);
    Knots_Multiplicities(s.vKnots, NURBS_KNOT_TOL, s.vMult);
    return s;
}

// A clamped reduced knot vector on [0, 1] for n points of degree p, with random
// interior knots (kept at least 0.02 apart).
inline std::vector<double> randomClampedKnots(std::mt19937& rng, int p, int n) {
    std::vector<double> k;
    for (int i = 0; i < p; ++i)
        k.push_back(0.0);
    // n must be at least p + 1; equality leaves no interior knots. With p = 3 and n = 6 the vector
    // has 3 + 2 + 3 = 8 values.
    const int interior = n - p - 1;
    std::vector<double> in;
    // Each knot moves at most 0.3 of a step from its even position, so neighbours stay at least
    // 0.4 of a step apart and need no sort: two knots fall in 0.233 to 0.433 and 0.567 to 0.767.
    for (int i = 0; i < interior; ++i)
        in.push_back((i + 1.0) / (interior + 1.0) +
                     std::uniform_real_distribution<double>(-0.3, 0.3)(rng) / (interior + 1.0));
    for (double v : in)
        k.push_back(v);
    for (int i = 0; i < p; ++i)
        k.push_back(1.0);
    return k;
}

// A clamped bicubic-or-other patch over [0, 1]^2 with a gently curved net.
inline NurbsSurface randomSurface(std::mt19937& rng, int pu, int pv, int nu, int nv, bool rational) {
    std::uniform_real_distribution<double> jitter(-0.2, 0.2), w(0.5, 2.0);
    std::vector<std::vector<Pt3D>> grid(nu, std::vector<Pt3D>(nv));
    std::vector<std::vector<double>> weights;
    // Left empty for a polynomial patch, which makes makeSurface clear the rational flag and fill
    // in ones.
    if (rational)
        weights.assign(nu, std::vector<double>(nv, 1.0));
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            grid[i][j] =
                Pt3D(i + jitter(rng), j + jitter(rng), std::sin(i * 0.7) * std::cos(j * 0.5) + jitter(rng));
            if (rational)
                weights[i][j] = w(rng);
        }
    return makeSurface(pu, pv, grid, randomClampedKnots(rng, pu, nu), randomClampedKnots(rng, pv, nv),
                       weights);
}

// w takes the evaluator's weight and is dropped.
inline Pt3D surfacePoint(const NurbsSurface& s, double u, double v) {
    Pt3D p;
    double w = 1.0;
    NurbsSurface_PointAt(s, u, v, p, w);
    return p;
}

inline Pt3D curvePoint(const NurbsCurve& c, double t) {
    Pt3D p;
    double w = 1.0;
    NurbsCurve_PointAt(c.rational, c.degree, c.count, c.points.data(), c.weights.data(), c.knots.data(),
                       c.mult.data(), t, p, w);
    return p;
}

inline double distance(const Pt3D& a, const Pt3D& b) {
    return Vec3_Distance(a, b);
}

}  // namespace nurbs_test
