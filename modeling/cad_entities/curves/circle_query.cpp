// Questions answered on a circle's fields: the closest point, whether a point
// lies on the arc, tangent points from a point, quadrant points and extents.
#include <algorithm>
#include <cmath>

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
    u = curve_Unit(u - axis * (u * axis));
    if (u.Length() == 0.0)
        return 0.0;
    return circle_AngleOf(c, u, axis, b);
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
    const Pt3D n = curve_Unit(data_.normal);
    const double sweep = std::abs(data_.angle);
    const double a1 = TurnFrom(c, n, data_.angle, start, p);
    const double a2 = TurnFrom(c, n, data_.angle, p, end);
    if (t != nullptr && sweep > 0.0)
        *t = a1 / sweep;
    return std::abs(a1 + a2 - sweep) < 0.00001;
}

bool CircleClass::ClosestPoint(int16_t mode, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t) {
    Pt3D footScratch, tangentScratch;
    double tScratch = 0.0;
    if (foot == nullptr)
        foot = &footScratch;
    if (tangent == nullptr)
        tangent = &tangentScratch;
    if (t == nullptr)
        t = &tScratch;
    const bool unclamped = *t == CURVE_UNCLAMPED;
    const Pt3D c = data_.center;
    const Pt3D n = curve_Unit(data_.normal);
    const Frame f = CurveFrame();

    // The foot on the full circle: p in the plane, pushed out to the radius. The
    // centre itself has no direction and takes the start.
    Pt3D s = p - c;
    s = s - n * (s * n);
    if (!s.Normalize())
        s = f.u;
    const Pt3D q = c + s * data_.radius;
    const Pt3D travel = data_.angle < 0.0 ? s ^ n : n ^ s;
    *foot = q;
    *tangent = travel;
    if (std::abs(data_.angle) < 1e-6)
        return false;
    const double sweep = std::abs(data_.angle);
    // The parameter of the foot: its turn from the start in the direction of
    // travel, over the sweep.
    const double turn = circle_AngleOf(c, f.u, data_.angle < 0.0 ? -n : n, q);
    if (sweep > 359.999 || mode != 0 || unclamped) {
        *t = turn / sweep;
        // Past the end of an arc the foot lies on the circle, not on the curve.
        return *t <= 1.0;
    }
    double onArc = 0.0;
    if (IsOnArc(q, &onArc, false)) {
        *t = onArc;
        return true;
    }
    // Off the arc: the nearer end (the end on a tie), with the tangent there.
    const Pt3D start = GetStartPoint();
    const Pt3D end = GetEndPoint();
    const bool atEnd = Pt3D_Distance(q, end) <= Pt3D_Distance(q, start);
    const Pt3D e = atEnd ? end : start;
    Pt3D r = e - c;
    r = curve_Unit(r - n * (r * n));
    *foot = e;
    *tangent = data_.angle < 0.0 ? r ^ n : n ^ r;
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
        const Pt3D n = curve_Unit(data_.normal);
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
