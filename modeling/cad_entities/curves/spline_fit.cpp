// Spline fitting, the quintic construction and the conversion of kernel
// B-splines to points with handles (see spline_fit.h).
#include "modeling/cad_entities/curves/spline_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curves/spline.h"

namespace {

// ---- the fit's distance from a curve point to the spline ----------------------------

struct Box {
    // Opposite corners of an axis-aligned box, with min no greater than max on each axis.
    Pt3D min, max;
};

Box ControlBox(const Pt3D b[4]) {
    Box box{b[0], b[0]};
    for (int i = 1; i < 4; ++i) {
        box.min = {std::min(box.min.x, b[i].x), std::min(box.min.y, b[i].y), std::min(box.min.z, b[i].z)};
        box.max = {std::max(box.max.x, b[i].x), std::max(box.max.y, b[i].y), std::max(box.max.z, b[i].z)};
    }
    return box;
}

// Per axis, the gap is zero while p lies between the two faces; with x from 0 to 2 and p.x = 5 it
// is 3. A point inside the box therefore gets 0, and the result never exceeds the distance to
// anything the box contains.
double BoxDistance(const Box& box, const Pt3D& p) {
    const double dx = std::max({box.min.x - p.x, 0.0, p.x - box.max.x});
    const double dy = std::max({box.min.y - p.y, 0.0, p.y - box.max.y});
    const double dz = std::max({box.min.z - p.z, 0.0, p.z - box.max.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The Bezier segments of a spline with their control boxes (a Bezier segment
// lies inside the box of its control points).
struct Chain {
    // The two vectors run in parallel: boxes[s] belongs to segments[s].
    std::vector<std::array<Pt3D, 4>> segments;
    std::vector<Box> boxes;

    void From(const SplineClass& spline) {
        // A spline without points would give -1 here, so the count is held at 0 before it is cast
        // to an unsigned size.
        const int32_t count = std::max(0, spline.PointCount() - 1);
        segments.resize(static_cast<std::size_t>(count));
        boxes.resize(static_cast<std::size_t>(count));
        for (int32_t s = 0; s < count; ++s) {
            spline.SegmentControls(s, segments[static_cast<std::size_t>(s)].data());
            boxes[static_cast<std::size_t>(s)] = ControlBox(segments[static_cast<std::size_t>(s)].data());
        }
    }

    // The distance from p to the chain, starting from the segment that should
    // hold its foot; other segments are measured only when their box is nearer.
    double Distance(const Pt3D& p, std::size_t hint) const {
        // An empty chain answers 0, which the fitting loop reads as no deviation and stops.
        if (segments.empty())
            return 0.0;
        // SegmentOf can answer one past the last segment when t equals the final parameter, so the
        // hint is limited before it is used as an index.
        hint = std::min(hint, segments.size() - 1);
        double u = 0.0;
        // Measuring the likely segment first gives a small bound at once, and the box test below
        // can then discard most of the others cheaply. A wrong hint costs time but not
        // correctness, because every segment whose box is nearer is still measured.
        double best = spline_SegmentDistance(segments[hint].data(), p, &u);
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (s == hint || BoxDistance(boxes[s], p) >= best)
                continue;
            best = std::min(best, spline_SegmentDistance(segments[s].data(), p, &u));
        }
        return best;
    }
};

// The samples of one fitting run, in ascending parameter order.
struct Samples {
    // Entry i of the three vectors describes one sample, so they must grow and shift together.
    // Insert and SegmentOf both rely on params being ascending.
    std::vector<double> params;
    std::vector<Pt3D> points;
    std::vector<Pt3D> tangents;

    std::size_t Count() const { return params.size(); }
    // Inserts a sample between the two samples whose parameters enclose t;
    // false when there is no room or t is not strictly between two samples.
    bool Insert(double t, const Pt3D& point, const Pt3D& tangent) {
        // The last insertion is accepted at 248 samples, which makes 249 the largest count.
        if (Count() > static_cast<std::size_t>(FIT_CAPACITY - 2))
            return false;
        for (std::size_t j = 0; j + 1 < Count(); ++j) {
            // Both comparisons are strict, so a parameter that is already present is refused. The
            // fitting loop depends on this to stop when its worst check is already a sample.
            if (params[j] < t && t < params[j + 1]) {
                params.insert(params.begin() + static_cast<std::ptrdiff_t>(j + 1), t);
                points.insert(points.begin() + static_cast<std::ptrdiff_t>(j + 1), point);
                tangents.insert(tangents.begin() + static_cast<std::ptrdiff_t>(j + 1), tangent);
                return true;
            }
        }
        return false;
    }
    // The segment of the spline that runs between the samples enclosing t.
    std::size_t SegmentOf(double t) const {
        // For params 0, 0.25, 0.5, 0.75, 1 and t = 0.3, upper_bound stops at index 2 and the
        // answer is segment 1, which runs from 0.25 to 0.5. A t equal to a sample selects the
        // segment that starts there.
        const auto it = std::upper_bound(params.begin(), params.end(), t);
        const std::ptrdiff_t j = (it - params.begin()) - 1;
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, j));
    }
};

// ---- B-spline evaluation for the knot samples --------------------------------------

// The point and first derivative of a (rational) B-spline at u (full knots).
bool EvaluateNurbs(int degree, const std::vector<Pt3D>& poles, const std::vector<double>& weights,
                   const std::vector<double>& knots, double u, Pt3D* point, Pt3D* derivative) {
    const int p = degree;
    const int n = static_cast<int>(poles.size());
    // Full knots means n + p + 1 values, including the outermost one at each end. The indexing
    // below relies on exactly this length.
    if (p < 1 || n < p + 1 || static_cast<int>(knots.size()) != n + p + 1)
        return false;
    u = std::clamp(u, knots[static_cast<std::size_t>(p)], knots[static_cast<std::size_t>(n)]);
    // The span: knots[span] <= u < knots[span + 1], the last span closed.
    int span = p;
    // The <= steps over repeated knots, so the span found has a positive length wherever one
    // follows. Stopping at n - 1 keeps u at the very end in the last span instead of running past
    // the poles.
    while (span < n - 1 && knots[static_cast<std::size_t>(span + 1)] <= u)
        ++span;
    // Basis functions and their first derivatives (de Boor's triangle).
    std::vector<std::vector<double>> ndu(static_cast<std::size_t>(p + 1), std::vector<double>(p + 1, 0.0));
    std::vector<double> left(static_cast<std::size_t>(p + 1)), right(static_cast<std::size_t>(p + 1));
    // The table holds two things: on and above the diagonal, ndu[r][j] is the value of basis
    // function r at degree j; below it, ndu[j][r] is the knot difference used as a divisor. For
    // degree 1, knots 0, 0, 1, 1 and u = 0.25, the last column becomes 0.75 and 0.25.
    ndu[0][0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[static_cast<std::size_t>(j)] = u - knots[static_cast<std::size_t>(span + 1 - j)];
        right[static_cast<std::size_t>(j)] = knots[static_cast<std::size_t>(span + j)] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)] =
                right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
            // Repeated knots can make a difference zero; the quotient then counts as zero, the
            // usual B-spline convention.
            const double denom = ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)];
            const double temp =
                denom != 0.0 ? ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(j - 1)] / denom
                             : 0.0;
            ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)] =
                saved + right[static_cast<std::size_t>(r + 1)] * temp;
            saved = left[static_cast<std::size_t>(j - r)] * temp;
        }
        ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(j)] = saved;
    }
    std::vector<double> basis(static_cast<std::size_t>(p + 1)), deriv(static_cast<std::size_t>(p + 1), 0.0);
    for (int j = 0; j <= p; ++j)
        basis[static_cast<std::size_t>(j)] = ndu[static_cast<std::size_t>(j)][static_cast<std::size_t>(p)];
    // The derivative of each basis function is p times the difference of two neighbours of degree
    // p - 1, each divided by its knot difference. The first and last functions have only one such
    // neighbour. In the degree 1 example above, the derivatives are -1 and 1.
    for (int r = 0; r <= p; ++r) {
        double d = 0.0;
        if (r >= 1) {
            const double denom = ndu[static_cast<std::size_t>(p)][static_cast<std::size_t>(r - 1)];
            if (denom != 0.0)
                d += ndu[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(p - 1)] / denom;
        }
        if (r <= p - 1) {
            const double denom = ndu[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)];
            if (denom != 0.0)
                d -= ndu[static_cast<std::size_t>(r)][static_cast<std::size_t>(p - 1)] / denom;
        }
        deriv[static_cast<std::size_t>(r)] = d * p;
    }
    Pt3D a, da;
    double w = 0.0, dw = 0.0;
    for (int j = 0; j <= p; ++j) {
        // Only the p + 1 poles ending at index span influence the curve at u.
        const std::size_t i = static_cast<std::size_t>(span - p + j);
        // A pole without a weight counts as weight 1, so an empty weight list evaluates a plain
        // polynomial B-spline.
        const double weight = i < weights.size() ? weights[i] : 1.0;
        a += poles[i] * (basis[static_cast<std::size_t>(j)] * weight);
        da += poles[i] * (deriv[static_cast<std::size_t>(j)] * weight);
        w += basis[static_cast<std::size_t>(j)] * weight;
        dw += deriv[static_cast<std::size_t>(j)] * weight;
    }
    // Written as a negated comparison so that a NaN weight sum is rejected along with zero.
    if (!(std::abs(w) > 0.0))
        return false;
    const Pt3D c = a * (1.0 / w);
    if (point != nullptr)
        *point = c;
    // Quotient rule for a / w: with c = a / w, the derivative is (a' - c w') / w.
    if (derivative != nullptr)
        *derivative = (da - c * dw) * (1.0 / w);
    return true;
}

