// The Bezier pieces of a B-spline: knot insertion to full multiplicity at
// every inner knot (after Piegl and Tiller's DecomposeCurve), in homogeneous
// coordinates so that rational curves keep their weights, and the halving of
// a piece at its middle (de Casteljau). Faceting flattens the pieces; the
// crossing check of fairing tests their control hulls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tvk::geom {

// The highest degree the decomposition takes.
inline constexpr int kBezierMaxDegree = 24;

// A homogeneous control point: the point times w, and w.
struct Homogeneous {
    double x, y, z, w;
};

inline Homogeneous mix(const Homogeneous& a, const Homogeneous& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// The pieces of a B-spline of degree p, each p + 1 homogeneous control points
// in a row, and the knot values where they meet (one more than the pieces).
struct BezierPieces {
    int p = 0;
    std::vector<Homogeneous> controls;
    std::vector<double> breaks;

    std::size_t count() const { return controls.size() / static_cast<std::size_t>(p + 1); }
    const Homogeneous* at(std::size_t k) const {
        return controls.data() + k * static_cast<std::size_t>(p + 1);
    }
};

// Cuts the B-spline of degree p (1 to kBezierMaxDegree) with the n homogeneous
// poles and its full knot vector (n + p + 1 values, not decreasing) into its
// pieces over its domain [knots[p], knots[n]]; an unclamped curve is clamped
// on a copy first. False, with out left partly filled, for a degree outside
// that range, too few poles or knots, knots that decrease, a domain without
// width, or an inner knot of more than p repeats (a break in the curve).
bool bezierPieces(int p, const std::vector<double>& knots, const std::vector<Homogeneous>& poles,
                  BezierPieces* out);

// The halves of the piece of degree p (up to kBezierMaxDegree) at its middle.
// Inline: flattening and the hull tests halve in their innermost recursion.
inline void halvePiece(const Homogeneous* q, int p, Homogeneous* left, Homogeneous* right) {
    Homogeneous work[kBezierMaxDegree + 1];
    std::copy(q, q + p + 1, work);
    for (int r = 0; r <= p; ++r) {
        left[r] = work[0];
        right[p - r] = work[p - r];
        for (int i = 0; i + r < p; ++i)
            work[i] = mix(work[i], work[i + 1], 0.5);
    }
}

}  // namespace tvk::geom
