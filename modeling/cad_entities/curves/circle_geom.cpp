// Plane-circle geometry on plain points (see circle_geom.h).
#include "modeling/cad_entities/curves/circle_geom.h"

#include <cmath>

#include "modeling/math/angles.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/num.h"

int16_t circle_CenterFromThreePoints(const Pt3D& n, const Pt3D& p0, const Pt3D& p1, const Pt3D& p2,
                                     Pt3D* centre, double* radius) {
    if (Pt3D_Collinear(p0, p1, p2))
        return 0;
    Pt3D unit = n;
    if (!unit.Normalize())
        return 0;  // without a plane the 2D solution would be taken in the wrong one
    Pt3D a0 = p0, a1 = p1, a2 = p2;
    // A normal along z, up or down, needs no turning: x and y can be used directly, and neither
    // sign changes the circle.
    const bool turned = std::abs(unit.z) < 0.9999;
    Matrix3D toPlane, back;
    if (turned) {
        toPlane.RotationBetween(unit, Pt3D(0, 0, 1));
        if (Matrix3D_Inverse(toPlane, &back) == 0)
            return 0;
        Matrix3D_TransformPoint(&a0, p0, toPlane);
        Matrix3D_TransformPoint(&a1, p1, toPlane);
        Matrix3D_TransformPoint(&a2, p2, toPlane);
    }
    // Taking p0 as the origin reduces the problem to two linear equations, one for each bisector.
    // For (0,0), (2,0), (0,2): D = -8, A = B = 4, so cx = cy = 1.
    const double ax = a1.x - a0.x, ay = a1.y - a0.y;
    const double bx = a2.x - a0.x, by = a2.y - a0.y;
    const double D = 2.0 * (bx * ay - ax * by);
    // D is four times the triangle's signed area. Its sign follows the order of the points and
    // cancels in the divisions below, so only its size matters.
    if (std::abs(D) <= 1e-8)
        return 0;
    const double A = ax * ax + ay * ay;
    const double B = bx * bx + by * by;
    const double cx = (ay * B - by * A) / D;
    const double cy = (bx * A - ax * B) / D;
    Pt3D c(a0.x + cx, a0.y + cy, a0.z);
    if (turned)
        Matrix3D_TransformPoint(&c, c, back);
    if (centre != nullptr)
        *centre = c;
    // Turning preserves lengths, so the radius can be taken from the plane frame.
    if (radius != nullptr)
        *radius = std::sqrt(cx * cx + cy * cy);
    return 1;
}

int16_t circle_FitThreePoints(const Pt3D points[3], Pt3D* centre, double* radius, Pt3D* normal) {
    if (points == nullptr)
        return 0;
    // The order of the factors sets the direction: (1,0), (0,1), (-1,0) give +z, about which they
    // run counterclockwise.
    Pt3D n = (points[2] - points[1]) ^ (points[0] - points[1]);
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(n.Length() > 1e-14) || !n.Normalize())
        return 0;
    // Results are held in locals until both checks have passed, which keeps the outputs untouched
    // on failure.
    Pt3D c;
    double r = 0.0;
    if (circle_CenterFromThreePoints(n, points[0], points[1], points[2], &c, &r) == 0)
        return 0;
    if (centre != nullptr)
        *centre = c;
    if (radius != nullptr)
        *radius = r;
    if (normal != nullptr)
        *normal = n;
    return 1;
}

double circle_AngleBetween(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    Pt3D u = a - c;
    Pt3D w = b - c;
    u.Normalize();
    w.Normalize();
    // Rounding can push the product of two unit vectors slightly past 1, outside the domain of a
    // plain acos.
    return NUM_SafeAcos(u * w) * GEOM_RAD_TO_DEG;
}

