/*
 * Adds knots to curves and surfaces without changing their shape, by blending control points one
 * line at a time in homogeneous coordinates. The curve and surface entry points first look up the
 * span and multiplicity of the new value, then run the same line routine, and afterwards extend
 * the knots, the counts and the multiplicity table. The blending reads the old knots, so that
 * order matters. Clamping a side repeats the surface insertion at the domain limit, and a context
 * can collect the inserted values.
 */
#include "modeling/math/nurbs/knot_insert.h"

#include <new>

namespace {

// Zero, tiny and negative knot differences all become NURBS_EPSILON, which keeps the blend ratio
// finite.
double floorEps(double d) {
    return d < NURBS_EPSILON ? NURBS_EPSILON : d;
}

// Boehm insertion of t into the line of n points (Cartesian, with weights when
// rational) of degree p over the reduced knots K with span s and multiplicity mult.
// Writes n + 1 points and weights into outPoints / outWeights.
void insertIntoLine(int p, int n, int rational, const double* K, int s, int mult, double t,
                    const Pt3D* points, const double* weights, HPoint* scratch, Pt3D* outPoints,
                    double* outWeights) {
    // Points first to last take part, p - mult + 1 of them, so a scratch of p + 1 entries is
    // enough. With p = 2, knots 0 0 1 1, s = 1, mult = 0 and t = 0.5 these are points 0 to 2, and
    // the output is P0, (P0 + P1) / 2, (P1 + P2) / 2, P2.
    const int first = s - p + 1;
    const int last = s - mult + 1;
    for (int j = first; j <= last; ++j) {
        const double w = rational ? weights[j] : 1.0;
        scratch[j - first] = HPoint{points[j].x * w, points[j].y * w, points[j].z * w, w};
    }
    // Runs downwards because each entry blends with its lower neighbour, which must still hold its
    // old value. Entry first is left unblended.
    for (int j = last; j >= first + 1; --j) {
        // The two knots lie on either side of t, so a stays between 0 and 1 and the blend is a
        // convex combination.
        const double d = floorEps(K[p + j - 1] - K[j - 1]);
        const double a = (K[p + j - 1] - t) / d;
        HPoint& q = scratch[j - first];
        const HPoint& r = scratch[j - 1 - first];
        q.x = a * r.x + (1.0 - a) * q.x;
        q.y = a * r.y + (1.0 - a) * q.y;
        q.z = a * r.z + (1.0 - a) * q.z;
        q.w = a * r.w + (1.0 - a) * q.w;
    }
    for (int j = 0; j < first; ++j) {
        outPoints[j] = points[j];
        outWeights[j] = rational ? weights[j] : 1.0;
    }
    for (int j = first; j <= last; ++j) {
        const HPoint& q = scratch[j - first];
        if (rational) {
            const double w = q.w;
            // The floor applies to the divisor alone; the weight is stored as blended.
            const double dw = (w > -NURBS_EPSILON && w < NURBS_EPSILON) ? NURBS_EPSILON : w;
            outPoints[j] = Pt3D(q.x / dw, q.y / dw, q.z / dw);
            outWeights[j] = w;
        } else {
            outPoints[j] = Pt3D(q.x, q.y, q.z);
            outWeights[j] = 1.0;
        }
    }
    // Slot last now holds a blend, so the old point last moves up one place and the untouched tail
    // follows it.
    outPoints[last + 1] = points[last];
    outWeights[last + 1] = rational ? weights[last] : 1.0;
    for (int j = last + 1; j < n; ++j) {
        outPoints[j + 1] = points[j];
        outWeights[j + 1] = rational ? weights[j] : 1.0;
    }
}

// Position s + 1 is directly behind the knot that starts the span of t, which keeps the vector
// non-decreasing.
void insertKnotValue(std::vector<double>& knots, int s, double t) {
    knots.insert(knots.begin() + s + 1, t);
}

}  // namespace

int NurbsCurve_InsertKnot(NurbsCurve& curve, double t) {
    int s = 0, mult = 0;
    if (NurbsCurve_SpanAndMultiplicity(curve, t, s, mult))
        return 1;
    const int p = curve.degree;
    // At multiplicity p, first and last coincide: nothing would be blended and a control point
    // would merely be doubled.
    if (mult >= p)
        return 3;
    try {
        const int n = curve.count;
        std::vector<HPoint> scratch(static_cast<size_t>(p) + 1);
        std::vector<Pt3D> points(static_cast<size_t>(n) + 1);
        std::vector<double> weights(static_cast<size_t>(n) + 1);
        std::vector<double> ones;
        const double* w = curve.weights.data();
        if (!curve.rational || curve.weights.size() < static_cast<size_t>(n)) {
            ones.assign(static_cast<size_t>(n), 1.0);
            w = ones.data();
        }
        insertIntoLine(p, n, curve.rational, curve.knots.data(), s, mult, t, curve.points.data(), w,
                       scratch.data(), points.data(), weights.data());
        curve.points.swap(points);
        // From here on the weights have n + 1 entries even on a non-rational curve, where they are
        // all 1.0.
        curve.weights.swap(weights);
        insertKnotValue(curve.knots, s, t);
        curve.count += 1;
        curve.knotCount += 1;
        Knots_Multiplicities(curve.knots, NURBS_KNOT_TOL, curve.mult);
    } catch (const std::bad_alloc&) {
        return 4;
    }
    return 0;
}

