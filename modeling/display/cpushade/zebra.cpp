// The zebra analysis record and its stripe computation (see zebra.h).
#include "modeling/display/cpushade/zebra.h"

#include <cmath>

#include "modeling/display/view/view.h"
#include "modeling/math/angles.h"

// Decides whether a surface point shows a dark or a light stripe by sending a ray from it to a
// striped cylinder and measuring the angle of the hit around the axis. The setters fill the
// record, zebra_Prepare derives the frame and eye from it, and zebra_StripeColour then runs per
// point through zebra_HitCylinder. Prepare must run again after a change of axis, origin, radius
// or view. Working values are written into the record, so one record cannot serve two threads at
// once.
ZebraAnalysis gZebraAnalysis;

int16_t zebra_AxisVector(const ZebraAnalysis& zebra, Pt3D* out) {
    if (out != nullptr && zebra.axis >= 0 && zebra.axis <= 2)
        *out = zebra.axis == 0 ? Pt3D(1, 0, 0) : zebra.axis == 1 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
    return zebra.axis;
}

void zebra_SetAxis(ZebraAnalysis& zebra, int16_t axis) {
    if (axis >= 0 && axis <= 2)
        zebra.axis = axis;
}

void zebra_SetStripeCount(ZebraAnalysis& zebra, int16_t count) {
    if (count > 1)
        zebra.stripeCount = count;
}

void zebra_SetRadius(ZebraAnalysis& zebra, double radius) {
    if (radius > 0.0001)
        zebra.radius = radius;
}

void zebra_SetDarkFraction(ZebraAnalysis& zebra, double fraction) {
    if (fraction > 0.0 && fraction < 1.0)
        zebra.darkFraction = fraction;
}

void zebra_Prepare(ZebraAnalysis& zebra) {
    // Preset because zebra_AxisVector leaves its output alone for an axis outside 0 to 2; the
    // rotation then starts from +y.
    Pt3D axis(0, 1, 0);
    zebra_AxisVector(zebra, &axis);
    zebra.axisRotation.RotationBetween(axis, Pt3D(0, 1, 0));
    Matrix3D move;
    move.Translate(-zebra.origin.x, -zebra.origin.y, -zebra.origin.z);
    zebra.axisFrame = Matrix3D_Multiply(move, zebra.axisRotation);
    if (gCurView != nullptr) {
        Pt3D back;
        // The view normal points away from the viewer, so the negative length puts the eye on the
        // viewer's side of the reference point, 100 units off for a radius of 50.
        Pt3D_WithLength(&back, gCurView->Data().normal, -2 * zebra.radius);
        zebra.reflectionEye = gCurView->Data().reference + back;
    }
}

int zebra_HitCylinder(ZebraAnalysis& zebra, const Pt3D& start, const Pt3D& direction) {
    Pt3D unit = direction;
    if (!unit.Normalize())
        return 0;
    zebra.rayStart = start;
    zebra.rayDirection = unit;
    Pt3D s;
    Matrix3D_TransformPoint(&s, start, zebra.axisFrame);
    Pt3D d = unit;
    Pt3D_TransformDirections(1, &d, zebra.axisRotation);
    // In the axis frame the cylinder is x² + z² = r², so y drops out and f t² + e t + c = 0
    // remains. Starting 100 from the axis and heading straight at it with radius 50, e = -200, f =
    // 1 and disc = 10000 give t = 50 and 150. Rotation keeps lengths, so t also holds along the
    // world ray.
    const double e = 2 * (s.x * d.x + s.z * d.z);
    const double f = d.x * d.x + d.z * d.z;
    const double disc = e * e - 4 * f * (s.x * s.x + s.z * s.z - zebra.radius * zebra.radius);
    // A tiny f means a ray parallel to the axis; leaving here avoids dividing by it. The hit
    // points then keep their earlier values.
    if (disc < 0 || std::fabs(f) <= 5e-7)
        return 0;
    double t1 = (std::sqrt(disc) - e) / (2 * f);
    double t2 = (-e - std::sqrt(disc)) / (2 * f);
    if (t1 > t2)
        std::swap(t1, t2);
    // Both hits behind the start: the ray leaves the cylinder behind it.
    if (t2 < 0)
        return 0;
    int result;
    if (t1 >= 0) {
        zebra.firstHit = start + t1 * unit;
        zebra.secondHit = start + t2 * unit;
        result = 2;
    } else {
        zebra.firstHit = start + t2 * unit;
        zebra.secondHit = start + t1 * unit;
        result = -2;
    }
    if (Pt3D_Distance(zebra.firstHit, zebra.secondHit) < zebra.tolerance)
        result = 1;
    return result;
}

Color8 zebra_StripeColour(ZebraAnalysis& zebra, const Pt3D& point, const Pt3D& normal, bool reflect) {
    Color8 result = zebra.lightColour;
    if (reflect) {
        Pt3D d = point - zebra.reflectionEye;
        d.Normalize();
        zebra.direction = d - 2 * (d * normal) * normal;
    } else {
        zebra.direction = normal;
    }
    if (zebra_HitCylinder(zebra, point, zebra.direction) == 0)
        return result;
    Pt3D axis(0, 1, 0);
    zebra_AxisVector(zebra, &axis);
    Pt3D v = zebra.firstHit - zebra.origin;
    v.Normalize();
    v = v - (v * axis) * axis;
    // The zero direction must not be parallel to the axis, so the x axis measures from y and the
    // others from x.
    const Pt3D from = zebra.axis == 0 ? Pt3D(0, 1, 0) : Pt3D(1, 0, 0);
    const double angle = GEOM_AngleAbout(from, Pt3D(), v, axis);
    const double period = 360.0 / zebra.stripeCount;
    // With 25 stripes the period is 14.4 degrees: 20 degrees gives phase 0.39, dark at a fraction
    // of 0.4, and 21 gives 0.46, light. Using floor keeps the phase from 0 up to 1 for negative
    // angles too.
    const double phase = angle / period - std::floor(angle / period);
    if (phase <= zebra.darkFraction)
        result = zebra.darkColour;
    return result;
}
