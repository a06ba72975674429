// Questions answered on a circle's fields: the closest point, whether a point
// lies on the arc, tangent points from a point, quadrant points and extents.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/math/angles.h"
#include "modeling/math/bbox.h"
#include "modeling/math/facetquery.h"
#include "modeling/math/lines.h"

namespace {

// The angle from the direction c -> a to c -> b in the direction of travel
// (counterclockwise about n, or clockwise for negative sweeps), in [0, 360).
double TurnFrom(const Pt3D& c, const Pt3D& n, double sweep, const Pt3D& a, const Pt3D& b) {
    const Pt3D axis = sweep < 0.0 ? -n : n;
    Pt3D u = a - c;
    u = Pt3D_Unit(u - axis * (u * axis));
    if (u.Length() == 0.0)
        return 0.0;
    return circle_AngleOf(c, u, axis, b);
}

// The angle of the unit direction (x, y) from +x, counterclockwise, in [0, 2 pi):
// atan of the smaller over the larger coordinate, placed by octant. As exact as
// atan2 (within a unit in the last place) at two thirds of its cost, which matters
// to the closest point of circles.
double TurnOf(double y, double x) {
    constexpr double kPi = std::numbers::pi;
    const double ax = std::abs(x), ay = std::abs(y);
    double a = ay <= ax ? std::atan(ay / ax) : 0.5 * kPi - std::atan(ax / ay);
    if (x < 0.0)
        a = kPi - a;
    if (y < 0.0)
        a = 2.0 * kPi - a;
    return a >= 2.0 * kPi ? 0.0 : a;
}

}  // namespace

bool CircleClass::IsOnArc(const Pt3D& p, double* t, bool checkRadius) const {
    const Pt3D c = data_.center;
    if (checkRadius && std::abs(Pt3D_Distance(p, c) - data_.radius) > 0.00001)
        return false;
    const uint8_t subType = Flags().subType;
    if (subType == CIRCLE_CENTER_RADIUS || subType == CIRCLE_CENTER_POINT || subType == CIRCLE_THREE_POINTS ||
        subType == CIRCLE_DIAMETER || std::abs(data_.angle) > 359.9999)
        return true;
    const Pt3D start = GetStartPoint();
    const Pt3D end = GetEndPoint();
    if (p == start) {
        if (t != nullptr)
            *t = 0.0;
        return true;
    }
    if (p == end) {
        if (t != nullptr)
            *t = 1.0;
        return true;
    }
    const Pt3D n = Pt3D_Unit(data_.normal);
    const double sweep = std::abs(data_.angle);
    const double a1 = TurnFrom(c, n, data_.angle, start, p);
    const double a2 = TurnFrom(c, n, data_.angle, p, end);
    if (t != nullptr && sweep > 0.0)
        *t = a1 / sweep;
    return std::abs(a1 + a2 - sweep) < 0.00001;
}

bool CircleClass::FootOf(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t) {
    const bool unclamped = *t == CURVE_UNCLAMPED;
    const Frame& f = CurveFrame();
    const Pt3D c = f.center;
    const double radius = f.radius;
    // p in the plane's frame of the curve: x along the start direction, y a quarter
    // turn on in the direction of travel. The foot is p pushed out to the radius; the
    // centre itself has no direction and takes the start.
    const Pt3D w = p - c;
    double x = w * f.u, y = w * f.v;
    const double rho = std::sqrt(x * x + y * y);
    if (rho > 1e-14 * (1.0 + radius)) {
        const double inverse = 1.0 / rho;
        x *= inverse;
        y *= inverse;
    } else {
        x = 1.0;
        y = 0.0;
    }
    *foot = c + (f.u * x + f.v * y) * radius;
    *tangent = f.v * x - f.u * y;
    const double sweep = std::abs(f.sweep);
    if (sweep < 1e-6 * GEOM_DEG_TO_RAD)
        return false;
    // The parameter of the foot: its turn from the start in the direction of
    // travel, over the sweep.
    const double turn = TurnOf(y, x);
    if (sweep > 359.999 * GEOM_DEG_TO_RAD || mode != 0 || unclamped) {
        *t = turn / sweep;
        // Past the end of an arc the foot lies on the circle, not on the curve.
        return *t <= 1.0;
    }
    // On the arc within the tolerance of IsOnArc (1e-5 degrees), a foot just
    // before the start counting as the start.
    constexpr double kOnArc = 0.00001 * GEOM_DEG_TO_RAD;
    if (turn <= sweep + kOnArc || turn >= 2.0 * std::numbers::pi - kOnArc) {
        *t = turn <= sweep + kOnArc ? std::min(turn / sweep, 1.0) : 0.0;
        return true;
    }
    // Off the arc: the nearer end (the end on a tie), with the tangent there.
    const double ce = f.cosEnd, se = f.sinEnd;
    const Pt3D start = c + f.u * radius;
    const Pt3D end = c + (f.u * ce + f.v * se) * radius;
    const bool atEnd = Pt3D_Distance(*foot, end) <= Pt3D_Distance(*foot, start);
    *foot = atEnd ? end : start;
    *tangent = atEnd ? f.v * ce - f.u * se : f.v;
    *t = atEnd ? 1.0 : 0.0;
    return false;
}

