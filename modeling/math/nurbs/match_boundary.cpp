// Boundary correspondence of the surface matching: which side of the changed
// surface the edge lies on, the sample parameters along it, and the closest point
// on the reference surface's edge for any point near it.
#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/math/nurbs/surface_match.h"

#include <cmath>
#include <new>

// The curve lives in the parameter plane of s, with x as u and y as v. Its end points may be
// corners, which touch two sides at once, so the midpoint of the first and last control points
// decides.
void Match_BoundarySide(const NurbsCurve& curve, const NurbsSurface& s, int& side) {
    const Pt3D& a = curve.points.front();
    const Pt3D& b = curve.points.back();
    const double mu = (a.x + b.x) * 0.5;
    const double mv = (a.y + b.y) * 0.5;
    const double uMin = s.uKnots[s.uDegree - 1], uMax = s.uKnots[s.uKnotCount - s.uDegree];
    const double vMin = s.vKnots[s.vDegree - 1], vMax = s.vKnots[s.vKnotCount - s.vDegree];
    const double du0 = std::fabs(mu - uMin), du1 = std::fabs(mu - uMax);
    const double dv0 = std::fabs(mv - vMin), dv1 = std::fabs(mv - vMax);
    double wu = std::fabs(uMax - uMin), wv = std::fabs(vMax - vMin);
    if (wu < NURBS_EPSILON)
        wu = NURBS_EPSILON;
    if (wv < NURBS_EPSILON)
        wv = NURBS_EPSILON;
    const int uSide = du0 < du1 ? 2 : 3;
    const double du = du0 < du1 ? du0 : du1;
    const int vSide = dv0 < dv1 ? 0 : 1;
    const double dv = dv0 < dv1 ? dv0 : dv1;
    // Distances are compared relative to the domain widths. With u in 0..10, v in 0..1 and
    // midpoint (9, 0.6), the raw distances 1 and 0.4 would favour v, but 0.1 against 0.4 selects
    // side 3. A tie goes to the v side.
    side = (du / wu < dv / wv) ? uSide : vSide;
}