double circle_ThreePointSweep(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D& c) {
    const double m = circle_AngleBetween(p0, p2, c);
    const double a1 = circle_AngleBetween(p0, p1, c);
    const double a2 = circle_AngleBetween(p1, p2, c);
    // The partial angles add up to m only when p1 lies between the ends. With ends at 0 and 90
    // degrees, p1 at 45 gives 45 + 45 = 90, so the sweep is 90; p1 at 180 gives 180 + 90, so it is
    // 270. The tolerance absorbs rounding in the angles.
    return std::abs(a1 + a2 - m) >= 0.0001 ? 360.0 - m : m;
}

int16_t circle_TangentArcCenter(const Pt3D& s, const Pt3D& e, const Pt3D& d, Pt3D* centre) {
    const Pt3D chord = e - s;
    const Pt3D normal = d ^ chord;
    // A direction along the chord, or no chord, leaves the three planes without
    // a single common point.
    if (normal.Length() == 0.0 || chord.Length() == 0.0)
        return 0;
    // A radius is square to the tangent, which gives the first plane. For s = (0,0), d = (0,1) and
    // e = (1,1), the planes y = 0 and x + y = 1 meet at the centre (1,0).
    double p1[4], p2[4], p3[4];
    GEOM_PlaneEquation(s, d, p1);
    GEOM_PlaneEquation((s + e) * 0.5, chord, p2);
    GEOM_PlaneEquation(s, normal, p3);
    Pt3D c;
    if (!GEOM_ThreePlanesPoint(p1, p2, p3, &c))
        return 0;
    if (centre != nullptr)
        *centre = c;
    return 1;
}

Pt3D circle_SnapToAxis(Pt3D* out, const Pt3D& v) {
    // About a quarter of a degree from the axis for a unit vector, of which at most one component
    // can pass the limit.
    constexpr double kNear = 0.99999;
    Pt3D r = v;
    if (v.z > kNear) {
        r.Set(0, 0, 1);
    } else if (v.y > kNear) {
        r.Set(0, 1, 0);
    } else if (v.x > kNear) {
        r.Set(1, 0, 0);
    } else if (v.z < -kNear) {
        r.Set(0, 0, -1);
    } else if (v.y < -kNear) {
        r.Set(0, -1, 0);
    } else if (v.x < -kNear) {
        r.Set(-1, 0, 0);
    }
    if (out != nullptr)
        *out = r;
    return r;
}

double circle_AngleOf(const Pt3D& centre, const Pt3D& xAxis, const Pt3D& normal, const Pt3D& p) {
    const Pt3D w = p - centre;
    const Pt3D y = normal ^ xAxis;
    // Height above the plane drops out of both products, and the distance from the centre scales
    // them alike, so w needs no normalizing.
    const double a = std::atan2(w * y, w * xAxis) * GEOM_RAD_TO_DEG;
    if (a < 0.0) {
        const double wrapped = a + 360.0;
        return wrapped >= 360.0 ? 0.0 : wrapped;  // -0.0...01 rounds up to 360
    }
    return a;
}

Pt3D circle_Rotate(const Pt3D& v, const Pt3D& axis, double degrees) {
    const double r = degrees * GEOM_DEG_TO_RAD;
    const double c = std::cos(r), s = std::sin(r);
    // The part of v along the axis is kept whole, while the part square to it turns. The axis must
    // have unit length, or the result is scaled.
    return v * c + (axis ^ v) * s + axis * ((axis * v) * (1.0 - c));
}

void circle_ArcPoints(const Pt3D& centre, const Pt3D& normal, const Pt3D& start, double sweep, int n,
                      Pt3D* out) {
    Pt3D axis = normal;
    if (out == nullptr || n < 1 || !axis.Normalize())
        return;
    const Pt3D v = start - centre;
    out[0] = start;
    // There is one step fewer than points: a sweep of 90 with n = 4 steps by 30. A single point
    // takes no step, which avoids dividing by zero.
    const double step = n > 1 ? sweep / (n - 1) : 0.0;
    for (int i = 1; i < n; ++i)
        out[i] = centre + circle_Rotate(v, axis, step * i);
}