// The cosine is -1 when a and b lie on opposite sides of the apex in a straight line, and 1 when
// the path folds back on itself. The floor on the divisor turns a leg of zero length into a cosine
// of 0 instead of a division by zero.
double CosAngleAt(const Pt3D& apex, const Pt3D& a, const Pt3D& b) {
    const Pt3D u = a - apex;
    const Pt3D v = b - apex;
    return (u * v) / std::max(u.Length() * v.Length(), 0.0001);
}

}  // namespace

double spline_SegmentDistance(const Pt3D control[4], const Pt3D& p, double* u) {
    // Coarse samples first, then Newton steps on (B(u) - p) . B'(u) = 0.
    constexpr int kSamples = 8;
    // Nine samples, both ends included, choose the starting point, because Newton's method alone
    // could settle on a far stationary point.
    double bestU = 0.0;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i <= kSamples; ++i) {
        const double s = static_cast<double>(i) / kSamples;
        const double d = Pt3D_Distance(spline_BezierPoint(control, s), p);
        if (d < best) {
            best = d;
            bestU = s;
        }
    }
    double x = bestU;
    for (int step = 0; step < 8; ++step) {
        const Pt3D b = spline_BezierPoint(control, x);
        const Pt3D d1 = spline_BezierDerivative(control, x);
        const double v = 1.0 - x;
        // The second derivative of the cubic, needed for the slope of f: a blend of the second
        // differences of the control points, times 6.
        const Pt3D d2 = ((control[2] - control[1] * 2.0 + control[0]) * v +
                         (control[3] - control[2] * 2.0 + control[1]) * x) *
                        6.0;
        const Pt3D r = b - p;
        const double f = r * d1;
        const double df = d1 * d1 + r * d2;
        // A vanishing or NaN slope gives no usable step, so the search keeps the parameter it has.
        if (!(std::abs(df) > 1e-300))
            break;
        // Clamping keeps the foot on the segment. When the nearest point is an end, the next step
        // lands on the same x and the loop finishes.
        const double next = std::clamp(x - f / df, 0.0, 1.0);
        const bool done = std::abs(next - x) < 1e-12;
        x = next;
        if (done)
            break;
    }
    const double d = Pt3D_Distance(spline_BezierPoint(control, x), p);
    // Newton's result is taken only if it beats the samples, since the iteration may also converge
    // to a maximum of the distance.
    if (d < best) {
        best = d;
        bestU = x;
    }
    if (u != nullptr)
        *u = bestU;
    return best;
}

