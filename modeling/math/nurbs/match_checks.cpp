// Continuity measures of the surface matching: the angle between normals and the
// relative difference of curvatures across the side at the check points, and the
// knot to insert under the worst point.
#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/math/nurbs/surface_match.h"

#include <cmath>
#include <new>

namespace {

// Values near zero of either sign become +NURBS_EPSILON; larger negative weights pass unchanged.
double floorW(double w) {
    return std::fabs(w) < NURBS_EPSILON ? NURBS_EPSILON : w;
}

HPoint add(const HPoint& a, const HPoint& b) {
    return HPoint{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Pt3D cart(const HPoint& h) {
    const double w = floorW(h.w);
    return Pt3D(h.x / w, h.y / w, h.z / w);
}

Pt3D sub(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

double dot3(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Curvature of a curve with first derivative t and second derivative n, |t x n| / |t|^3. It is
// never negative, and the floor covers a vanishing tangent.
double curvature(const Pt3D& t, const Pt3D& n) {
    const double l = Vec3_Length(t);
    double l3 = l * l * l;
    if (l3 < NURBS_EPSILON)
        l3 = NURBS_EPSILON;
    return Vec3_Length(Vec3_Cross(t, n)) / l3;
}

bool alongU(int side) {
    return side == 0 || side == 1;
}

}  // namespace

// The result lies in -1..1, and its sign depends on how the two surfaces are oriented.
void Match_NormalCosine(int side, const NurbsSurface& r, SurfParam uvR, const NurbsSurface& o, SurfParam uvO,
                        double& cos) {
    HPoint o0, ou, ov, ru, rv;
    NurbsSurface_Derivative(side, o, uvO, 0, 0, o0);
    NurbsSurface_Derivative(side, o, uvO, 1, 0, ou);
    NurbsSurface_Derivative(side, o, uvO, 0, 1, ov);
    NurbsSurface_Derivative(side, r, uvR, 1, 0, ru);
    NurbsSurface_Derivative(side, r, uvR, 0, 1, rv);
    const Pt3D p0 = cart(o0);
    // Adding a homogeneous derivative to the point and projecting gives a vector parallel to the
    // true derivative, scaled by w / (w + w'). The derivatives of r are added to the point of o
    // too, which presumes that the surfaces already meet there.
    Pt3D nO = Vec3_Cross(sub(cart(add(o0, ou)), p0), sub(cart(add(o0, ov)), p0));
    Pt3D nR = Vec3_Cross(sub(cart(add(o0, ru)), p0), sub(cart(add(o0, rv)), p0));
    Vec3_NormalizeFloored(nO);
    Vec3_NormalizeFloored(nR);
    if (Vec3_Length(nO) >= NURBS_EPSILON && Vec3_Length(nR) >= NURBS_EPSILON)
        cos = dot3(nO, nR);
    else
        cos = 1.0;
    // Written negated so that NaN enters the branch too; it becomes 1.0, while values below -1 are
    // clamped.
    if (!(cos >= -1.0))
        cos = std::isnan(cos) ? 1.0 : -1.0;
    if (cos > 1.0)
        cos = 1.0;
}

void Match_CurvatureDifference(double cosTol, int side, const NurbsSurface& r, SurfParam uvR,
                               const NurbsSurface& o, SurfParam uvO, double& diff) {
    HPoint ru, rv, ruu, ruv, rvv, o0, oc, occ;
    NurbsSurface_Derivative(side, r, uvR, 1, 0, ru);
    NurbsSurface_Derivative(side, r, uvR, 0, 1, rv);
    NurbsSurface_Derivative(side, r, uvR, 2, 0, ruu);
    NurbsSurface_Derivative(side, r, uvR, 1, 1, ruv);
    NurbsSurface_Derivative(side, r, uvR, 0, 2, rvv);
    NurbsSurface_Derivative(side, o, uvO, 0, 0, o0);
    // Takes the derivatives of o that lead across the edge: in v for sides 0 and 1, in u for the
    // others.
    if (alongU(side)) {
        NurbsSurface_Derivative(side, o, uvO, 0, 1, oc);
        NurbsSurface_Derivative(side, o, uvO, 0, 2, occ);
    } else {
        NurbsSurface_Derivative(side, o, uvO, 1, 0, oc);
        NurbsSurface_Derivative(side, o, uvO, 2, 0, occ);
    }
    double a = 0.0, b = 0.0;
    HPoint proj;
    // Expresses the cross direction of o in the tangents of r, so that both curvatures are
    // measured along the same direction.
    LSQ_Fit2(ru, rv, oc, a, b, proj);
    // The second derivative of r along a * u + b * v, by the chain rule; the mixed term counts
    // twice.
    const HPoint c{
        a * a * ruu.x + 2 * a * b * ruv.x + b * b * rvv.x, a * a * ruu.y + 2 * a * b * ruv.y + b * b * rvv.y,
        a * a * ruu.z + 2 * a * b * ruv.z + b * b * rvv.z, a * a * ruu.w + 2 * a * b * ruv.w + b * b * rvv.w};
    const Pt3D p0 = cart(o0);
    const double k1 = curvature(sub(cart(add(o0, proj)), p0), sub(cart(add(o0, c)), p0));
    const double k2 = curvature(sub(cart(add(o0, oc)), p0), sub(cart(add(o0, occ)), p0));
    const double d = std::fabs(k1 - k2);
    const double s = k1 + k2;
    // A relative difference between 0 and 1: curvatures 3 and 1 give 2 / 4 = 0.5. Nearly flat
    // pairs and small absolute differences count as 0; with cosTol = 0.99 the difference must
    // reach 0.05.
    diff = (s >= NURBS_EPSILON && d >= (1.0 - cosTol) * 5.0) ? d / s : 0.0;
    if (!std::isfinite(diff))
        diff = 0.0;
}

// Compares only the parameter running along the edge, within an absolute distance of 0.01. An
// empty log makes every point acceptable.
int Match_FarFromInsertedKnots(const NurbsContext& context, int side, SurfParam uv) {
    const double t = alongU(side) ? uv.u : uv.v;
    for (double value : context.knotLog)
        if (std::fabs(value - t) < 0.01)
            return 0;
    return 1;
}

namespace {

// The shared part of both checks: check points, worst candidate, span to split.
// measure(i) returns the badness of check point i and whether it is a candidate.
template <class Measure>
int checkSide(const NurbsContext& context, double tol, int side, const GrevilleSet& set,
              const NurbsSurface& o, const NurbsSurface& r, const NurbsCurve& boundaryR, int direction,
              int& notConverged, SurfParam& knotPos, bool smallerIsWorse, Measure measure) {
    // Check points lie midway between neighbouring Greville parameters, one fewer than the
    // parameters. A set with fewer than two has nothing to check and counts as converged.
    const int count = set.count - 1;
    notConverged = 0;
    if (count <= 0)
        return 0;
    std::vector<SurfParam> uvO, uvR;
    std::vector<Pt3D> points;
    try {
        uvO.resize(static_cast<size_t>(count));
        uvR.resize(static_cast<size_t>(count));
        points.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        SurfParam a, b;
        Match_SideParam(side, set.params[i], o, a);
        Match_SideParam(side, set.params[i + 1], o, b);
        uvO[i] = SurfParam{(a.u + b.u) * 0.5, (a.v + b.v) * 0.5};
        double w = 1.0;
        if (NurbsSurface_PointAt(o, uvO[i].u, uvO[i].v, points[i], w) == 1)
            return 1;
    }
    if (Match_ProjectToBoundary(tol, r, boundaryR, count, points.data(), uvR.data()))
        return 1;
    int worst = -1;
    double worstValue = 0.0;
    for (int k = 0; k < count; ++k) {
        // direction here sets the scan order, not u or v. The comparison below is strict, so among
        // equal values the first one met wins and the order decides.
        const int i = direction == 1 ? k : count - 1 - k;
        double value = 0.0;
        if (!measure(uvR[i], uvO[i], value))
            continue;
        // Points near logged knots are passed over, which keeps one place from being split again
        // and again. notConverged can therefore stay 0 although such a point still misses the
        // tolerance.
        if (!Match_FarFromInsertedKnots(context, side, uvO[i]))
            continue;
        if (worst < 0 || (smallerIsWorse ? value < worstValue : value > worstValue)) {
            worst = i;
            worstValue = value;
        }
    }
    if (worst < 0)
        return 0;
    const bool u = alongU(side);
    const std::vector<double>& K = u ? o.uKnots : o.vKnots;
    const std::vector<int>& M = u ? o.uMult : o.vMult;
    const int p = u ? o.uDegree : o.vDegree;
    const int n = u ? o.uCount : o.vCount;
    const double t = u ? uvO[worst].u : uvO[worst].v;
    int out = 0;
    int span = Knots_FindSpan(t, K.data(), M.data(), p, n, out);
    const int start = span;
    // Spans shorter than the knot tolerance cannot take a middle knot, so the search moves on. It
    // gives up with 2 when the spans run out or it is back at the start.
    while (!(K[span + 1] - K[span] >= NURBS_KNOT_TOL)) {
        if (Knots_NextSpan(span, M.data(), p, static_cast<int>(K.size())) == 1)
            return 2;
        if (span == start)
            return 2;
    }
    // The new knot goes to the middle of the span, not to the worst point: a worst point at 0.3 in
    // the span 0..1 yields 0.5. The other coordinate stays on the edge.
    knotPos = uvO[worst];
    (u ? knotPos.u : knotPos.v) = (K[span] + K[span + 1]) * 0.5;
    notConverged = 1;
    return 0;
}

}  // namespace

int Match_CheckG1(const NurbsContext& context, double tol, double cosTol, int side, const GrevilleSet& set,
                  const NurbsSurface& o, const NurbsSurface& r, const NurbsCurve& boundaryR, int direction,
                  int& notConverged, SurfParam& knotPos) {
    // The absolute value makes opposite normals count as smooth. With cosTol = 0.999, values of
    // 0.995 and 0.98 are both candidates, and 0.98 is the worse.
    return checkSide(context, tol, side, set, o, r, boundaryR, direction, notConverged, knotPos, true,
                     [&](SurfParam uvR, SurfParam uvO, double& value) {
                         double c = 1.0;
                         Match_NormalCosine(side, r, uvR, o, uvO, c);
                         value = std::fabs(c);
                         return value < cosTol;
                     });
}

int Match_CheckG2(const NurbsContext& context, double tol, double cosTol, double curvTol, int side,
                  const GrevilleSet& set, const NurbsSurface& o, const NurbsSurface& r,
                  const NurbsCurve& boundaryR, int direction, int& notConverged, SurfParam& knotPos) {
    // Here the larger value is worse. curvTol limits the relative difference, while cosTol only
    // sets the absolute difference below which curvatures count as equal.
    return checkSide(context, tol, side, set, o, r, boundaryR, direction, notConverged, knotPos, false,
                     [&](SurfParam uvR, SurfParam uvO, double& value) {
                         double d = 0.0;
                         Match_CurvatureDifference(cosTol, side, r, uvR, o, uvO, d);
                         value = d;
                         return value > curvTol;
                     });
}
