/*
 * Evaluates B-spline curves and surfaces on knot vectors without the outermost knot at either end:
 * n control points go with n + p - 1 knots, and the domain runs from knots[p - 1] to knots[m - p].
 * Points and derivatives share one path: find the knot span, load its p + 1 weighted control
 * points, then run a triangular scheme in place that leaves the answer in the last slot. Surfaces
 * do this in v for the rows around the u span, then once in u across the results. The recursive
 * basis functions take a separate route and fill the collocation matrix.
 */
#include "modeling/math/nurbs/bspl_eval.h"

#include <cmath>

// Cox-de Boor recursion. Function i of degree k lives on knots[i - 1] .. knots[i + k]; a test or
// term that needs an index outside 0 .. m - 1 is left out. With knots 0 0 1 1, last = 2 and t =
// 0.5, function 1 of degree 2 gets 0.5 * 0.5 from both branches, 0.5 in total.
double Bspl_Basis(int i, int k, int m, const double* knots, double t, int last) {
    if (i >= 1 && t < knots[i - 1])
        return 0.0;
    if (i + k < m && t > knots[i + k])
        return 0.0;
    if (k == 0) {
        if (i < 1 || i >= m)
            return 0.0;
        // Degree-0 pieces are half open so that an inner knot belongs to a single piece. The last
        // one also takes its right end; otherwise the whole basis would be 0 at the domain end.
        if (i == last)
            return (knots[i - 1] <= t && t <= knots[i] + 0.000005) ? 1.0 : 0.0;
        return (knots[i - 1] <= t && t < knots[i]) ? 1.0 : 0.0;
    }
    double sum = 0.0;
    if (i >= 1 && i + k - 1 < m) {
        const double d = knots[i + k - 1] - knots[i - 1];
        // Repeated knots make this width 0; the term then counts as 0 and the division is skipped.
        if (d >= 1e-8)
            sum += (t - knots[i - 1]) / d * Bspl_Basis(i, k - 1, m, knots, t, last);
    }
    if (i + k < m && i >= 0) {
        const double d = knots[i + k] - knots[i];
        if (d >= 1e-8)
            sum += (knots[i + k] - t) / d * Bspl_Basis(i + 1, k - 1, m, knots, t, last);
    }
    return sum;
}

// Row j times the column of control points gives the curve point at params[j], so solving this
// system yields the points of an interpolating curve. params must hold count values.
void Bspl_CollocationMatrix(int count, const double* params, const double* knots, int m, int p,
                            std::vector<double>& matrix) {
    matrix.assign(static_cast<size_t>(count) * count, 0.0);
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < count; ++i)
            matrix[static_cast<size_t>(j) * count + i] = Bspl_Basis(i, p, m, knots, params[j], m - p);
}

namespace {

// Negative widths are raised to the bound too, so the divisor stays positive.
double floorEps(double d) {
    return d < NURBS_EPSILON ? NURBS_EPSILON : d;
}

// A tiny weight of either sign becomes +NURBS_EPSILON, while a larger negative weight keeps its
// sign.
double divisorWeight(double w) {
    return std::fabs(w) < NURBS_EPSILON ? NURBS_EPSILON : w;
}

// de Boor on homogeneous points Q[0..p] standing for control points span - p + 1 .. span + 1.
void deBoor(HPoint* q, int span, int p, const double* knots, double t) {
    const int first = span - p + 1;
    for (int j = 1; j <= p; ++j) {
        // l must run downwards: the step for l reads its left neighbour, which still has to hold
        // the value of level j - 1.
        for (int l = span + 1; l >= first + j; --l) {
            const double d = floorEps(knots[p + l - j] - knots[l - 1]);
            // g is the share of the left neighbour. For p = 1, knots 0 1, span 0 and t = 0.25, g
            // is 0.75 and q[1] becomes 0.75 * q[0] + 0.25 * q[1].
            const double g = (knots[p + l - j] - t) / d;
            HPoint& a = q[l - first];
            const HPoint& b = q[l - 1 - first];
            a.x = g * b.x + (1.0 - g) * a.x;
            a.y = g * b.y + (1.0 - g) * a.y;
            a.z = g * b.z + (1.0 - g) * a.z;
            a.w = g * b.w + (1.0 - g) * a.w;
        }
    }
}

// Scratch for p + 1 homogeneous points lives on the stack up to this size (zeroing
// a larger array costs more than the evaluation itself at low degrees).
constexpr int kStackPoints = 8;

}  // namespace

