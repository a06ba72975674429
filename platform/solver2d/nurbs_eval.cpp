// Basis functions of (rational) B-splines: the triangular table of the
// Cox-de Boor recursion over one span, carried to the second derivative, and
// the quotient rule for the rational form.
#include "platform/solver2d/nurbs_eval.h"

#include <algorithm>

namespace solver2d::detail {

int find_span(int poles, int degree, const double* knots, double t, int side) {
    const int last = poles - 1;
    int s;
    if (side == 0) {
        // First knot above t, minus one: knots[s] <= t < knots[s + 1].
        s = int(std::upper_bound(knots + degree, knots + last + 1, t) - knots) - 1;
    } else {
        // First knot at or above t, minus one: knots[s] < t <= knots[s + 1].
        s = int(std::lower_bound(knots + degree, knots + last + 1, t) - knots) - 1;
    }
    s = std::clamp(s, degree, last);
    // Beyond the ends (or on a run of equal knots there) step to the nearest
    // span of positive length; the range has one, so both loops stop.
    while (s < last && knots[s] >= knots[s + 1])
        ++s;
    while (s > degree && knots[s] >= knots[s + 1])
        --s;
    return s;
}

void rational_basis(int poles, int degree, const double* knots, const double* weights, double t, int side,
                    span_basis& out) {
    const int p = degree;
    const int s = find_span(poles, degree, knots, t, side);
    // ndu[j][r]: basis values (upper triangle, j >= r) and knot differences
    // (lower triangle) of the recursion.
    double ndu[kMaxSplineOrder][kMaxSplineOrder];
    double left[kMaxSplineOrder], right[kMaxSplineOrder];
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - knots[s + 1 - j];
        right[j] = knots[s + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // Each difference spans the whole knot span, so it is positive.
            ndu[j][r] = right[r + 1] + left[j - r];
            const double temp = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    // Derivatives up to the second (zero beyond the degree).
    double ders[3][kMaxSplineOrder];
    const int nder = std::min(2, p);
    for (int r = 0; r <= p; ++r) {
        ders[0][r] = ndu[r][p];
        ders[1][r] = 0.0;
        ders[2][r] = 0.0;
    }
    double a[2][kMaxSplineOrder];
    for (int r = 0; r <= p; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = 1.0;
        for (int k = 1; k <= nder; ++k) {
            double d = 0.0;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
                d += a[s2][k] * ndu[r][pk];
            }
            ders[k][r] = d;
            std::swap(s1, s2);
        }
    }
    for (int r = 0; r <= p; ++r) {
        ders[1][r] *= p;
        ders[2][r] *= double(p) * (p - 1);
    }
    out.first = s - p;
    out.count = p + 1;
    if (weights == nullptr) {
        for (int r = 0; r <= p; ++r) {
            out.r[r] = ders[0][r];
            out.r1[r] = ders[1][r];
            out.r2[r] = ders[2][r];
        }
        return;
    }
    // R = N w / W; R' = (N' w - R W') / W; R'' = (N'' w - 2 R' W' - R W'') / W.
    double w0 = 0.0, w1 = 0.0, w2 = 0.0;
    for (int r = 0; r <= p; ++r) {
        const double w = weights[s - p + r];
        w0 += ders[0][r] * w;
        w1 += ders[1][r] * w;
        w2 += ders[2][r] * w;
    }
    for (int r = 0; r <= p; ++r) {
        const double w = weights[s - p + r];
        const double v = ders[0][r] * w / w0;
        const double v1 = (ders[1][r] * w - v * w1) / w0;
        out.r[r] = v;
        out.r1[r] = v1;
        out.r2[r] = (ders[2][r] * w - 2.0 * v1 * w1 - v * w2) / w0;
    }
}

}  // namespace solver2d::detail
