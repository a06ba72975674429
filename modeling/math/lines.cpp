// Lines, planes and intersections: the routines of lines.h.
#include "modeling/math/lines.h"

#include "modeling/math/geom_context.h"

#include <algorithm>
#include <cmath>

#include "modeling/math/matrix3d.h"
#include "modeling/math/num.h"

namespace {

// This one bound serves several kinds of quantity: coordinate gaps, lengths, the cosine between a
// unit normal and a unit direction, an area sum and components of unit vectors. Changing it moves
// all those tests together.
constexpr double kCoincident = 1e-6;
// Compared with a squared length, so directions shorter than about 3.2e-5 count as having none.
constexpr double kMinSquaredDir = 1e-9;
constexpr double kMinDet2D = 1e-5;
constexpr double kMinPlaneNormal = 0.0001;
constexpr double kMinDet3 = 1e-11;
constexpr double kParamSlack = 1e-6;

bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kCoincident && std::fabs(a.y - b.y) < kCoincident &&
           std::fabs(a.z - b.z) < kCoincident;
}

// Exact, with no tolerance: only a true zero gives 0.
int Sign(double v) {
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

// The two coordinates of a principal plane.
void PlaneCoords(const Pt3D& p, int code, double* s, double* t) {
    switch (code) {
        case GEOM_PLANE_YZ:
            *s = p.y;
            *t = p.z;
            break;
        case GEOM_PLANE_XZ:
            *s = p.x;
            *t = p.z;
            break;
        // The view code lands here too, since GEOM_IntersectLines has by then carried its points
        // into view coordinates.
        default:
            *s = p.x;
            *t = p.y;
            break;
    }
}

}  // namespace

// Returns the foot's fraction along a-b, unclamped: below 0 or above 1 means the foot lies beyond
// an end, and callers must test for that.
double Pt3D_ProjectOnSegment(const Pt3D& p, const Pt3D& a, const Pt3D& b, Pt3D* out) {
    if (Coincide(p, a)) {
        out->Copy(a);
        return 0.0;
    }
    if (Coincide(p, b)) {
        out->Copy(b);
        return 1.0;
    }
    const Pt3D d = b - a;
    const double q = d * d;
    // A segment too short to give a direction answers fraction 0, so the foot is a and nothing is
    // divided by a tiny number.
    const double t = q > kMinSquaredDir ? ((p - a) * d) / q : 0.0;
    const Pt3D foot = a + d * t;
    out->Copy(foot);
    return t;
}

Pt3D& Pt3D_ProjectOnPlane(Pt3D* out, const Pt3D& p, const Pt3D& n, const Pt3D& o) {
    const double s = Pt3D_Dot(p, n, o);
    Pt3D shift;
    Pt3D_WithLength(&shift, n, s);
    return out->Copy(p - shift);
}

// The distance is signed, positive on the side of (a - b) ^ (c - b). That is the opposite side to
// Pt3D_TriangleNormal for the same corner order. With a = (1,0,0), b the origin and c = (0,1,0),
// the point (0,0,5) gives 5.
double Pt3D_PlaneDistance(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    Pt3D n = (a - b) ^ (c - b);
    n.Normalize();
    return n * (p - b);
}

Pt3D& Pt3D_TriangleNormal(Pt3D* out, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    Pt3D n = (b - a) ^ (c - a);
    n.Normalize();
    return out->Copy(n);
}

// Allows for a quadrilateral with two equal neighbouring corners by taking three corners that
// avoid the collapsed side. Each choice follows the order a, b, c, d round the outline, so the
// normal keeps its side.
Pt3D& Pt3D_QuadNormal(Pt3D* out, const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d) {
    const double bc = Pt3D_Distance(b, c);
    const double ab = Pt3D_Distance(a, b);
    if (bc > 0.0 && ab > 0.0)
        return Pt3D_TriangleNormal(out, a, b, c);
    if (bc > 0.0 && Pt3D_Distance(c, d) > 0.0)
        return Pt3D_TriangleNormal(out, b, c, d);
    return Pt3D_TriangleNormal(out, c, d, a);
}

