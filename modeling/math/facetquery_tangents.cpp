// Tangent points from a point to a circle or an ellipse, and the iteration
// towards the circle that touches three curves.
#include <cmath>

#include "modeling/math/facetquery.h"
#include "modeling/math/geom_entity.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/num.h"
#include "modeling/math/xform_build.h"

namespace {

constexpr double kNearCentre = 0.0001;
constexpr double kPi = 3.14159265358979323846;

// M carrying the plane through centre with the normal onto the XY plane with
// centre at the origin; false for a zero normal, which defines no plane.
bool PlaneFrame(const Pt3D& normal, const Pt3D& centre, Matrix3D* M) {
    Pt3D n = normal;
    if (!n.Normalize())
        return false;
    Matrix3D T;
    T.Translate(-centre.x, -centre.y, -centre.z);
    Matrix3D R;
    R.RotationBetween(n, Pt3D(0.0, 0.0, 1.0));
    *M = Matrix3D_Multiply(T, R);
    return true;
}

// Carries the two frame points back to world coordinates.
bool BackToWorld(const Matrix3D& M, Pt3D out[2]) {
    Matrix3D inv;
    if (!Matrix3D_Inverse(M, &inv))
        return false;
    Matrix3D_TransformPoint(&out[0], out[0], inv);
    Matrix3D_TransformPoint(&out[1], out[1], inv);
    return true;
}

// The centre of the circle through three points; false when they are collinear.
bool CircleCentre(const Pt3D& p1, const Pt3D& p2, const Pt3D& p3, Pt3D* centre) {
    const Pt3D a = p1 - p3;
    const Pt3D b = p2 - p3;
    const Pt3D axb = a ^ b;
    const double d = axb * axb;
    if (d < 1e-20)
        return false;
    const Pt3D num = ((b * (a * a)) - (a * (b * b))) ^ axb;
    *centre = p3 + num * (1.0 / (2.0 * d));
    return true;
}

// The point of the entity nearest to c; for a full circle the opposite point
// when that lies closer to where the iteration had the point before.
Pt3D NearestTo(const GeomEntity& e, const Pt3D& c, const Pt3D& previous) {
    Pt3D N = previous;
    if (!e.ClosestPoint(c, &N))
        return previous;
    Pt3D centre;
    double radius = 0.0, sweep = 0.0;
    if (e.Type() == GEOM_ENT_CIRCLE && e.CircleData(&centre, &radius, &sweep) && sweep > 359.0) {
        Pt3D F;
        Pt3D_WithLength(&F, centre - N, radius);
        F += centre;
        if (Pt3D_Distance(F, previous) < Pt3D_Distance(N, previous))
            return F;
    }
    return N;
}

}  // namespace

bool GEOM_CircleTangentPoints(const Pt3D& normal, const Pt3D& centre, double radius, Pt3D p, Pt3D out[2]) {
    if (out == nullptr)
        return false;
    Matrix3D M;
    if (!PlaneFrame(normal, centre, &M))
        return false;
    Matrix3D_TransformPoint(&p, p, M);
    const double s = p.x * p.x + p.y * p.y;
    if (s < kNearCentre || std::sqrt(s) < radius)
        return false;
    const double m = radius * radius / s;
    const double k = std::sqrt(std::fabs(m - m * m));
    Pt3D r[2] = {Pt3D(p.x * m - p.y * k, p.x * k + p.y * m, 0.0),
                 Pt3D(p.x * m + p.y * k, p.y * m - p.x * k, 0.0)};
    if (!BackToWorld(M, r))
        return false;
    out[0] = r[0];
    out[1] = r[1];
    return true;
}

bool GEOM_EllipseTangentPoints(const Pt3D& normal, const Pt3D& centre, const Pt3D& xAxis, double xRadius,
                               double yRadius, Pt3D p, Pt3D out[2]) {
    if (out == nullptr || std::fabs(xRadius) < NUM_NEAR_ZERO || std::fabs(yRadius) < NUM_NEAR_ZERO)
        return false;
    Matrix3D M;
    if (!PlaneFrame(normal, centre, &M))
        return false;
    // The X axis is carried into the plane's frame first, then turned onto +x
    // about the normal (now +z), so the plane stays where it is.
    Pt3D X = xAxis;
    Pt3D_TransformDirections(1, &X, M);
    const double len = std::hypot(X.x, X.y);
    if (len < 1e-9)
        return false;
    Matrix3D Z;
    Matrix3D_RotationAboutAxis(Pt3D(), Pt3D(0.0, 0.0, 1.0), -std::atan2(X.y, X.x) * 57.29577951308232, &Z);
    M = Matrix3D_Multiply(M, Z);
    Matrix3D_TransformPoint(&p, p, M);

    const double B = p.x * yRadius;
    const double C = p.y * xRadius;
    const double r = std::sqrt(B * B + C * C);
    const double ab = std::fabs(xRadius * yRadius);
    // Inside the ellipse no line touches it.
    if (r < ab * (1.0 - 1e-12))
        return false;
    const double phi = NUM_SafeAtan2(B, C);
    const double psi = NUM_SafeAsin(ab / r);
    const double t1 = psi - phi;
    const double t2 = kPi - psi - phi;
    Pt3D q[2] = {Pt3D(xRadius * NUM_SafeCos(t1), yRadius * NUM_SafeSin(t1), 0.0),
                 Pt3D(xRadius * NUM_SafeCos(t2), yRadius * NUM_SafeSin(t2), 0.0)};
    if (!BackToWorld(M, q))
        return false;
    out[0] = q[0];
    out[1] = q[1];
    return true;
}

bool GEOM_CircleTangentToThree(const GeomEntity* const entities[3], Pt3D points[3], Pt3D* centre,
                               Pt3D touch[3]) {
    if (entities == nullptr || points == nullptr || centre == nullptr || touch == nullptr)
        return false;
    for (int i = 0; i < 3; ++i)
        if (entities[i] == nullptr)
            return false;
    const bool allLines = entities[0]->Type() == GEOM_ENT_LINE && entities[1]->Type() == GEOM_ENT_LINE &&
                          entities[2]->Type() == GEOM_ENT_LINE;
    const double bound = allLines ? 1e-7 : 1e-6;

    Pt3D turn = (points[2] - points[1]) ^ (points[0] - points[1]);
    turn.Normalize();
    if (turn.Length() <= 1e-7)
        return false;
    Pt3D C;
    if (!CircleCentre(points[0], points[1], points[2], &C))
        return false;

    double best = 10000.0;
    for (int iter = 0; iter < 50; ++iter) {
        const Pt3D before = C;
        for (int i = 0; i < 3; ++i) {
            points[i] = NearestTo(*entities[i], C, points[i]);
            Pt3D next;
            if (CircleCentre(points[0], points[1], points[2], &next))
                C = next;
        }
        const double d = Pt3D_Distance(C, before);
        if (d < best) {
            best = d;
            *centre = C;
            for (int i = 0; i < 3; ++i)
                touch[i] = points[i];
            if (d < bound)
                return true;
        }
    }
    return best < 1e-5;
}
