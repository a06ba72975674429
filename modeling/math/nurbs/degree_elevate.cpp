/*
 * Raises the degree of a curve or surface by one without changing its shape. The knot step repeats
 * each distinct knot of the domain once more; the point step then computes each new control point
 * as an average of blossoms, the multi-argument form of de Boor's scheme, taken at the new knots.
 * The point step therefore needs the new knots, multiplicities, count and array sizes in place
 * before it runs. Surfaces are handled as a set of curves that share one knot vector. Results are
 * built in a local object and moved out at the end.
 */
#include "modeling/math/nurbs/degree_elevate.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

double divisorWeight(double w) {
    return std::fabs(w) < NURBS_EPSILON ? NURBS_EPSILON : w;
}

// Scratch for p + 1 homogeneous points lives on the stack up to this size.
constexpr int kStack = 8;

}  // namespace

// Counts the knots that Knots_Elevate will add, one for each distinct value in the domain knots[p
// - 1] .. knots[m - p]. A nonzero mult marks the first knot of a group. For degree 2 and knots 0 0
// 0.5 1 1 the matches are i = 1, 2 and 3, so the result is 3.
int Knots_ElevationInserts(const NurbsCurve& curve) {
    const int p = curve.degree;
    const int m = static_cast<int>(curve.knots.size());
    int a = 0;
    for (int i = 0; i < m; ++i) {
        const bool groupStart = curve.mult[i] != 0 && i >= p - 1 && i <= m - p;
        // The group holding the domain start may begin before p - 1, where the first test does not
        // look; it is counted here instead, at p - 1.
        const bool startInside = curve.mult[i] == 0 && i == p - 1;
        if (groupStart || startInside)
            ++a;
    }
    return a;
}

// Writes only the knots, their count and the multiplicities. Source and destination must be
// different objects, since the destination knots are cleared before the source is read. Degree 2
// knots 0 0 0.5 1 1 become 0 0 0 0.5 0.5 1 1 1.
void Knots_Elevate(const NurbsCurve& source, NurbsCurve& destination) {
    const int p = source.degree;
    const int m = static_cast<int>(source.knots.size());
    destination.knots.clear();
    destination.knots.reserve(static_cast<size_t>(m) * 2);
    for (int i = 0; i < m; ++i) {
        destination.knots.push_back(source.knots[i]);
        const bool groupStart = source.mult[i] != 0 && i >= p - 1 && i <= m - p;
        const bool startInside = source.mult[i] == 0 && i == p - 1;
        // This condition has to match the one in Knots_ElevationInserts, because
        // NurbsCurve_ElevateDegree sizes the point arrays from that count. Raising the
        // multiplicity along with the degree keeps the continuity at the knot as it was.
        if (groupStart || startInside)
            destination.knots.push_back(source.knots[i]);
    }
    destination.knotCount = static_cast<int>(destination.knots.size());
    Knots_Multiplicities(destination.knots, NURBS_KNOT_TOL, destination.mult);
}

// Runs de Boor's scheme with a separate argument per level, so args must hold p values. With p
// equal arguments t this is the curve point at t; with degree 2, knots 0 0 1 1, span 1 and
// arguments 0, 1 it is the middle control point. The span is the caller's choice and picks the
// polynomial piece. A failed allocation returns 1 and leaves point and weight untouched.
int NurbsCurve_Blossom(int homogeneous, const NurbsCurve& curve, const double* args, int span, Pt3D& point,
                       double& weight) {
    const int p = curve.degree;
    HPoint stack[kStack];
    std::vector<HPoint> heap;
    HPoint* q = stack;
    if (p + 1 > kStack) {
        try {
            heap.resize(static_cast<size_t>(p) + 1);
        } catch (const std::bad_alloc&) {
            return 1;
        }
        q = heap.data();
    }
    const int first = span - p + 1;
    for (int l = 0; l <= p; ++l) {
        const Pt3D& c = curve.points[first + l];
        const double w = curve.rational ? curve.weights[first + l] : 1.0;
        q[l] = curve.rational ? HPoint{c.x * w, c.y * w, c.z * w, w} : HPoint{c.x, c.y, c.z, 1.0};
    }
    const double* k = curve.knots.data();
    for (int r = 1; r <= p; ++r) {
        const double ur = args[r - 1];
        // Going down keeps the left neighbour at its previous level until it has been read.
        for (int l = span + 1; l >= first + r; --l) {
            const double right = k[l + p - r];
            const double left = k[l - 1];
            double d = right - left;
            if (d < NURBS_EPSILON)
                d = NURBS_EPSILON;
            // The arguments need not lie inside the span, so a may fall outside 0 .. 1 and the
            // step then extrapolates.
            const double a = (right - ur) / d;
            HPoint& x = q[l - first];
            const HPoint& y = q[l - 1 - first];
            x.x = a * y.x + (1.0 - a) * x.x;
            x.y = a * y.y + (1.0 - a) * x.y;
            x.z = a * y.z + (1.0 - a) * x.z;
            x.w = a * y.w + (1.0 - a) * x.w;
        }
    }
    const HPoint& r = q[p];
    if (curve.rational && !homogeneous) {
        const double w = divisorWeight(r.w);
        point = Pt3D(r.x / w, r.y / w, r.z / w);
    } else {
        point = Pt3D(r.x, r.y, r.z);
    }
    weight = curve.rational ? r.w : 1.0;
    return 0;
}