int NurbsCurve_PointAt(int rational, int p, int n, const Pt3D* points, const double* weights,
                       const double* knots, const int* mult, double t, Pt3D& point, double& weight) {
    int out = 0;
    const int s = Knots_FindSpan(t, knots, mult, p, n, out);
    HPoint stack[kStackPoints];
    std::vector<HPoint> heap;
    HPoint* q = stack;
    if (p + 1 > kStackPoints) {
        heap.resize(static_cast<size_t>(p) + 1);
        q = heap.data();
    }
    const int first = s - p + 1;
    for (int l = 0; l <= p; ++l) {
        const Pt3D& c = points[first + l];
        const double w = rational ? weights[first + l] : 1.0;
        // Blending is linear only in homogeneous form, so the weights are multiplied in here and
        // divided out after the scheme has run. Non-rational input never reads the weights array.
        q[l] = rational ? HPoint{c.x * w, c.y * w, c.z * w, w} : HPoint{c.x, c.y, c.z, 1.0};
    }
    deBoor(q, s, p, knots, t);
    const HPoint& r = q[p];
    if (rational) {
        const double w = divisorWeight(r.w);
        point = Pt3D(r.x / w, r.y / w, r.z / w);
        // The weight goes out as computed, not floored, so that a caller can multiply it back into
        // the point, as the surface evaluation does.
        weight = r.w;
    } else {
        point = Pt3D(r.x, r.y, r.z);
        weight = 1.0;
    }
    return 0;
}

int NurbsSurface_PointAt(const NurbsSurface& s, double u, double v, Pt3D& point, double& weight) {
    // Only the rows that carry the u span contribute; evaluating them alone gives the
    // same point as running every row.
    int out = 0;
    const int su = Knots_FindSpan(u, s.uKnots.data(), s.uMult.data(), s.uDegree, s.uCount, out);
    const int first = su - s.uDegree + 1;
    const int rows = s.uDegree + 1;
    std::vector<Pt3D> q(static_cast<size_t>(s.uCount));
    std::vector<double> w(static_cast<size_t>(s.uCount), 1.0);
    // Results sit at their absolute row index because the final call looks up the same u span and
    // reads just these slots; the other rows keep their defaults. s.weights needs an entry for
    // each of these rows even when the surface is not rational.
    for (int i = first; i < first + rows; ++i)
        NurbsCurve_PointAt(s.rational, s.vDegree, s.vCount, s.points[i].data(), s.weights[i].data(),
                           s.vKnots.data(), s.vMult.data(), v, q[i], w[i]);
    return NurbsCurve_PointAt(s.rational, s.uDegree, s.uCount, q.data(), w.data(), s.uKnots.data(),
                              s.uMult.data(), u, point, weight);
}

namespace {

// The derivative scheme on q[0..p], the homogeneous control points span - p + 1 .. span + 1.
void derivativeInPlace(int a, int span, int p, HPoint* q, const double* knots, double t) {
    const int first = span - p + 1;
    for (int j = 1; j <= p; ++j) {
        for (int i = span + 1; i >= first + j; --i) {
            const double d = floorEps(knots[i + p - j] - knots[i - 1]);
            HPoint& x = q[i - first];
            const HPoint& y = q[i - 1 - first];
            if (j <= p - a) {
                const double al = (knots[i + p - j] - t) / d;
                x.x = al * y.x + (1.0 - al) * x.x;
                x.y = al * y.y + (1.0 - al) * x.y;
                x.z = al * y.z + (1.0 - al) * x.z;
                x.w = al * y.w + (1.0 - al) * x.w;
            } else {
                const double f = static_cast<double>(j) / d;
                x.x = f * (x.x - y.x);
                x.y = f * (x.y - y.y);
                x.z = f * (x.z - y.z);
                x.w = f * (x.w - y.w);
            }
        }
    }
}

// The derivative of order a at t from the p + 1 homogeneous points that
// load(l) gives for the span's points first + l: worked in place on a copy
// (on the stack for the usual degrees).
template <class Load>
int derivativeOfLoaded(int a, int span, int p, const double* knots, double t, HPoint& result, Load load) {
    // A polynomial piece of degree p has no derivative beyond order p, so the result is zero in
    // all coordinates, the weight included.
    if (a > p) {
        result = HPoint{};
        return 0;
    }
    HPoint stack[kStackPoints];
    std::vector<HPoint> heap;
    HPoint* q = stack;
    if (p + 1 > kStackPoints) {
        heap.resize(static_cast<size_t>(p) + 1);
        q = heap.data();
    }
    const int first = span - p + 1;
    for (int l = 0; l <= p; ++l)
        q[l] = load(first + l);
    derivativeInPlace(a, span, p, q, knots, t);
    result = q[p];
    return 0;
}

}  // namespace

