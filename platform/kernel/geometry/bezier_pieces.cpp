// The Bezier pieces of a B-spline (see bezier_pieces.h).
#include "platform/kernel/geometry/bezier_pieces.h"

#include <algorithm>

namespace tvk::geom {

bool bezierPieces(int p, const std::vector<double>& knots, const std::vector<Homogeneous>& poles,
                  BezierPieces* out) {
    const int n = static_cast<int>(poles.size());
    if (p < 1 || p > kBezierMaxDegree || n < p + 1 || knots.size() != static_cast<std::size_t>(n + p + 1))
        return false;
    const double* u = knots.data();
    const int m = n + p;  // the last knot's index
    Homogeneous q[kBezierMaxDegree + 1], next[kBezierMaxDegree + 1];
    double alphas[kBezierMaxDegree];
    std::copy(poles.begin(), poles.begin() + p + 1, q);
    out->p = p;
    out->controls.clear();
    out->controls.reserve(static_cast<std::size_t>((n - p) * (p + 1)));
    out->breaks.reserve(static_cast<std::size_t>(n - p + 1));
    out->breaks.assign(1, u[p]);
    int a = p, b = p + 1;
    while (b < m) {
        const int i = b;
        while (b < m && u[b + 1] == u[b])
            ++b;
        const int mult = b - i + 1;
        if (mult > p && b < m)
            return false;
        if (mult < p) {
            const double numer = u[b] - u[a];
            for (int j = p; j > mult; --j)
                alphas[j - mult - 1] = numer / (u[a + j] - u[a]);
            const int r = p - mult;
            for (int j = 1; j <= r; ++j) {
                const int s = mult + j;
                for (int k = p; k >= s; --k)
                    q[k] = mix(q[k - 1], q[k], alphas[k - s]);
                next[r - j] = q[p];
            }
        }
        out->controls.insert(out->controls.end(), q, q + p + 1);
        out->breaks.push_back(u[b]);
        if (b < m) {
            for (int k = std::max(p - mult, 0); k <= p; ++k)
                next[k] = poles[static_cast<std::size_t>(b - p + k)];
            std::copy(next, next + p + 1, q);
            a = b;
            ++b;
        }
    }
    return true;
}

}  // namespace tvk::geom
