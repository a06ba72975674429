/*
 * Copies and empties the records used in matching, searches and edits their knot vectors, and
 * tests whether their contents can be worked on. The multiplicity array links the knot routines: a
 * group's size is written at its first knot and 0 at the rest, and the span searches read the
 * group ends from it. It therefore has to be rebuilt when knots change, which stripping and
 * restoring do themselves. The surface test expects full knot vectors, so it belongs before
 * stripping.
 */
#include "modeling/math/nurbs/nurbs_records.h"

#include <cmath>
#include <new>

int NurbsSurface_Copy(const NurbsSurface& source, NurbsSurface& destination) {
    if (&source == &destination)
        return 0;
    try {
        destination = source;
    } catch (const std::bad_alloc&) {
        // A partly copied record could have counts that disagree with its arrays, so it is
        // emptied.
        NurbsSurface_Free(destination);
        return 1;
    }
    return 0;
}

void NurbsSurface_Free(NurbsSurface& surface) {
    surface = NurbsSurface{};
}

void NurbsCurve_Free(NurbsCurve& curve) {
    curve = NurbsCurve{};
}

void NurbsSurface_ReserveEndKnots(NurbsSurface& surface) {
    surface.uKnots.reserve(static_cast<size_t>(surface.uKnotCount) + 3);
    surface.vKnots.reserve(static_cast<size_t>(surface.vKnotCount) + 3);
    surface.uMult.reserve(static_cast<size_t>(surface.uKnotCount) + 3);
    surface.vMult.reserve(static_cast<size_t>(surface.vKnotCount) + 3);
}

void Knots_Multiplicities(int count, const double* knots, double tol, int* mult) {
    if (count <= 0)
        return;
    mult[0] = 1;
    int g = 0;
    for (int i = 1; i < count; ++i) {
        // The distance is measured from the group's first knot, so close knots cannot chain into
        // one long group: 0, 0.0003 and 0.0006 with a tolerance of 0.0005 give 2, 0, 1.
        if (std::fabs(knots[g] - knots[i]) >= tol) {
            mult[i] = 1;
            g = i;
        } else {
            ++mult[g];
            mult[i] = 0;
        }
    }
}

void Knots_Multiplicities(const std::vector<double>& knots, double tol, std::vector<int>& mult) {
    mult.assign(knots.size(), 0);
    Knots_Multiplicities(static_cast<int>(knots.size()), knots.data(), tol, mult.data());
}

bool Knots_IsGroupEnd(const int* mult, int count, int i) {
    if (i < 0 || i + 1 >= count)
        return false;
    return (mult[i] == 0 || mult[i] == 1) && mult[i + 1] != 0;
}

// Moves from one group end to the next for as long as t has reached it. With p = 3, n = 5 and
// knots {0, 0, 0, 1, 2, 2, 2} the search starts at index 2. t = 0.5 stays there, t = 1 moves to 3,
// and t = 2 also gives 3 because candidates stop at n - 2.
int Knots_FindSpan(double t, const double* knots, const int* mult, int p, int n, int& outOfRange) {
    const int last = n - 1;
    const int count = n + p - 1;
    // The domain starts at k[p - 1]. Starting lower would hand an unclamped vector a
    // span below the domain, whose first affected point (span - p + 1) is index -1.
    const int domainStart = p - 1 < 0 ? 0 : p - 1;
    int cur = domainStart;
    while (cur < last && !Knots_IsGroupEnd(mult, count, cur))
        ++cur;
    if (cur > last)
        cur = last;
    outOfRange = (t < knots[domainStart] || t > knots[last]) ? 1 : 0;
    for (;;) {
        int next = cur + 1;
        while (next <= last - 1 && !Knots_IsGroupEnd(mult, count, next))
            ++next;
        if (next > last - 1)
            break;
        if (t >= knots[next])
            cur = next;
        else
            break;
    }
    // A span index never reaches the last domain knot: the end falls in the last span.
    if (cur >= last && last > 0)
        cur = last - 1;
    return cur;
}

int NurbsCurve_SpanAndMultiplicity(const NurbsCurve& curve, double t, int& span, int& multiplicity) {
    int out = 0;
    span = Knots_FindSpan(t, curve.knots.data(), curve.mult.data(), curve.degree, curve.count, out);
    if (out)
        return 1;
    multiplicity = 0;
    if (std::fabs(t - curve.knots[span]) <= NURBS_KNOT_TOL) {
        // span is the last knot of its group while the size sits at the first, so the walk goes
        // back to the nonzero entry.
        for (int k = 0; k < curve.degree && span - k >= 0; ++k) {
            if (curve.mult[span - k] != 0) {
                multiplicity = curve.mult[span - k];
                break;
            }
        }
    }
    return 0;
}