int16_t CircleClass::TangentPoints(Pt3D from, Pt3D* out, int16_t* count) {
    int16_t scratch = 0;
    if (count == nullptr)
        count = &scratch;
    *count = 0;
    Pt3D touch[2];
    if (out == nullptr || !GEOM_CircleTangentPoints(data_.normal, data_.center, data_.radius, from, touch))
        return 0;
    for (const Pt3D& p : touch) {
        if (!IsFull()) {
            // On an arc only the points the arc itself holds count.
            Pt3D foot;
            ClosestPoint(0, p, &foot, nullptr, nullptr);
            if (Pt3D_Distance(foot, p) > 0.01)
                continue;
        }
        out[(*count)++] = p;
    }
    return *count;
}

void CircleClass::QuadrantPoints(Pt3D* points, int16_t* count) const {
    if (points == nullptr || count == nullptr)
        return;
    *count = 0;
    Pt3D u(1, 0, 0), v(0, 1, 0);
    Pt3D_MakeFrameAxes(data_.normal, &u, &v);
    const Pt3D c = data_.center;
    const double r = data_.radius;
    const Pt3D q[4] = {c + u * r, c + v * r, c - u * r, c - v * r};
    double a0 = 0.0, a1 = 360.0;
    if (std::abs(data_.angle) < 359.99) {
        const Pt3D n = Pt3D_Unit(data_.normal);
        a0 = circle_AngleOf(c, u, n, GetStartPoint());
        a1 = circle_AngleOf(c, u, n, GetEndPoint());
        if (a1 < a0)
            a1 += 360.0;
    }
    if (std::abs(a0) <= CIRCLE_FULL_TOLERANCE && std::abs(a1 - 360.0) <= CIRCLE_FULL_TOLERANCE) {
        std::copy(q, q + 4, points);
        *count = 4;
        return;
    }
    for (int k = 0; k <= 4; ++k) {
        const double at = 90.0 * k;
        if (a0 <= at && at <= a1)
            points[(*count)++] = q[k % 4];
    }
}

void CircleClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    const short boxFlags = static_cast<short>((flags & EXT_VIEW) != 0 ? GEOM_BOX_VIEW : 0);
    const int32_t n = AllocatedPts();
    const Pt3D* pts = curve_ReadPts(*this);
    if (NumDPoints() > 0) {
        DPt3D_BoundingBox(DPoints(), NumDPoints(), 0, boxFlags, min, max);
        if ((Flags().displayOptions & 1) != 0 && n > 0)
            Pt3D_BoundingBox(pts, n, 0, boxFlags, min, max);
        return;
    }
    if (n > 0)
        Pt3D_BoundingBox(pts, n, 0, boxFlags, min, max);
    if (IsFull()) {
        // Without display points a full circle is boxed by its four extreme points.
        Pt3D u(1, 0, 0), v(0, 1, 0);
        Pt3D_MakeFrameAxes(data_.normal, &u, &v);
        const Pt3D c = data_.center;
        const double r = data_.radius;
        const Pt3D extreme[4] = {c + u * r, c - u * r, c + v * r, c - v * r};
        Pt3D_BoundingBox(extreme, 4, 0, boxFlags, min, max);
    }
}