bool Pt3D_Collinear(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    if ((a - b).Length() < kCoincident || (c - b).Length() < kCoincident)
        return true;
    // The foot is not limited to the stretch a-c, so b may lie beyond either end and still be
    // collinear.
    Pt3D foot;
    Pt3D_ProjectOnSegment(b, a, c, &foot);
    return Pt3D_Distance(b, foot) < kCoincident;
}

bool GEOM_SegmentPlaneIntersect(const Pt3D& a, const Pt3D& b, const Pt3D& P, const Pt3D& n, Pt3D* out) {
    const double d1 = (a - P) * n;
    const double d2 = (b - P) * n;
    // Equal signs include two zeros, so a segment lying in the plane is no hit, while one with a
    // single end on the plane is. Differing signs also keep the divisor below from being zero.
    if (Sign(d1) == Sign(d2))
        return false;
    // Only the ratio matters, so n need not be a unit vector: distances 2 and -6 give 2 / 8 = 0.25
    // of the way from a.
    const double t = std::fabs(d1) / (std::fabs(d1) + std::fabs(d2));
    Pt3D_Lerp(t, a, b, out);
    return true;
}

bool GEOM_LinePlaneIntersect(Pt3D* out, const Pt3D& L, const Pt3D& d, const Pt3D& n, const Pt3D& P) {
    if (out == nullptr)
        return false;
    // The parallel test is made on unit vectors so that it does not depend on
    // how long the caller's normal and direction happen to be.
    Pt3D un = n;
    Pt3D ud = d;
    if (!un.Normalize() || !ud.Normalize())
        return false;
    if (std::fabs(un * ud) <= kCoincident)
        return false;
    // Uses the caller's d, not the unit copy, because the step below is taken in multiples of d.
    // The length of un cancels out.
    const double t = (un * (P - L)) / (un * d);
    Pt3D_AddScaled(t, d, L, out);
    return true;
}

int GEOM_DominantAxis(Pt3D v) {
    const double X = std::fabs(v.x);
    const double Y = std::fabs(v.y);
    const double Z = std::fabs(v.z);
    // The tests run in order and later ones win ties: (1,1,0) gives 2, while (1,1,1) and the zero
    // vector give 3. The 0 survives only when a component is NaN.
    int axis = 0;
    if (X >= Y && X >= Z)
        axis = 1;
    if (X <= Y && Y >= Z)
        axis = 2;
    if (X <= Z && Y <= Z)
        axis = 3;
    return axis;
}

int GEOM_Orientation(const Pt3D& p, const Pt3D& o, const Pt3D& q, int planeCode) {
    const Pt3D u = p - o;
    const Pt3D w = q - o;
    if (planeCode == GEOM_PLANE_CHOOSE) {
        Pt3D n = u ^ w;
        n.Normalize();
        planeCode = GEOM_DominantAxis(n);
    }
    // A - B is one component of u ^ w, negated for the XZ plane. In XY, p = (1,0,0) and q =
    // (0,1,0) about the origin give A = 1, B = 0 and the answer 1. An unlisted code leaves both
    // zero and answers 0, just as collinear points do.
    double A = 0.0;
    double B = 0.0;
    switch (planeCode) {
        case GEOM_PLANE_YZ:
            A = w.z * u.y;
            B = u.z * w.y;
            break;
        case GEOM_PLANE_XZ:
            A = w.z * u.x;
            B = u.z * w.x;
            break;
        case GEOM_PLANE_XY:
            A = w.y * u.x;
            B = u.y * w.x;
            break;
        default:
            break;
    }
    return A > B ? 1 : (A < B ? -1 : 0);
}