int NurbsSurface_InsertKnot(int direction, NurbsSurface& surface, double t, NurbsContext* context) {
    const bool inU = direction == 0;
    // The probe stands for any line in the chosen direction and has no points. All lines share the
    // knots, so one lookup of s and mult serves them all.
    NurbsCurve probe;
    probe.degree = inU ? surface.uDegree : surface.vDegree;
    probe.count = inU ? surface.uCount : surface.vCount;
    probe.rational = surface.rational;
    const std::vector<double>& knots = inU ? surface.uKnots : surface.vKnots;
    const std::vector<int>& mults = inU ? surface.uMult : surface.vMult;
    probe.knots = knots;
    probe.mult = mults;
    probe.knotCount = static_cast<int>(knots.size());
    int s = 0, mult = 0;
    if (NurbsCurve_SpanAndMultiplicity(probe, t, s, mult) || mult >= probe.degree)
        return 2;
    const int p = probe.degree;
    const int n = probe.count;
    try {
        std::vector<HPoint> scratch(static_cast<size_t>(p) + 1);
        if (inU) {
            // Each column j is a curve in u: rows gain one.
            const int lines = surface.vCount;
            std::vector<std::vector<Pt3D>> points(static_cast<size_t>(n) + 1,
                                                  std::vector<Pt3D>(static_cast<size_t>(lines)));
            std::vector<std::vector<double>> weights(static_cast<size_t>(n) + 1,
                                                     std::vector<double>(static_cast<size_t>(lines), 1.0));
            std::vector<Pt3D> line(static_cast<size_t>(n)), outLine(static_cast<size_t>(n) + 1);
            std::vector<double> lineW(static_cast<size_t>(n)), outW(static_cast<size_t>(n) + 1);
            for (int j = 0; j < lines; ++j) {
                for (int i = 0; i < n; ++i) {
                    line[i] = surface.points[i][j];
                    lineW[i] = surface.rational ? surface.weights[i][j] : 1.0;
                }
                // knots refers to the surface's own vector, which must stay unextended until the
                // last line is done, because s and the blend ratios belong to the old knots.
                insertIntoLine(p, n, surface.rational, knots.data(), s, mult, t, line.data(), lineW.data(),
                               scratch.data(), outLine.data(), outW.data());
                for (int i = 0; i <= n; ++i) {
                    points[i][j] = outLine[i];
                    weights[i][j] = surface.rational ? outW[i] : 1.0;
                }
            }
            surface.points.swap(points);
            surface.weights.swap(weights);
            insertKnotValue(surface.uKnots, s, t);
            surface.uCount += 1;
            surface.uKnotCount += 1;
            Knots_Multiplicities(surface.uKnots, NURBS_KNOT_TOL, surface.uMult);
        } else {
            const int lines = surface.uCount;
            std::vector<double> ones;
            for (int i = 0; i < lines; ++i) {
                std::vector<Pt3D> outLine(static_cast<size_t>(n) + 1);
                std::vector<double> outW(static_cast<size_t>(n) + 1);
                // Rows are contiguous and need no copying, unlike columns. The row is indexed
                // before the rational test, so weights needs one row per u index on non-rational
                // surfaces too.
                const double* w = surface.weights[i].data();
                if (!surface.rational) {
                    if (ones.empty())
                        ones.assign(static_cast<size_t>(n), 1.0);
                    w = ones.data();
                }
                insertIntoLine(p, n, surface.rational, knots.data(), s, mult, t, surface.points[i].data(), w,
                               scratch.data(), outLine.data(), outW.data());
                surface.points[i].swap(outLine);
                surface.weights[i].swap(outW);
            }
            insertKnotValue(surface.vKnots, s, t);
            surface.vCount += 1;
            surface.vKnotCount += 1;
            Knots_Multiplicities(surface.vKnots, NURBS_KNOT_TOL, surface.vMult);
        }
        // The value is logged without its direction, so u and v insertions share one list.
        if (context && context->knotLogActive)
            context->knotLog.push_back(t);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int NurbsSurface_ClampSide(int side, NurbsSurface& surface, NurbsContext* context) {
    const bool acrossV = side == 0 || side == 1;
    const int direction = acrossV ? 1 : 0;
    const int p = acrossV ? surface.vDegree : surface.uDegree;
    const std::vector<double>& knots = acrossV ? surface.vKnots : surface.uKnots;
    const std::vector<int>& mult = acrossV ? surface.vMult : surface.uMult;
    const int count = static_cast<int>(knots.size());
    const bool start = side == 0 || side == 2;
    // In the reduced form the domain runs from knot p - 1 to knot count - p. With p = 3 and knots
    // 0 1 2 3 4 5, the start is index 2, value 2; at multiplicity 1 it needs two insertions,
    // giving 0 1 2 2 2 3 4 5. Knots outside the domain stay.
    const int b = start ? p - 1 : count - p;
    if (b < 0 || b >= count)
        return 2;
    // The group holding index b starts at the nearest non-zero entry at or below b,
    // for both ends of the domain.
    int g = b;
    while (g >= 0 && mult[g] == 0)
        --g;
    if (g < 0)
        return 2;
    // Value and repeat count are fixed before the loop, since each insertion changes both vectors
    // behind the references. A side already at full multiplicity runs no insertion and returns 0.
    const double value = knots[b];
    const int times = p - mult[g];
    for (int k = 0; k < times; ++k)
        if (NurbsSurface_InsertKnot(direction, surface, value, context) != 0)
            return 1;
    return 0;
}