int Bspl_HomogeneousDerivative(int a, int span, int p, const HPoint* hpoints, const double* knots, double t,
                               HPoint& result) {
    return derivativeOfLoaded(a, span, p, knots, t, result, [hpoints](int i) { return hpoints[i]; });
}

// Differentiates the weighted numerator and the weight function side by side. The result is not
// the Cartesian derivative of a rational curve; that still needs the quotient rule.
int Bspl_HomogeneousDerivative(int a, int span, int p, const Pt3D* points, const double* weights,
                               const double* knots, double t, HPoint& result) {
    return derivativeOfLoaded(a, span, p, knots, t, result, [points, weights](int i) {
        const Pt3D& c = points[i];
        const double w = weights[i];
        return HPoint{c.x * w, c.y * w, c.z * w, w};
    });
}

namespace {

// Takes the derivative of order c in v along each row of the u span, then the derivative of order
// b in u across those row results, which are already homogeneous and must not be weighted again.
int surfaceDerivative(int side, const NurbsSurface& s, SurfParam uv, int b, int c, HPoint& result,
                      bool allowFallback) {
    int out = 0;
    const int su = Knots_FindSpan(uv.u, s.uKnots.data(), s.uMult.data(), s.uDegree, s.uCount, out);
    const int sv = Knots_FindSpan(uv.v, s.vKnots.data(), s.vMult.data(), s.vDegree, s.vCount, out);
    std::vector<HPoint> r(static_cast<size_t>(s.uCount));
    const int first = su - s.uDegree + 1;
    std::vector<double> ones;
    for (int i = first; i <= su + 1; ++i) {
        const double* w = s.weights[i].data();
        if (!s.rational) {
            if (ones.empty())
                ones.assign(static_cast<size_t>(s.vCount), 1.0);
            w = ones.data();
        }
        Bspl_HomogeneousDerivative(c, sv, s.vDegree, s.points[i].data(), w, s.vKnots.data(), uv.v, r[i]);
    }
    Bspl_HomogeneousDerivative(b, su, s.uDegree, r.data(), s.uKnots.data(), uv.u, result);
    // Only pure derivatives get the second try, and the weight component plays no part in the
    // test.
    if (allowFallback && (b == 0 || c == 0) && std::fabs(result.x) < 0.000001 &&
        std::fabs(result.y) < 0.000001 && std::fabs(result.z) < 0.000001) {
        const double width = (side == 0 || side == 1) ? std::fabs(s.uKnots[su] - s.uKnots[su + 1])
                                                      : std::fabs(s.vKnots[sv] - s.vKnots[sv + 1]);
        SurfParam moved;
        // The second evaluation runs with the fallback off, so it cannot recurse further. When the
        // parameter is not at an end, the near-zero result stays, and 4 is returned all the same.
        if (SurfParam_NudgeFromEnds(side, width, uv, moved))
            surfaceDerivative(side, s, moved, b, c, result, false);
        return 4;
    }
    return 0;
}

}  // namespace

int NurbsSurface_Derivative(int side, const NurbsSurface& surface, SurfParam uv, int b, int c,
                            HPoint& result) {
    return surfaceDerivative(side, surface, uv, b, c, result, true);
}

// The comparisons are exact and assume a domain of 0 to 1. With width 0.5, 0 moves to 0.125 and 1
// to 0.875, both still inside the end span.
int SurfParam_NudgeFromEnds(int side, double width, SurfParam uv, SurfParam& nudged) {
    nudged = uv;
    double& t = (side == 0 || side == 1) ? nudged.u : nudged.v;
    if (t == 0.0) {
        t = width * 0.25;
        return 1;
    }
    if (t == 1.0) {
        t = 1.0 - width * 0.25;
        return 1;
    }
    return 0;
}

Pt3D Vec3_Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Vec3_Distance(const Pt3D& a, const Pt3D& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Vec3_Length(const Pt3D& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// A zero vector stays zero and one shorter than NURBS_EPSILON stays shorter than 1, so callers
// cannot count on unit length.
void Vec3_NormalizeFloored(Pt3D& a) {
    double l = Vec3_Length(a);
    if (l < NURBS_EPSILON)
        l = NURBS_EPSILON;
    a.x /= l;
    a.y /= l;
    a.z /= l;
}