// ---- fitting -------------------------------------------------------------------------

int16_t curve_FitEvaluate(double t, CurveClass* curve, Pt3D* point, Pt3D* tangent) {
    if (curve == nullptr)
        return 0;
    return curve->Evaluate(2, t, point, tangent);
}

int16_t curve_FitSpline(CurveClass* curve, SplineClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curve == nullptr)
        return 0;
    Samples samples;
    // Appends at the end, so callers must pass ascending parameters. A failed evaluation adds
    // nothing.
    auto take = [&](double t) {
        Pt3D p, d;
        if (curve_FitEvaluate(t, curve, &p, &d) == 0)
            return false;
        samples.params.push_back(t);
        samples.points.push_back(p);
        samples.tangents.push_back(d);
        return true;
    };
    if (!take(0.0) || !take(1.0))
        return 0;
    // With two coincident samples only, a closed curve would give a spline whose ends are the same
    // point.
    if (Pt3D_Distance(samples.points[0], samples.points[1]) < 0.00001) {
        // A closed curve: its two ends are one point, so the quarters go between.
        samples = Samples{};
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            if (!take(t))
                return 0;
        }
    }
    auto* spline = new (std::nothrow) SplineClass();
    if (spline == nullptr)
        return 0;
    spline->SetSubType(SPLINE_SUBTYPE);
    // The spline is refilled from the whole sample list on each call, so an insertion needs no
    // separate change to the spline.
    auto fill = [&]() {
        spline->SetPointsWithSlopes(static_cast<int32_t>(samples.Count()), samples.points.data(),
                                    samples.tangents.data());
    };
    fill();

    // The curve at t = k / 100; a failed evaluation ends the refinement.
    constexpr int kChecks = 99;
    // The check points do not depend on the spline, so they are evaluated once and reused in every
    // round, and a chosen one is inserted without calling the curve again. If one fails, the
    // refinement loop is never entered and the spline keeps its starting two or five points.
    std::vector<Pt3D> checkPoints(kChecks), checkTangents(kChecks);
    bool evaluated = true;
    for (int k = 1; k <= kChecks && evaluated; ++k)
        evaluated = curve_FitEvaluate(k / 100.0, curve, &checkPoints[k - 1], &checkTangents[k - 1]) != 0;
    // The spline's geometry is its Bezier chain, measured directly; the kernel
    // edge and the display points are built once, by the final update.
    Chain chain;
    // Each round inserts one of the 99 check samples or leaves the loop, so it ends after at most
    // 99 insertions.
    while (evaluated) {
        chain.From(*spline);
        double largest = 0.0;
        int worst = -1;
        for (int k = 1; k <= kChecks; ++k) {
            const double t = k / 100.0;
            const double d = chain.Distance(checkPoints[k - 1], samples.SegmentOf(t));
            // The strict comparison leaves worst at -1 when no check point is off the spline at
            // all.
            if (d > largest) {
                largest = d;
                worst = k;
            }
        }
        if (worst < 0 || largest <= FIT_TOLERANCE)
            break;
        const std::size_t before = samples.Count();
        samples.Insert(worst / 100.0, checkPoints[worst - 1], checkTangents[worst - 1]);
        // An unchanged count means the insertion was refused; another round would pick the same
        // sample and never end.
        if (samples.Count() == before)
            break;
        fill();
    }
    // Until this succeeds the spline belongs to this function, which deletes it on failure;
    // afterwards it passes to the caller.
    if (spline->Update() == 0) {
        delete spline;
        return 0;
    }
    *out = spline;
    return 1;
}

