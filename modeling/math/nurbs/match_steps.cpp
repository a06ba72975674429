// Correction steps of the surface matching: one G1 step moves the first row of
// control points inside the matched side so that the cross-boundary tangent lies
// in the reference's tangent plane; one G2 step moves the second row so that the
// cross-boundary second derivative equals the reference's in the matching direction.
#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/math/nurbs/surface_match.h"

#include <cmath>
#include <new>

namespace {

// Values close to zero become +NURBS_EPSILON whatever their sign, so -0.00001 turns into 0.00005,
// while a clearly negative weight passes through unchanged.
double floorW(double w) {
    return std::fabs(w) < NURBS_EPSILON ? NURBS_EPSILON : w;
}

HPoint add(const HPoint& a, const HPoint& b) {
    return HPoint{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

HPoint cartDiff(const HPoint& h, const Pt3D& p0) {
    const double w = floorW(h.w);
    return HPoint{h.x / w - p0.x, h.y / w - p0.y, h.z / w - p0.z, 0.0};
}

bool alongU(int side) {
    return side == 0 || side == 1;
}

// Position of row k, element i of the side in the point array.
void rowIndex(int side, const NurbsSurface& o, int k, int i, int& r, int& c) {
    // k counts inwards from the matched edge, whichever end that is: on side 1 with vCount 6, k =
    // 1 is column 4.
    switch (side) {
        case 0:
            r = i;
            c = k;
            break;
        case 1:
            r = i;
            c = o.vCount - 1 - k;
            break;
        case 2:
            r = k;
            c = i;
            break;
        default:
            r = o.uCount - 1 - k;
            c = i;
            break;
    }
}

int alongCount(int side, const NurbsSurface& o) {
    return alongU(side) ? o.uCount : o.vCount;
}

int acrossCount(int side, const NurbsSurface& o) {
    return alongU(side) ? o.vCount : o.uCount;
}

// Fills the sample points and their closest pairs on the reference, solves the
// collocation system for the targets and leaves the control values in work.result.
int prepareSamples(double tol, int side, GrevilleSet& set, const NurbsSurface& o, const NurbsSurface& r,
                   const NurbsCurve& boundaryR, MatchWork& work) {
    // This gathers input only; solveTargets does the solving once the step has filled
    // work.targets. The parameter array is sized first because the projection is handed a raw
    // pointer to it.
    const int n = set.count;
    try {
        work.referenceParams.resize(static_cast<size_t>(n));
        work.targets.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    if (Match_SamplePoints(set, side, o, work.samplePoints))
        return 1;
    if (Match_ProjectToBoundary(tol, r, boundaryR, n, work.samplePoints.data(), work.referenceParams.data()))
        return 1;
    return 0;
}

// Turns derivative values at the sample parameters into control values by interpolating with the
// side's own knots and degree. The targets are overwritten: they are samples before the call and
// control values after it, one for each control point of the row. Returns 1 if the matrices cannot
// be allocated and 3 if back substitution fails.
int solveTargets(GrevilleSet& set, MatchWork& work) {
    const int n = set.count;
    if (LSQ_AllocMatrices(n, n, 4, work.matrix, work.rhs, work.result))
        return 1;
    Bspl_CollocationMatrix(n, set.params.data(), set.knots.data(), set.knotCount, set.degree,
                           work.matrix.data);
    for (int i = 0; i < n; ++i) {
        work.rhs.at(i, 0) = work.targets[i].x;
        work.rhs.at(i, 1) = work.targets[i].y;
        work.rhs.at(i, 2) = work.targets[i].z;
        work.rhs.at(i, 3) = work.targets[i].w;
    }
    // One factorisation serves the four right-hand columns x, y, z and w.
    LSQ_HouseholderQR(n, n, work.matrix, work.rhs, 4);
    if (LSQ_BackSubstitute(n, work.matrix, work.rhs, work.result, 4))
        return 3;
    for (int i = 0; i < n; ++i)
        work.targets[i] =
            HPoint{work.result.at(i, 0), work.result.at(i, 1), work.result.at(i, 2), work.result.at(i, 3)};
    return 0;
}

int fillSet(int side, const NurbsSurface& o, GrevilleSet& set) {
    if (GrevilleSet_FromSurface(side, o, set))
        return 1;
    return GrevilleSet_Compute(set);
}

}  // namespace

// All three rows are sized, though at most the first two are filled, because the update functions
// write into the row that follows the filled ones.
void Match_ExtractBoundaryRows(int both, int side, const NurbsSurface& o, std::vector<HPoint> rows[3]) {
    const int n = alongCount(side, o);
    const int levels = both ? 2 : 1;
    for (int k = 0; k < 3; ++k)
        rows[k].assign(static_cast<size_t>(n), HPoint{});
    for (int k = 0; k < levels && k < acrossCount(side, o); ++k) {
        for (int i = 0; i < n; ++i) {
            int r = 0, c = 0;
            rowIndex(side, o, k, i, r, c);
            const Pt3D& p = o.points[r][c];
            // Rows are held multiplied by the weight so that they combine linearly with
            // homogeneous derivatives: x = 3 with weight 2 is kept as 6 and 2.
            const double w = o.rational ? o.weights[r][c] : 1.0;
            rows[k][i] = HPoint{p.x * w, p.y * w, p.z * w, w};
        }
    }
}

// The fit uses displacements in space, because homogeneous derivatives also carry the change of
// weight. For example, o0 = (2, 0, 0, 2) and ru = (4, 0, 0, 2) add up to (6, 0, 0, 4), a
// displacement of 1.5 - 1 = 0.5 in x. The factors found are then applied to the homogeneous ru and
// rv, which makes the target a combination of the reference's own derivatives.
void Match_ProjectCrossDerivative(const HPoint& o0, const HPoint& ru, const HPoint& rv, const HPoint& oc,
                                  HPoint& target) {
    const double w = floorW(o0.w);
    const Pt3D p0(o0.x / w, o0.y / w, o0.z / w);
    const HPoint a = cartDiff(add(o0, ru), p0);
    const HPoint b = cartDiff(add(o0, rv), p0);
    const HPoint c = cartDiff(add(o0, oc), p0);
    double alpha = 0.0, beta = 0.0;
    HPoint proj;
    LSQ_Fit2(a, b, c, alpha, beta, proj);
    target = HPoint{alpha * ru.x + beta * rv.x, alpha * ru.y + beta * rv.y, alpha * ru.z + beta * rv.z,
                    alpha * ru.w + beta * rv.w};
}

namespace {

void crossKnots(int side, const NurbsSurface& o, const std::vector<double>*& K, int& p, int& n) {
    if (alongU(side)) {
        K = &o.vKnots;
        p = o.vDegree;
        n = o.vCount;
    } else {
        K = &o.uKnots;
        p = o.uDegree;
        n = o.uCount;
    }
}

HPoint axpy(const HPoint& x, double a, const HPoint& d) {
    return HPoint{x.x + a * d.x, x.y + a * d.y, x.z + a * d.z, x.w + a * d.w};
}

}  // namespace

// Solves the end derivative formula of a clamped B-spline for the control point next to the edge.
// With p = 3 and knots {0, 0, 0, 1, 1, 1}, a is 1/3. A boundary x of 0 and a derivative of 3 then
// put the new point at 1 on a start side, and at -1 on an end side, where inwards runs against the
// parameter.
void Match_UpdateRowG1(int side, const NurbsSurface& o, int n, const HPoint* d, std::vector<HPoint> rows[3]) {
    const std::vector<double>* K = nullptr;
    int p = 0, cn = 0;
    crossKnots(side, o, K, p, cn);
    if (p < 1)
        return;
    const bool start = side == 0 || side == 2;
    const double a = start ? ((*K)[p] - (*K)[0]) / p : ((*K)[cn + p - 2] - (*K)[cn - 2]) / p;
    for (int i = 0; i < n; ++i)
        rows[1][i] = axpy(rows[0][i], start ? a : -a, d[i]);
}

// Solves the second derivative formula for row 2, taking rows 0 and 1 as they stand. With p = 3
// and knots {0, 0, 0, 1, 1, 1}, s is 1 and e * g is 1/6, so x values 0 and 1 with a second
// derivative of 6 give 1 + 1 + 1 = 3.
void Match_UpdateRowG2(int side, const NurbsSurface& o, int n, const HPoint* d, std::vector<HPoint> rows[3]) {
    const std::vector<double>* Kp = nullptr;
    int p = 0, cn = 0;
    crossKnots(side, o, Kp, p, cn);
    // Degree 1 has no second derivative to set, and g would divide by zero.
    if (p < 2)
        return;
    const std::vector<double>& K = *Kp;
    const bool start = side == 0 || side == 2;
    for (int i = 0; i < n; ++i) {
        const HPoint& r0 = rows[0][i];
        const HPoint& r1 = rows[1][i];
        if (start) {
            // f divides e below, so a knot width of zero has to be floored.
            double f = (K[p] - K[0]) / p;
            if (std::fabs(f) < NURBS_EPSILON)
                f = NURBS_EPSILON;
            const double e = (K[p + 1] - K[1]) / p;
            const double g = (K[p] - K[1]) / (p - 1);
            const double s = e / f;
            rows[2][i] =
                HPoint{r1.x + (r1.x - r0.x) * s + e * g * d[i].x, r1.y + (r1.y - r0.y) * s + e * g * d[i].y,
                       r1.z + (r1.z - r0.z) * s + e * g * d[i].z, r1.w + (r1.w - r0.w) * s + e * g * d[i].w};
        } else {
            // The letters swap parts at this end: e is now the width next to the edge and the
            // divisor. The target keeps its plus sign, since a second derivative does not change
            // sign when the direction is reversed.
            double e = (K[cn + p - 2] - K[cn - 2]) / p;
            if (std::fabs(e) < NURBS_EPSILON)
                e = NURBS_EPSILON;
            const double f = (K[cn + p - 3] - K[cn - 3]) / p;
            const double g = (K[cn + p - 3] - K[cn - 2]) / (p - 1);
            const double s = f / e;
            rows[2][i] =
                HPoint{r1.x - (r0.x - r1.x) * s + f * g * d[i].x, r1.y - (r0.y - r1.y) * s + f * g * d[i].y,
                       r1.z - (r0.z - r1.z) * s + f * g * d[i].z, r1.w - (r0.w - r1.w) * s + f * g * d[i].w};
        }
    }
}

// A result of 2 covers two cases: a non-finite value stops the call with o unchanged, while a
// negative or near-zero weight is reported after the whole row has been written.
int Match_WriteRow(int side, int k, NurbsSurface& o, int n, const HPoint* row, int referenceRational) {
    if (n != alongCount(side, o) || k >= acrossCount(side, o) || k < 0)
        return 1;
    // A row with a non-finite value is refused before anything is written.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(row[i].x) || !std::isfinite(row[i].y) || !std::isfinite(row[i].z) ||
            !std::isfinite(row[i].w))
            return 2;
    // The row may carry weights taken from the reference, and these would be stored as 1.0 if o
    // stayed non-rational.
    if (referenceRational && !o.rational)
        o.rational = 1;
    bool bad = false;
    for (int i = 0; i < n; ++i) {
        double w = row[i].w;
        if (std::fabs(w) < NURBS_EPSILON) {
            w = NURBS_EPSILON;
            bad = true;
        } else if (w < 0.0) {
            bad = true;
        }
        int r = 0, c = 0;
        rowIndex(side, o, k, i, r, c);
        o.points[r][c] = Pt3D(row[i].x / w, row[i].y / w, row[i].z / w);
        o.weights[r][c] = o.rational ? w : 1.0;
    }
    return bad ? 2 : 0;
}

namespace {

// The opening both steps share: the Greville set filled again unless the
// caller reuses it, then the samples and their closest points on the reference.
int beginStep(double tol, int side, bool refill, GrevilleSet& set, const NurbsSurface& o,
              const NurbsSurface& r, const NurbsCurve& boundaryR, MatchWork& work) {
    // Reuse is valid only while o still has the knots from which the set was filled.
    if (refill) {
        if (const int code = fillSet(side, o, set))
            return code;
    }
    if (set.degree <= 0)
        return 2;
    return prepareSamples(tol, side, set, o, r, boundaryR, work) ? 1 : 0;
}

// The first derivative of o across the matched side at uv.
void crossDerivative(int side, const NurbsSurface& o, const SurfParam& uv, HPoint& out) {
    // Sides 0 and 1 run along u, so crossing them means differentiating by v.
    if (alongU(side))
        NurbsSurface_Derivative(side, o, uv, 0, 1, out);
    else
        NurbsSurface_Derivative(side, o, uv, 1, 0, out);
}

// Writes the solved control row k back: 4 when a weight was not positive or a
// value not finite (nothing written), 1 when the row does not fit, else 0.
int writeSolvedRow(int side, int k, NurbsSurface& o, const GrevilleSet& set, const MatchWork& work,
                   int referenceRational) {
    const int w = Match_WriteRow(side, k, o, set.count, work.rows[k].data(), referenceRational);
    if (w == 2)
        return 4;
    return w == 1 ? 1 : 0;
}

}  // namespace

// Row 0 is read but not written, so the edge itself stays where it is. The order of fit, solve and
// row update matters, because the update needs control values rather than samples. The driver
// turns a result of 4 into MatchBadWeight.
int Match_StepG1(double tol, int side, int reuseSamples, GrevilleSet& set, NurbsSurface& o,
                 const NurbsSurface& r, const NurbsCurve& boundaryR) {
    MatchWork work;
    if (const int code = beginStep(tol, side, reuseSamples != 1, set, o, r, boundaryR, work))
        return code;
    Match_ExtractBoundaryRows(0, side, o, work.rows);
    for (int i = 0; i < set.count; ++i) {
        HPoint ru, rv, o0, oc;
        NurbsSurface_Derivative(side, r, work.referenceParams[i], 1, 0, ru);
        NurbsSurface_Derivative(side, r, work.referenceParams[i], 0, 1, rv);
        SurfParam uvO;
        // The reference is evaluated at its closest point and o at its own Greville parameter,
        // since the two edges may be parameterised differently.
        Match_SideParam(side, set.params[i], o, uvO);
        NurbsSurface_Derivative(side, o, uvO, 0, 0, o0);
        crossDerivative(side, o, uvO, oc);
        Match_ProjectCrossDerivative(o0, ru, rv, oc, work.targets[i]);
    }
    if (const int code = solveTargets(set, work))
        return code;
    Match_UpdateRowG1(side, o, set.count, work.targets.data(), work.rows);
    return writeSolvedRow(side, 1, o, set, work, r.rational);
}

// Only row 2 is written. On a clamped side, position and first derivative at the edge depend on
// rows 0 and 1 alone, so the tangent match reached earlier is kept. Iteration 1 relies on the set
// the caller has already filled.
int Match_StepG2(double tol, int side, int iteration, GrevilleSet& set, NurbsSurface& o,
                 const NurbsSurface& r, const NurbsCurve& boundaryR) {
    MatchWork work;
    if (const int code = beginStep(tol, side, iteration != 1, set, o, r, boundaryR, work))
        return code;
    Match_ExtractBoundaryRows(1, side, o, work.rows);
    for (int i = 0; i < set.count; ++i) {
        const SurfParam uvR = work.referenceParams[i];
        HPoint rv, rvv, ru, ruv, ruu, oc;
        NurbsSurface_Derivative(side, r, uvR, 0, 1, rv);
        NurbsSurface_Derivative(side, r, uvR, 0, 2, rvv);
        NurbsSurface_Derivative(side, r, uvR, 1, 0, ru);
        NurbsSurface_Derivative(side, r, uvR, 1, 1, ruv);
        NurbsSurface_Derivative(side, r, uvR, 2, 0, ruu);
        SurfParam uvO;
        Match_SideParam(side, set.params[i], o, uvO);
        crossDerivative(side, o, uvO, oc);
        double a = 0.0, b = 0.0;
        HPoint proj;
        LSQ_Fit2(ru, rv, oc, a, b, proj);
        // This is the reference's second derivative along the direction (a, b): for a = 1 and b =
        // 2 it is ruu + 4 ruv + 4 rvv.
        work.targets[i] = HPoint{a * a * ruu.x + 2 * a * b * ruv.x + b * b * rvv.x,
                                 a * a * ruu.y + 2 * a * b * ruv.y + b * b * rvv.y,
                                 a * a * ruu.z + 2 * a * b * ruv.z + b * b * rvv.z,
                                 a * a * ruu.w + 2 * a * b * ruv.w + b * b * rvv.w};
    }
    if (const int code = solveTargets(set, work))
        return code;
    Match_UpdateRowG2(side, o, set.count, work.targets.data(), work.rows);
    return writeSolvedRow(side, 2, o, set, work, r.rational);
}