// Copies the knots that run along the edge, so the set does not follow later insertions into the
// surface and has to be refilled after them. The parameters are emptied here; GrevilleSet_Compute
// must run next.
int GrevilleSet_FromSurface(int side, const NurbsSurface& s, GrevilleSet& set) {
    try {
        const bool alongU = side == 0 || side == 1;
        set.degree = alongU ? s.uDegree : s.vDegree;
        set.knots = alongU ? s.uKnots : s.vKnots;
        set.knotCount = static_cast<int>(set.knots.size());
        set.count = 0;
        set.params.clear();
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int GrevilleSet_Compute(GrevilleSet& set) {
    if (set.degree <= 0) {
        set.count = 0;
        return 2;
    }
    const int p = set.degree;
    // One parameter per control point, each the mean of p consecutive knots. Degree 2 with knots 0
    // 0 1 2 2 gives four: 0, 0.5, 1.5 and 2.
    const int count = set.knotCount - p + 1;
    try {
        set.params.assign(static_cast<size_t>(count > 0 ? count : 0), 0.0);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        double sum = 0.0;
        for (int k = 0; k < p; ++k)
            sum += set.knots[i + k];
        set.params[i] = sum / p;
    }
    set.count = count;
    return 0;
}

// Sides 0 and 1 hold v at its lower and upper domain limit while t runs in u; side 2 holds u at
// its lower limit, and any other value is treated as side 3.
void Match_SideParam(int side, double t, const NurbsSurface& s, SurfParam& uv) {
    switch (side) {
        case 0:
            uv = SurfParam{t, s.vKnots[s.vDegree - 1]};
            break;
        case 1:
            uv = SurfParam{t, s.vKnots[s.vKnotCount - s.vDegree]};
            break;
        case 2:
            uv = SurfParam{s.uKnots[s.uDegree - 1], t};
            break;
        default:
            uv = SurfParam{s.uKnots[s.uKnotCount - s.uDegree], t};
            break;
    }
}

int Match_SamplePoints(const GrevilleSet& set, int side, const NurbsSurface& s, std::vector<Pt3D>& points) {
    try {
        points.resize(static_cast<size_t>(set.count));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    for (int i = 0; i < set.count; ++i) {
        SurfParam uv;
        Match_SideParam(side, set.params[i], s, uv);
        double w = 1.0;
        // Only the code 1 stops the sampling; any other result is accepted. The weight is not
        // passed on.
        if (NurbsSurface_PointAt(s, uv.u, uv.v, points[i], w) == 1)
            return 1;
    }
    return 0;
}

namespace {

// Evaluates in two stages: the boundary curve gives a (u, v) pair, and the reference surface maps
// it to space. uv is already written when the second stage fails.
bool boundaryPoint(const NurbsSurface& reference, const NurbsCurve& boundary, double t, SurfParam& uv,
                   Pt3D& p) {
    Pt3D c;
    double w = 1.0;
    if (NurbsCurve_PointAt(boundary.rational, boundary.degree, boundary.count, boundary.points.data(),
                           boundary.weights.data(), boundary.knots.data(), boundary.mult.data(), t, c,
                           w) == 1)
        return false;
    uv = SurfParam{c.x, c.y};
    return NurbsSurface_PointAt(reference, uv.u, uv.v, p, w) != 1;
}

}  // namespace

// Bisects between two neighbouring samples, dropping the end that is farther from the target. On a
// straight unit edge with the target at 0.3, the midpoints are 0.5, 0.25, 0.375 and so on. ta may
// be larger than tb. uv receives the last midpoint evaluated, also when the cap ends the loop with
// 0.
int Match_RefineClosest(const NurbsSurface& reference, const NurbsCurve& boundary, double ta, double tb,
                        const Pt3D& pa, const Pt3D& pb, const Pt3D& target, double tol, SurfParam& uv) {
    double da = Vec3_Distance(pa, target);
    double db = Vec3_Distance(pb, target);
    double previous = 0.0;
    // The halving is capped: the distance criteria alone need not end it.
    for (int halving = 0; halving < 60; ++halving) {
        const double c = (ta + tb) * 0.5;
        Pt3D p;
        if (!boundaryPoint(reference, boundary, c, uv, p))
            return 1;
        const double d = Vec3_Distance(p, target);
        // A NaN distance fails every comparison below and would otherwise run to the cap and be
        // reported as success.
        if (!std::isfinite(d))
            return 1;
        if (da < db) {
            db = d;
            tb = c;
        } else {
            da = d;
            ta = c;
        }
        if (d < tol || std::fabs(d - previous) < tol)
            return 0;
        previous = d;
    }
    return 0;
}

int Match_ProjectToBoundary(double tol, const NurbsSurface& reference, const NurbsCurve& boundary, int n,
                            const Pt3D* points, SurfParam* params) {
    const int q = boundary.degree;
    const int nc = boundary.count;
    std::vector<double> ts;
    std::vector<SurfParam> uvs;
    std::vector<Pt3D> ps;
    try {
        int lastSpan = -1;
        for (int i = q - 1; i <= nc - 2; ++i)
            if (i >= 0 && boundary.knots[i + 1] > boundary.knots[i])
                lastSpan = i;
        for (int i = q - 1; i <= nc - 2; ++i) {
            if (i < 0 || !(boundary.knots[i + 1] > boundary.knots[i]))
                continue;
            // Each non-empty span gives 19 samples from its start, and the last one adds its end.
            // Span starts therefore sit at multiples of 19: three spans give 58 samples, with
            // knots at 0, 19, 38 and 57.
            const int samples = i == lastSpan ? 20 : 19;
            const double a = boundary.knots[i], b = boundary.knots[i + 1];
            for (int g = 0; g < samples; ++g) {
                const double t = a + g * (b - a) / 19.0;
                SurfParam uv;
                Pt3D p;
                if (!boundaryPoint(reference, boundary, t, uv, p))
                    return 1;
                ts.push_back(t);
                uvs.push_back(uv);
                ps.push_back(p);
            }
        }
    } catch (const std::bad_alloc&) {
        return 1;
    }
    const int count = static_cast<int>(ps.size());
    // Without samples there is nothing to compare against: the match cannot go on.
    if (count == 0)
        return 1;
    for (int l = 0; l < n; ++l) {
        const Pt3D& x = points[l];
        int best = 0;
        double bestD = Vec3_Distance(ps[0], x);
        // The coarse pass compares only the samples at knots; the passes below then search one
        // span's worth of samples on each side of the winner.
        for (int k = 19; k < count; k += 19) {
            const double d = Vec3_Distance(ps[k], x);
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        // best moves during the search, so the centre is kept apart. The index wraps round, which
        // joins the ends of a closed boundary.
        const int centre = best;
        for (int k = 1; k <= 19; ++k) {
            const int idx = (centre + k) % count;
            const double d = Vec3_Distance(ps[idx], x);
            if (d < bestD) {
                bestD = d;
                best = idx;
            }
        }
        // With a single span the 19 forward steps have already visited all 20 samples. The double
        // modulo below keeps the index non-negative.
        if (count > 20) {
            for (int k = 1; k <= 19; ++k) {
                const int idx = ((centre - k) % count + count) % count;
                const double d = Vec3_Distance(ps[idx], x);
                if (d < bestD) {
                    bestD = d;
                    best = idx;
                }
            }
        }
        // The nearest sample is the fallback, kept when it is close enough or when the refinement
        // fails.
        params[l] = uvs[best];
        if (bestD >= tol / 10.0) {
            // Neighbours do not wrap here: the bisection needs adjacent parameters, and pairing
            // the last sample with the first would span the whole curve. -1 marks a missing
            // neighbour.
            const double dPlus = best + 1 < count ? Vec3_Distance(ps[best + 1], x) : -1.0;
            const double dMinus = best - 1 >= 0 ? Vec3_Distance(ps[best - 1], x) : -1.0;
            int other = -1;
            if (dPlus >= 0.0 && (dMinus < 0.0 || dPlus < dMinus))
                other = best + 1;
            else if (dMinus >= 0.0)
                other = best - 1;
            if (other >= 0) {
                SurfParam uv;
                if (Match_RefineClosest(reference, boundary, ts[best], ts[other], ps[best], ps[other], x,
                                        tol / 10.0, uv) == 0)
                    params[l] = uv;
            }
        }
    }
    return 0;
}