// ---- the quintic ----------------------------------------------------------------------

bool bspl_QuinticNet(const Pt3D* points, const Pt3D* handles, int32_t n, QuinticNet* out) {
    if (points == nullptr || handles == nullptr || out == nullptr || n < 2)
        return false;
    // Each segment as the cubic Hermite of its end derivatives, raised to degree 5.
    std::vector<std::array<Pt3D, 6>> q(static_cast<std::size_t>(n - 1));
    for (int32_t i = 0; i + 1 < n; ++i) {
        // A handle lies half a derivative from its point, hence the factor 2; curve_ToHandleSpline
        // places its handles to match.
        const Pt3D d0 = (handles[i] - points[i]) * 2.0;
        const Pt3D d1 = (handles[i + 1] - points[i + 1]) * 2.0;
        // The inner cubic Bezier points lie a third of the end derivative away. For points 0 and 3
        // with handles 1.5 and 4.5, both derivatives are 3, a is 1 and b is 2, and the raised net
        // is 0, 0.6, 1.2, 1.8, 2.4, 3.
        const Pt3D a = points[i] + d0 * (1.0 / 3.0);
        const Pt3D b = points[i + 1] - d1 * (1.0 / 3.0);
        std::array<Pt3D, 6>& s = q[static_cast<std::size_t>(i)];
        s[0] = points[i];
        s[1] = points[i] * 0.4 + a * 0.6;
        s[2] = points[i] * 0.1 + a * 0.6 + b * 0.3;
        s[3] = a * 0.3 + b * 0.6 + points[i + 1] * 0.1;
        s[4] = b * 0.6 + points[i + 1] * 0.4;
        s[5] = points[i + 1];
    }
    // One second derivative on both sides of every interior point, weighted by
    // how sharply each side bends there.
    for (int32_t i = 1; i + 1 < n; ++i) {
        std::array<Pt3D, 6>& l = q[static_cast<std::size_t>(i - 1)];
        std::array<Pt3D, 6>& r = q[static_cast<std::size_t>(i)];
        // The second derivative of a quintic Bezier at its end is 20 times the second difference
        // of the last three control points; sr is the same at the start of the next segment.
        const Pt3D sl = (l[5] - l[4] * 2.0 + l[3]) * 20.0;
        const Pt3D sr = (r[2] - r[1] * 2.0 + r[0]) * 20.0;
        // Near 0 for a straight side and up to 2 for one that folds back.
        const double el = 1.0 + CosAngleAt(l[4], l[3], l[5]);
        const double er = 1.0 + CosAngleAt(r[1], r[0], r[2]);
        // The weights are crossed, so the straighter side dominates: with el = 0 and er = 1, s is
        // exactly sl. When both sides are nearly straight the weights vanish and the plain average
        // avoids dividing by almost zero.
        const Pt3D s = el + er >= 0.0001 ? (sl * er + sr * el) * (1.0 / (el + er)) : (sl + sr) * 0.5;
        // The second-difference formula solved for the control point beside the end (0.05 is 1 /
        // 20). Only entries 3 and 2 move, so the end points and first derivatives stay, and the
        // result at one interior point does not affect the next.
        l[3] = s * 0.05 - l[5] + l[4] * 2.0;
        r[2] = s * 0.05 - r[0] + r[1] * 2.0;
    }
    out->poles.clear();
    out->poles.reserve(static_cast<std::size_t>(3 * n));
    out->poles.push_back(q.front()[0]);
    out->poles.push_back(q.front()[1]);
    out->poles.push_back(q.front()[2]);
    // The joined B-spline stores three poles per interior point. The middle one extends the line
    // from l[3] through l[4] by the same length, which is valid because neighbouring spans both
    // have length 1. The shared point and its two neighbours follow from these poles and are not
    // stored. In total 3 + 3(n - 2) + 3 = 3n.
    for (int32_t i = 1; i + 1 < n; ++i) {
        const std::array<Pt3D, 6>& l = q[static_cast<std::size_t>(i - 1)];
        out->poles.push_back(l[3]);
        out->poles.push_back(l[4] * 2.0 - l[3]);
        out->poles.push_back(q[static_cast<std::size_t>(i)][2]);
    }
    out->poles.push_back(q.back()[3]);
    out->poles.push_back(q.back()[4]);
    out->poles.push_back(q.back()[5]);
    out->knots.clear();
    out->knots.reserve(static_cast<std::size_t>(3 * n + 4));
    for (int32_t i = 0; i < n; ++i) {
        // Three equal knots in degree 5 leave two continuous derivatives, which the common second
        // derivative above makes possible. For n = 3 the knots are five 0s, three 1s and five 2s,
        // 13 in all.
        const int repeat = i == 0 || i == n - 1 ? 5 : 3;
        out->knots.insert(out->knots.end(), static_cast<std::size_t>(repeat), static_cast<double>(i));
    }
    return true;
}