// lo and hi are the first and last group ends that start a span of the domain. With p = 3 and
// multiplicities {3, 0, 0, 1, 3, 0, 0} they are 2 and 3, so span 2 moves to 3 and span 3 wraps to
// 2. A span outside that range is left as it is.
int Knots_NextSpan(int& span, const int* mult, int p, int knotCount) {
    const int top = knotCount - p - 1;
    int lo = p - 1;
    while (!Knots_IsGroupEnd(mult, knotCount, lo)) {
        ++lo;
        if (lo > top)
            return 1;
    }
    int hi = top;
    while (!Knots_IsGroupEnd(mult, knotCount, hi)) {
        --hi;
        if (hi < lo)
            return 1;
    }
    if (span < lo || span > hi)
        return 0;
    if (Knots_IsGroupEnd(mult, knotCount, span + 1) && span + 1 <= hi) {
        span = span + 1;
        return 0;
    }
    int next = span + 2;
    if (next > hi)
        next = lo;
    // Step on to the next group end (or wrap) so the caller always lands on a span.
    while (next <= hi && !Knots_IsGroupEnd(mult, knotCount, next))
        ++next;
    if (next > hi)
        next = lo;
    if (next == span + 1)
        return 1;
    span = next;
    return 0;
}

// For p = 3 and n = 4, eight knots become six, while six count as already reduced. In that second
// case mult is not rebuilt and must already be valid.
void Knots_StripEnds(int p, int n, int& knotCount, std::vector<double>& knots, std::vector<int>& mult,
                     int& stripped) {
    if (knotCount == n + p - 1 || knotCount < 2) {
        stripped = 0;
        return;
    }
    knots.erase(knots.begin());
    knots.resize(static_cast<size_t>(knotCount) - 2);
    knotCount -= 2;
    Knots_Multiplicities(knots, NURBS_KNOT_TOL, mult);
    stripped = 1;
}

// The dropped values are not stored anywhere, so the new ends are copies of the outermost knots:
// {0, 0, 0, 1, 1, 1} becomes {0, 0, 0, 0, 1, 1, 1, 1}.
void Knots_RestoreEnds(int& knotCount, std::vector<double>& knots, std::vector<int>& mult, int stripped) {
    if (!stripped || knotCount <= 0)
        return;
    knots.resize(static_cast<size_t>(knotCount));
    const double first = knots.front();
    const double last = knots.back();
    knots.push_back(last);
    knots.insert(knots.begin(), first);
    knotCount += 2;
    Knots_Multiplicities(knots, NURBS_KNOT_TOL, mult);
}

namespace {

NurbsFault knotFault(const std::vector<double>& knots, int count, int expected) {
    if (count != expected || static_cast<int>(knots.size()) != count)
        return NurbsFaultKnotCount;
    for (int i = 0; i < count; ++i) {
        // Tested before the order, because a comparison with NaN is false and would let it
        // through.
        if (!std::isfinite(knots[i]))
            return NurbsFaultKnotOrder;
        if (i > 0 && knots[i] < knots[i - 1])
            return NurbsFaultKnotOrder;
    }
    // A vector whose domain has no width cannot be evaluated.
    if (count > 0 && !(knots.back() > knots.front()))
        return NurbsFaultKnotOrder;
    return NurbsFaultNone;
}

bool finitePoint(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

NurbsFault NurbsSurface_Fault(const NurbsSurface& s) {
    if (s.uDegree < 1 || s.vDegree < 1 || s.uCount < 2 || s.vCount < 2 ||
        static_cast<int>(s.points.size()) != s.uCount || static_cast<int>(s.weights.size()) != s.uCount)
        return NurbsFaultShape;
    // The outer sizes were compared above, so indexing up to uCount stays inside both arrays.
    for (int i = 0; i < s.uCount; ++i)
        if (static_cast<int>(s.points[i].size()) != s.vCount ||
            static_cast<int>(s.weights[i].size()) != s.vCount)
            return NurbsFaultShape;
    for (const auto& row : s.points)
        for (const auto& p : row)
            if (!finitePoint(p))
                return NurbsFaultPoint;
    // Weights are tested even when rational is 0, and writing the test as !(w > 0.0) catches NaN
    // as well.
    for (const auto& row : s.weights)
        for (double w : row)
            if (!(w > 0.0) || !std::isfinite(w))
                return NurbsFaultWeight;
    if (NurbsFault f = knotFault(s.uKnots, s.uKnotCount, s.uCount + s.uDegree + 1))
        return f;
    return knotFault(s.vKnots, s.vKnotCount, s.vCount + s.vDegree + 1);
}

NurbsFault NurbsCurve_Fault(const NurbsCurve& c, bool reducedForm) {
    if (c.degree < 1 || c.count < 2 || static_cast<int>(c.points.size()) != c.count ||
        static_cast<int>(c.weights.size()) != c.count)
        return NurbsFaultShape;
    for (const auto& p : c.points)
        if (!finitePoint(p))
            return NurbsFaultPoint;
    for (double w : c.weights)
        if (!(w > 0.0) || !std::isfinite(w))
            return NurbsFaultWeight;
    // Four points of degree 3 need 6 knots in the reduced form and 8 in the full form.
    return knotFault(c.knots, c.knotCount, c.count + c.degree + (reducedForm ? -1 : 1));
}