bool GEOM_IntersectLines(const Pt3D& P0in, const Pt3D& P1in, const Pt3D& P2in, const Pt3D& P3in, Pt3D* out,
                         double* params, int planeCode, short unbounded, double /*tol*/) {
    // Copies first: out may be one of the inputs, and it is written at once.
    const Pt3D P0 = P0in, P1 = P1in, P2 = P2in, P3 = P3in;
    out->Copy(P0);
    if (planeCode == GEOM_PLANE_CHOOSE) {
        // Parallel lines have no cross product of directions; the plane that
        // holds them comes from the second line's start instead.
        Pt3D m = (P1 - P0) ^ (P3 - P2);
        const Pt3D D = (P1 - P0) ^ (P2 - P1);
        if (m.Length() < D.Length())
            m = D;
        m.Normalize();
        if (m.Length() < kMinPlaneNormal)
            return false;
        planeCode = GEOM_DominantAxis(m);
    }
    if (planeCode < GEOM_PLANE_YZ || planeCode > GEOM_PLANE_VIEW)
        return false;

    Pt3D pts[4] = {P0, P1, P2, P3};
    if (planeCode == GEOM_PLANE_VIEW)
        GEOM_Context().WorldToViewPoints(pts, 4);
    double s[4];
    double t[4];
    for (int i = 0; i < 4; ++i)
        PlaneCoords(pts[i], planeCode, &s[i], &t[i]);

    // Solves r + u1 * e + u2 * f = 0 by Cramer's rule, with f running backwards from P3 to P2. For
    // (0,0)-(4,0) and (1,-1)-(1,1), det is -8, u1 is 0.25 and u2 is 0.5.
    const double es = s[1] - s[0], et = t[1] - t[0];
    const double fs = s[2] - s[3], ft = t[2] - t[3];
    const double rs = s[0] - s[2], rt = t[0] - t[2];
    const double det = es * ft - et * fs;
    // Parallel is judged by the angle for short lines: an absolute bound
    // would take two short segments meeting at a slight turn (the sides of
    // a finely divided outline) for parallel. Lines of unit length and more
    // keep the absolute bound.
    const double lengths = std::hypot(es, et) * std::hypot(fs, ft);
    // The comparison must admit equality: a line of zero length makes both sides 0 and has to be
    // refused before the division.
    if (std::fabs(det) <= kMinDet2D * std::min(1.0, lengths))
        return false;
    const double u1 = (rt * fs - rs * ft) / det;
    const double u2 = (et * rs - es * rt) / det;
    if (unbounded == 0) {
        // The slack is a fraction of each line's length, not a distance.
        const double lo = -kParamSlack;
        const double hi = 1.0 + kParamSlack;
        if (u1 < lo || u1 > hi || u2 < lo || u2 > hi)
            return false;
    }
    // The fraction found in the flat plane is applied to the original first line. For skew lines
    // the answer therefore lies on the first line and meets the second only in projection.
    out->Copy(P0 + (P1 - P0) * u1);
    if (params != nullptr) {
        params[0] = u1;
        params[1] = u2;
    }
    return true;
}

bool GEOM_ThreePlanesPoint(const double plane1[4], const double plane2[4], const double plane3[4],
                           Pt3D* out) {
    // The rows are copied because the solver takes writable ones and the planes are const.
    double r0[4] = {plane1[0], plane1[1], plane1[2], plane1[3]};
    double r1[4] = {plane2[0], plane2[1], plane2[2], plane2[3]};
    double r2[4] = {plane3[0], plane3[1], plane3[2], plane3[3]};
    double* rows[3] = {r0, r1, r2};
    double x[3] = {0.0, 0.0, 0.0};
    if (NUM_SolveLinear(3, rows, x) == 0)
        return false;
    out->Set(x[0], x[1], x[2]);
    return true;
}

bool GEOM_PlaneEquation(const Pt3D& P, const Pt3D& n, double out[4]) {
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    // Makes n * X + out[3] zero for points X of the plane. n is not normalised: P = (0,0,5) with n
    // = (0,0,2) gives 0, 0, 2, -10.
    out[3] = -(n * P);
    return true;
}