int16_t bspl_BuildQuintic(BSplClass* spline) {
    if (spline == nullptr)
        return 0;
    // The first half of the def points are the curve's points and the second half their handles,
    // in the same order.
    const int32_t n = spline->AllocatedPts() / 2;
    if (n < 2)
        return 0;
    const Pt3D* pts = static_cast<const BSplClass*>(spline)->AccessPts(ENT_PTS_START);
    QuinticNet net;
    try {
        if (!bspl_QuinticNet(pts, pts + n, n, &net))
            return 0;
    } catch (const std::bad_alloc&) {
        LOGGER_Error("the quintic's control net could not be allocated", __FILE__, __LINE__);
        return 0;
    }
    return curve_FreeformKernel().WireFromControlPoints(*spline, 5, net.poles, {}, net.knots);
}

// ---- kernel B-splines as points with handles ---------------------------------------------

int32_t bspl_CountKnotSpans(const std::vector<double>& knots) {
    int32_t count = 0;
    for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        // Repeated and nearly equal knots are not counted: 0, 0, 1, 1.0005, 2 has two spans, 0 to
        // 1 and 1.0005 to 2.
        if (knots[i + 1] - knots[i] >= 0.001)
            ++count;
    }
    return count;
}

int16_t curve_KnotSamples(CurveClass* curve, std::vector<Pt3D>* points, std::vector<Pt3D>* halfDerivatives) {
    if (curve == nullptr || points == nullptr || halfDerivatives == nullptr)
        return 0;
    points->clear();
    halfDerivatives->clear();
    NurbDataClass data;
    if (curve_FreeformKernel().EdgeToSplineArray(*curve, &data, true) == 0)
        return 0;
    std::vector<double> full;
    // The kernel's own knot list drives the sampling below, while the evaluator needs the full
    // one.
    if (!curve_FullKnots(data.degree, data.NumControlPoints(), data.knots, &full) || data.knots.size() < 2)
        return 0;
    const std::vector<double>& k = data.knots;
    const std::size_t last = k.size() - 1;
    const std::size_t spans = static_cast<std::size_t>(bspl_CountKnotSpans(k));
    points->reserve(spans + 1);
    halfDerivatives->reserve(spans + 1);
    std::vector<double> weights;
    if (data.rational != 0)
        weights = data.weights;
    for (std::size_t i = 0; i <= last; ++i) {
        double span = 0.0;
        if (i < last) {
            span = k[i + 1] - k[i];
            // Skipping short spans leaves one sample per group of repeated knots, taken at its
            // last copy. Knots 0, 0, 0, 1, 1, 1 are sampled at indices 2 and 5.
            if (span < 0.001)
                continue;
        } else {
            // The span before the end: the end knot is repeated, so the span is
            // measured back to the last knot with another value.
            std::size_t j = last;
            while (j > 0 && k[j - 1] == k[last])
                --j;
            span = std::max(j > 0 ? k[last] - k[j - 1] : 0.0, 0.001);
        }
        Pt3D p, d;
        if (!EvaluateNurbs(data.degree, data.controlPoints, weights, full, k[i], &p, &d))
            return 0;
        points->push_back(p);
        // The quintic gives each span the length 1, so the derivative is rescaled by the real
        // span. A derivative of 6 over a span of 0.5 is stored as 1.5, which bspl_QuinticNet
        // doubles to 3, the change per unit span.
        halfDerivatives->push_back(d * (span / 2.0));
    }
    // A single sample cannot form a curve. After a 0 the vectors may hold some samples, so they
    // are meaningful only with a 1.
    return points->size() >= 2 ? 1 : 0;
}

int16_t curve_ToHandleSpline(CurveClass* curve, BSplClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    std::vector<Pt3D> points, half;
    if (curve_KnotSamples(curve, &points, &half) == 0)
        return 0;
    const std::size_t n = points.size();
    // All points come first and all handles after them, the layout that bspl_BuildQuintic splits
    // in half.
    std::vector<Pt3D> all(points);
    all.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i)
        all.push_back(points[i] + half[i]);
    auto* spline = new (std::nothrow) BSplClass();
    if (spline == nullptr)
        return 0;
    spline->SetSubType(BSPL_HANDLES);
    spline->SetPtsArray(std::move(all));
    // Ownership passes to the caller only after a successful update; a failed one deletes the
    // spline and leaves the output null.
    if (spline->Update() == 0) {
        delete spline;
        return 0;
    }
    *out = spline;
    return 1;
}