namespace {

// Applies the blossom levels from..to (1-based) with the arguments args[0..] to the
// homogeneous points q (control points span - p + 1 .. span + 1).
void blossomLevels(HPoint* q, const double* k, int p, int span, int from, int to, const double* args) {
    const int first = span - p + 1;
    for (int r = from; r <= to; ++r) {
        const double ur = args[r - from];
        for (int l = span + 1; l >= first + r; --l) {
            const double right = k[l + p - r];
            double d = right - k[l - 1];
            if (d < NURBS_EPSILON)
                d = NURBS_EPSILON;
            const double a = (right - ur) / d;
            HPoint& x = q[l - first];
            const HPoint& y = q[l - 1 - first];
            x.x = a * y.x + (1.0 - a) * x.x;
            x.y = a * y.y + (1.0 - a) * x.y;
            x.z = a * y.z + (1.0 - a) * x.z;
            x.w = a * y.w + (1.0 - a) * x.w;
        }
    }
}

}  // namespace

// New point g is the average of q blossoms of the source, each leaving out one of the q new knots
// k'[g .. g + p]. Raising a line with knots 0 1 to degree 2 gives knots 0 0 1 1; point 1 has
// arguments 0 and 1, so it averages the end points P1 and P0 into the midpoint. Source and
// destination must be separate, with the destination arrays already sized to its count.
int NurbsCurve_ElevatePoints(const NurbsCurve& source, NurbsCurve& destination) {
    const int p = source.degree;
    const int q = p + 1;
    const int m2 = static_cast<int>(destination.knots.size());
    const double* k2 = destination.knots.data();
    const int* mult2 = destination.mult.data();
    const double* k = source.knots.data();
    // prefix[r] holds the points after the first r arguments of a point's
    // blossoms; each blossom leaving out argument r starts from prefix[r], since
    // the blossom does not depend on the order of its arguments.
    std::vector<HPoint> prefix, work;
    std::vector<double> rest;
    try {
        // One row of q homogeneous points per prefix length.
        prefix.resize(static_cast<size_t>(q + 1) * q);
        work.resize(static_cast<size_t>(q));
        rest.resize(static_cast<size_t>(q));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    int last = -1;
    for (int i = q - 1; i <= m2 - q - 1; ++i) {
        // When the next knot does not start a group, the span from i to i + 1 is empty and has no
        // polynomial piece of its own.
        if (i + 1 >= m2 || mult2[i + 1] == 0)
            continue;
        int out = 0;
        const int span = Knots_FindSpan(k2[i], k, source.mult.data(), p, source.count, out);
        const int firstPoint = span - p + 1;
        for (int j = 0; j <= q; ++j) {
            // These are the q + 1 new control points that act on span i. Neighbouring spans share
            // some of them; last makes sure that a shared point is computed once, by the first
            // span that reaches it.
            const int g = i - p + j;
            if (g <= last || g < 0 || g >= destination.count)
                continue;
            const double* args = k2 + g;  // the q arguments k'[g .. g + p]
            HPoint* p0 = prefix.data();
            for (int l = 0; l <= p; ++l) {
                const Pt3D& c = source.points[firstPoint + l];
                const double w = source.rational ? source.weights[firstPoint + l] : 1.0;
                p0[l] = source.rational ? HPoint{c.x * w, c.y * w, c.z * w, w} : HPoint{c.x, c.y, c.z, 1.0};
            }
            for (int r = 1; r <= p; ++r) {
                HPoint* dst = prefix.data() + static_cast<size_t>(r) * q;
                // Row r starts as a copy of row r - 1, so just one further level has to be applied
                // to it.
                std::copy(dst - q, dst, dst);
                blossomLevels(dst, k, p, span, r, r, args + r - 1);
            }
            double sx = 0.0, sy = 0.0, sz = 0.0, sw = 0.0;
            for (int r = 0; r <= p; ++r) {
                // Leave out argument r: the first r arguments are in prefix[r],
                // the remaining p - r follow.
                const HPoint* base = prefix.data() + static_cast<size_t>(r) * q;
                const HPoint* h = base;
                // For r = p the row already holds p arguments and leaves out the last one, so it
                // is a finished blossom.
                if (r < p) {
                    std::copy(base, base + q, work.begin());
                    for (int a = r + 1; a <= p; ++a)
                        rest[a - r - 1] = args[a];
                    blossomLevels(work.data(), k, p, span, r + 1, p, rest.data());
                    h = work.data();
                }
                const HPoint& res = h[p];
                sx += res.x;
                sy += res.y;
                sz += res.z;
                sw += source.rational ? res.w : 1.0;
            }
            // The average is taken in homogeneous form and divided afterwards. End points P0 and
            // P1 with weights 1 and 3 give a middle weight of 2 and the point (P0 + 3 * P1) / 4.
            sx /= q;
            sy /= q;
            sz /= q;
            sw /= q;
            if (source.rational) {
                const double dw = divisorWeight(sw);
                destination.points[g] = Pt3D(sx / dw, sy / dw, sz / dw);
                destination.weights[g] = sw;
            } else {
                destination.points[g] = Pt3D(sx, sy, sz);
                destination.weights[g] = 1.0;
            }
            last = g;
        }
    }
    return 0;
}

// On failure the destination is passed to NurbsCurve_Free and 1 is returned, so its former
// contents do not survive a failed call.
int NurbsCurve_ElevateDegree(const NurbsCurve& source, NurbsCurve& destination) {
    try {
        const int a = Knots_ElevationInserts(source);
        const int m = static_cast<int>(source.knots.size());
        NurbsCurve d;
        d.degree = source.degree + 1;
        d.knotCount = m + a;
        // The new count is the new knot total minus the new degree plus 1. Degree 2 with 5 knots
        // and 3 inserts gives 8 - 2 = 6 points, up from 4.
        d.count = m + a - source.degree;
        d.rational = source.rational;
        d.points.resize(static_cast<size_t>(d.count));
        d.weights.assign(static_cast<size_t>(d.count), 1.0);
        Knots_Elevate(source, d);
        if (NurbsCurve_ElevatePoints(source, d)) {
            NurbsCurve_Free(destination);
            return 1;
        }
        destination = std::move(d);
    } catch (const std::bad_alloc&) {
        NurbsCurve_Free(destination);
        return 1;
    }
    return 0;
}

// Direction 0 raises u, any other value raises v. The new knots are computed once, as they are the
// same for all lines; work and up then act as buffers that are refilled line by line.
int NurbsSurface_ElevateDegree(int direction, const NurbsSurface& source, NurbsSurface& destination) {
    try {
        const bool inU = direction == 0;
        NurbsCurve work;
        work.degree = inU ? source.uDegree : source.vDegree;
        work.count = inU ? source.uCount : source.vCount;
        work.knots = inU ? source.uKnots : source.vKnots;
        work.knotCount = static_cast<int>(work.knots.size());
        work.mult = inU ? source.uMult : source.vMult;
        work.rational = source.rational;
        work.points.resize(static_cast<size_t>(work.count));
        work.weights.assign(static_cast<size_t>(work.count), 1.0);
        NurbsCurve up;
        up.degree = work.degree + 1;
        up.rational = work.rational;
        Knots_Elevate(work, up);
        up.count = up.knotCount - work.degree;
        up.points.resize(static_cast<size_t>(up.count));
        up.weights.assign(static_cast<size_t>(up.count), 1.0);

        NurbsSurface d;
        d.rational = source.rational;
        d.reserved = source.reserved;
        d.uDegree = source.uDegree;
        d.vDegree = source.vDegree;
        d.uCount = source.uCount;
        d.vCount = source.vCount;
        d.uKnots = source.uKnots;
        d.vKnots = source.vKnots;
        d.uMult = source.uMult;
        d.vMult = source.vMult;
        if (inU) {
            d.uDegree = up.degree;
            d.uCount = up.count;
            d.uKnots = up.knots;
            d.uMult = up.mult;
        } else {
            d.vDegree = up.degree;
            d.vCount = up.count;
            d.vKnots = up.knots;
            d.vMult = up.mult;
        }
        d.uKnotCount = static_cast<int>(d.uKnots.size());
        d.vKnotCount = static_cast<int>(d.vKnots.size());
        d.points.assign(static_cast<size_t>(d.uCount), std::vector<Pt3D>(static_cast<size_t>(d.vCount)));
        d.weights.assign(static_cast<size_t>(d.uCount),
                         std::vector<double>(static_cast<size_t>(d.vCount), 1.0));
        // A line is a curve in the raised direction, so the number of lines comes from the other
        // one: a net of 4 by 3 points raised in u has 3 lines of 4 points.
        const int lines = inU ? source.vCount : source.uCount;
        for (int l = 0; l < lines; ++l) {
            for (int k = 0; k < work.count; ++k) {
                // k runs along the line and l across the lines; the swap maps them back to the
                // u-first layout of the net.
                const int i = inU ? k : l;
                const int j = inU ? l : k;
                work.points[k] = source.points[i][j];
                work.weights[k] = source.rational ? source.weights[i][j] : 1.0;
            }
            if (NurbsCurve_ElevatePoints(work, up)) {
                NurbsSurface_Free(destination);
                return 1;
            }
            for (int k = 0; k < up.count; ++k) {
                const int i = inU ? k : l;
                const int j = inU ? l : k;
                d.points[i][j] = up.points[k];
                d.weights[i][j] = source.rational ? up.weights[k] : 1.0;
            }
        }
        // Nothing is written to the destination before all lines have succeeded.
        destination = std::move(d);
    } catch (const std::bad_alloc&) {
        NurbsSurface_Free(destination);
        return 1;
    }
    return 0;
}