bool GEOM_TriangleWeights(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c, double* wa, double* wb,
                          double* wc) {
    // Each corner is weighted by twice the area of the triangle p makes with the other two, so p
    // at a gives 1, 0, 0. Lengths carry no sign, so these are barycentric weights only while p
    // lies within the triangle.
    double ka = ((b - p) ^ (c - p)).Length();
    double kb = ((c - p) ^ (a - p)).Length();
    double kc = ((a - p) ^ (b - p)).Length();
    const double sum = ka + kb + kc;
    bool ok = true;
    if (sum >= kCoincident) {
        ka /= sum;
        kb /= sum;
        kc /= sum;
    } else {
        // With no area to share out, equal weights are still written, so the outputs are usable
        // even when the answer is false.
        ka = kb = kc = 1.0 / 3.0;
        ok = false;
    }
    *wa = ka;
    *wb = kb;
    *wc = kc;
    return ok;
}

bool Pt3D_MakeFrameAxes(Pt3D n, Pt3D* xAxis, Pt3D* yAxis) {
    if (!n.Normalize())
        return false;
    const double e = kCoincident;
    Pt3D X;
    // Near the Z axis the cross product in the last branch vanishes, so X is fixed here. The other
    // axis cases give the direction that product would give, without its rounding.
    if (std::fabs(n.z) > 1.0 - e) {
        X.Set(1.0, 0.0, 0.0);
    } else if (n.y < e - 1.0) {
        X.Set(1.0, 0.0, 0.0);
    } else if (n.y > 1.0 - e) {
        X.Set(-1.0, 0.0, 0.0);
    } else if (n.x < e - 1.0) {
        X.Set(0.0, -1.0, 0.0);
    } else if (n.x > 1.0 - e) {
        X.Set(0.0, 1.0, 0.0);
    } else {
        X = Pt3D(0.0, 0.0, 1.0) ^ n;
    }
    X.Normalize();
    // This order makes X, Y, n right-handed: n = (0,0,-1) gives X = (1,0,0) and Y = (0,-1,0).
    Pt3D Y = n ^ X;
    Y.Normalize();
    xAxis->Copy(X);
    yAxis->Copy(Y);
    return true;
}

Pt3D& Pt3D_AnyPerpendicular(Pt3D* out, double a, double b, double c) {
    const double e = kCoincident;
    const double A = std::fabs(a), B = std::fabs(b), C = std::fabs(c);
    if (A <= e)
        return out->Set(1.0, 0.0, 0.0);  // also the zero vector
    if (B < e)
        return out->Set(0.0, 1.0, 0.0);
    if (C < e)
        return out->Set(0.0, 0.0, 1.0);
    // The earlier test on c keeps this division sound. The result is not of unit length: (1,2,4)
    // gives (0,1,-0.5), and 2 - 2 = 0.
    return out->Set(0.0, 1.0, -b / c);
}

double NUM_Det3(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    return a.x * b.y * c.z + a.y * b.z * c.x + a.z * b.x * c.y - a.z * b.y * c.x - a.y * b.x * c.z -
           a.x * b.z * c.y;
}

// Solves a * x + b * y + c * z + d = 0, where each argument holds one unknown's coefficients
// across the three equations, not one equation. Unit axes with d = (-1,-2,-3) give (1,2,3). Only a
// return of 1 writes out.
int NUM_SolveCramer3(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d, Pt3D* out) {
    const double D = NUM_Det3(a, b, c);
    const double Dx = NUM_Det3(d, b, c);
    const double Dy = NUM_Det3(a, d, c);
    const double Dz = NUM_Det3(a, b, d);
    if (std::fabs(D) >= kMinDet3) {
        out->Set(-Dx / D, -Dy / D, -Dz / D);
        return 1;
    }
    // All four determinants vanish, so the equations are dependent; otherwise a nonzero one beside
    // D = 0 means they contradict each other.
    if (std::fabs(Dx) < kMinDet3 && std::fabs(Dy) < kMinDet3 && std::fabs(Dz) < kMinDet3)
        return -1;
    return 0;
}
