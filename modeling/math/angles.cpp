// Angles and directions, in degrees, on the guarded trigonometry.
#include "modeling/math/angles.h"

#include <cmath>

#include "modeling/math/geom_context.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/num.h"
#include "modeling/math/xform_build.h"

// Turns directions into angles in degrees and back, and places points by angle. Vectors are
// normalised in by-value parameters or locals, so the caller's own inputs are not rescaled. The
// spherical and planar routines need only coordinates, while the work plane ones take their X axis
// and normal from the current geometry context; GEOM_WorkPlaneAngle gets its result through
// GEOM_AngleAbout.
void GEOM_DirectionToAngles(Pt3D v, double* azimuth, double* elevation) {
    if (azimuth == nullptr || elevation == nullptr)
        return;
    v.Normalize();
    if (!NUM_Differ(v.z, 1.0, NUM_NEAR_ZERO)) {
        *elevation = 90.0;
        *azimuth = 0.0;
        return;
    }
    if (!NUM_Differ(v.z, -1.0, NUM_NEAR_ZERO)) {
        *elevation = -90.0;
        *azimuth = 0.0;
        return;
    }
    *elevation = NUM_SafeAsin(v.z) * GEOM_RAD_TO_DEG;
    double a;
    // With x near zero the quotient y / x is unusable, so the sign of y picks the angle.
    if (std::fabs(v.x) < NUM_NEAR_ZERO) {
        a = v.y > 0.0 ? 90.0 : 270.0;
    } else if (std::fabs(v.y) < NUM_NEAR_ZERO) {
        a = v.x > 0.0 ? 0.0 : 180.0;
    } else {
        // The arctangent covers only -90 to 90, so the signs restore the quadrant: (-1, -1) gives
        // 45, then 225; (1, -1) gives -45, then 315.
        a = std::atan(v.y / v.x) * GEOM_RAD_TO_DEG;
        if (v.x < 0.0)
            a += 180.0;
        else if (v.y < 0.0)
            a += 360.0;
    }
    *azimuth = a;
}

Pt3D& GEOM_AnglesToDirection(Pt3D* out, double azimuth, double elevation) {
    const double a = azimuth * GEOM_DEG_TO_RAD;
    const double e = elevation * GEOM_DEG_TO_RAD;
    const double ce = NUM_SafeCos(e);
    return out->Set(ce * NUM_SafeCos(a), ce * NUM_SafeSin(a), NUM_SafeSin(e));
}

double GEOM_AngleBetween(Pt3D u, Pt3D w) {
    u.Normalize();
    w.Normalize();
    return NUM_SafeAcos(u * w) * GEOM_RAD_TO_DEG;
}

double GEOM_PlaneAngle(Pt3D v) {
    v.Normalize();
    const double X = std::fabs(v.x);
    const double Y = std::fabs(v.y);
    const double Z = std::fabs(v.z);
    double r;
    // Drops the coordinate smallest in magnitude. Ties drop x first, then y: (1, 1, 1) is measured
    // from z and y, giving 45.
    if (X <= Y && X <= Z)
        r = NUM_SafeAtan2(v.z, v.y);
    else if (Y <= X && Y <= Z)
        r = NUM_SafeAtan2(v.z, v.x);
    else
        r = NUM_SafeAtan2(v.y, v.x);
    return r * GEOM_RAD_TO_DEG;
}

double GEOM_Angle360(Pt3D a, Pt3D b) {
    const Pt3D d = b - a;
    double r = NUM_SafeAtan2(d.y, d.x) * GEOM_RAD_TO_DEG;
    if (r < 0.0)
        r += 360.0;
    return r;
}

double GEOM_AngleAbout(const Pt3D& p, const Pt3D& c, const Pt3D& q, const Pt3D& axis) {
    Pt3D u = p - c;
    Pt3D w = q - c;
    u.Normalize();
    w.Normalize();
    // The arccosine cannot tell the two turning senses apart, so u is really turned by A and
    // compared with w. From +x to -y about +z, A is 90, the turned u is +y, and the result is 270.
    const double A = NUM_SafeAcos(u * w) * GEOM_RAD_TO_DEG;
    Matrix3D M;
    Matrix3D_RotationAboutAxis(Pt3D(), axis, A, &M);
    Pt3D_TransformArray(1, &u, M);
    // The counter-clockwise turn by A lands on w, or the turn was the other way.
    return Pt3D_Distance(u, w) >= 0.001 ? 360.0 - A : A;
}

double GEOM_WorkPlaneAngle(const Pt3D& a, const Pt3D& b) {
    const GeomContext& ctx = GEOM_Context();
    Pt3D d = b - a;
    d.Normalize();
    // The turn runs from the direction to the X axis: with axis +x and normal +z, the direction +y
    // gives 270.
    const double r = GEOM_AngleAbout(d, Pt3D(), ctx.WorkPlaneXAxis(), ctx.WorkPlaneNormal());
    const int sub = ctx.ViewSubType();
    if ((sub == 1 || sub == 2 || sub == 3) && d.z < 0.0)
        return -r;
    return r;
}

void GEOM_PolarPoint(const Pt3D& a, Pt3D* b, double length, double degrees) {
    if (b == nullptr)
        return;
    const GeomContext& ctx = GEOM_Context();
    // This must read *b before the last line overwrites it.
    if (length == 0.0)
        length = Pt3D_Distance(a, *b);
    Pt3D step;
    Pt3D_WithLength(&step, ctx.WorkPlaneXAxis(), length);
    const Pt3D p = a + step;
    Matrix3D M;
    Matrix3D_RotationAboutAxis(a, ctx.WorkPlaneNormal(), degrees, &M);
    Matrix3D_TransformPoint(b, p, M);
}
