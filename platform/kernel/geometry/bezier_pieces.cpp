// The Bezier pieces of a B-spline (see bezier_pieces.h).
#include "platform/kernel/geometry/bezier_pieces.h"

#include <algorithm>

namespace tvk::geom {

namespace {

// Raises the multiplicity of the domain start u[p] to p by knot insertion (Boehm,
// homogeneous), then drops the poles and knots before it: the curve on its
// domain is unchanged and its start is clamped (u[0..p] equal). False when the
// domain has no width.
bool clampStart(int p, std::vector<double>& u, std::vector<Homogeneous>& poles) {
    const double a = u[static_cast<std::size_t>(p)];
    for (;;) {
        const int n = static_cast<int>(poles.size());
        // The group of knots equal to a ends at index last; it covers index p.
        int last = p;
        while (last + 1 < static_cast<int>(u.size()) && u[static_cast<std::size_t>(last + 1)] == a)
            ++last;
        if (last >= n)
            return false;
        int first = p;
        while (first > 0 && u[static_cast<std::size_t>(first - 1)] == a)
            --first;
        const int mult = last - first + 1;
        if (mult >= p) {
            // With p equal knots the curve passes through pole last - p there.
            const int drop = last - p;
            poles.erase(poles.begin(), poles.begin() + drop);
            u.erase(u.begin(), u.begin() + drop);
            std::fill(u.begin(), u.begin() + p + 1, a);
            return true;
        }
        // Insert a once into span [u[last], u[last + 1]).
        std::vector<Homogeneous> q(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i <= last - p; ++i)
            q[static_cast<std::size_t>(i)] = poles[static_cast<std::size_t>(i)];
        for (int i = last - p + 1; i <= last - mult; ++i) {
            const double alpha = (a - u[static_cast<std::size_t>(i)]) /
                                 (u[static_cast<std::size_t>(i + p)] - u[static_cast<std::size_t>(i)]);
            q[static_cast<std::size_t>(i)] =
                mix(poles[static_cast<std::size_t>(i - 1)], poles[static_cast<std::size_t>(i)], alpha);
        }
        for (int i = last - mult + 1; i <= n; ++i)
            q[static_cast<std::size_t>(i)] = poles[static_cast<std::size_t>(i - 1)];
        poles.swap(q);
        u.insert(u.begin() + last + 1, a);
    }
}

// The curve reversed: knots mirrored (-u, in reverse) and poles in reverse.
void reverse(std::vector<double>& u, std::vector<Homogeneous>& poles) {
    std::reverse(u.begin(), u.end());
    for (double& v : u)
        v = -v;
    std::reverse(poles.begin(), poles.end());
}

// Exactly p + 1 equal knots at each end (more would leave an end pole without
// influence, which the decomposition would take as the curve's end).
bool clamped(int p, const std::vector<double>& u) {
    const std::size_t m = u.size() - 1, q = static_cast<std::size_t>(p);
    for (std::size_t i = 1; i <= q; ++i)
        if (u[i] != u[0] || u[m - i] != u[m])
            return false;
    return u[q + 1] != u[0] && u[m - q - 1] != u[m];
}

}  // namespace

bool bezierPieces(int p, const std::vector<double>& knots, const std::vector<Homogeneous>& poles,
                  BezierPieces* out) {
    const int n = static_cast<int>(poles.size());
    if (p < 1 || p > kBezierMaxDegree || n < p + 1 || knots.size() != static_cast<std::size_t>(n + p + 1))
        return false;
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return false;
    // The decomposition below reads the poles of every span from the first knot
    // to the last, past the last pole unless both ends are clamped: an unclamped
    // curve is cut on its domain [u[p], u[n]] from a clamped copy.
    if (!clamped(p, knots)) {
        std::vector<double> u = knots;
        std::vector<Homogeneous> q = poles;
        if (!clampStart(p, u, q))
            return false;
        reverse(u, q);
        if (!clampStart(p, u, q))
            return false;
        reverse(u, q);
        if (static_cast<int>(q.size()) < p + 1 || !clamped(p, u))
            return false;
        return bezierPieces(p, u, q, out);
    }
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
