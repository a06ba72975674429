// Circles from points and curves, and circle intersections (see circle_construct.h).
#include "modeling/cad_entities/curves/circle_construct.h"

#include <cmath>
#include <memory>
#include <new>

#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/num.h"

namespace {

// A new circle updated from its def points and fields; deleted and null when the
// update refuses them.
CircleClass* Finish(CircleClass* circle) {
    // Takes ownership: Update answers 0 for def points it refuses, and the circle is then freed
    // here, so callers must use the returned pointer and not the one passed in.
    if (circle != nullptr && circle->Update() == 0) {
        delete circle;
        return nullptr;
    }
    return circle;
}

// The rotation carrying a unit normal onto +z, and back.
struct PlaneTurn {
    // Both matrices turn about the origin, so callers subtract a circle's centre before In and add
    // it back after Out.
    Matrix3D to, back;
    explicit PlaneTurn(const Pt3D& normal) {
        to.RotationBetween(normal, Pt3D(0, 0, 1));
        Matrix3D_Inverse(to, &back);
    }
    Pt3D In(const Pt3D& p) const {
        Pt3D q;
        return Matrix3D_TransformPoint(&q, p, to);
    }
    Pt3D Out(const Pt3D& p) const {
        Pt3D q;
        return Matrix3D_TransformPoint(&q, p, back);
    }
};

// Differs from another point by 1e-6 or more in some coordinate.
bool Differs(const Pt3D& a, const Pt3D& b) {
    return a != b;
}

}  // namespace

// ---- circles from points ----------------------------------------------------------

CircleClass* circle_FromThreePoints(const Pt3D points[3], int16_t kind, CircleClass* target,
                                    const Pt3D* normal) {
    if (points == nullptr)
        return nullptr;
    // This kind goes its own way before target and normal are looked at, so both are ignored and
    // the result is a new circle.
    if (kind == CIRCLE_MAKE_CENTER_POINT)
        return circle_FromCenterAndPoint(points);
    if (kind != CIRCLE_MAKE_CIRCLE && kind != CIRCLE_MAKE_ARC)
        return nullptr;
    // The cross product makes p0, p1, p2 run counterclockwise about n: (1,0,0), (0,1,0), (-1,0,0)
    // give (-1,-1,0) x (1,-1,0) = (0,0,2), so n is +z. A given normal fixes the plane and the
    // sense instead.
    const Pt3D n =
        normal != nullptr ? Pt3D_Unit(*normal) : Pt3D_Unit((points[2] - points[1]) ^ (points[0] - points[1]));
    Pt3D centre;
    double radius = 0.0;
    // Tested before the target is touched, so points that make no circle need no restore.
    if (circle_CenterFromThreePoints(n, points[0], points[1], points[2], &centre, &radius) == 0)
        return nullptr;
    CircleClass* circle = target != nullptr ? target : new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return nullptr;
    // A target keeps its definition until the new one is known to update.
    const CircleData oldData = circle->Data();
    const uint8_t oldSubType = circle->IsSubType();
    // AssignPts overwrites the target's points, so the restore below needs its own copy of them.
    const std::vector<Pt3D> oldPts(curve_ReadPts(*circle), curve_ReadPts(*circle) + circle->AllocatedPts());
    circle->AssignPts(points, 3);
    if (kind == CIRCLE_MAKE_CIRCLE) {
        circle->SetSubType(CIRCLE_THREE_POINTS);
        circle->StoreSweepAngle(360.0);
    } else {
        circle->SetSubType(CIRCLE_ARC_THREE_POINTS_2);
        circle->StoreSweepAngle(circle_ThreePointSweep(points[0], points[1], points[2], centre));
    }
    circle->SetNormalAndFrame(n);
    circle->SetCenter(centre);
    circle->StoreRadius(radius);
    if (circle->Update() != 0)
        return circle;
    if (target == nullptr) {
        delete circle;
    } else {
        // Subtype, points and fields go back together, because the fields are derived from the
        // points in the way the subtype picks.
        circle->SetSubType(oldSubType);
        circle->SetPtsArray(std::vector<Pt3D>(oldPts));
        circle->SetData(oldData);
    }
    return nullptr;
}

CircleClass* circle_FromCenterAndPoint(const Pt3D points[2]) {
    if (points == nullptr)
        return nullptr;
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return nullptr;
    // Two points fix no plane, so the normal has to be set before Update runs.
    circle->SetNormalAndFrame(ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1));
    circle->SetSubType(CIRCLE_CENTER_POINT);
    circle->AssignPts(points, 2);
    circle->StoreSweepAngle(360.0);
    // Coincident points give radius 0, below the smallest size an update accepts, and Finish then
    // answers null.
    circle->StoreRadius(Pt3D_Distance(points[0], points[1]));
    return Finish(circle);
}

CircleClass* circle_ArcFromCenterAndStart(const Pt3D points[2], const Pt3D& normalDir, const Pt3D& xDir,
                                          double sweep, uint8_t displayMode) {
    if (points == nullptr)
        return nullptr;
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return nullptr;
    circle->Flags().displayMode = displayMode;
    circle->SetSubType(CIRCLE_ARC_CENTER_SWEEP);
    circle->AssignPts(points, 2);
    circle->StoreSweepAngle(sweep);
    circle->StoreRadius(Pt3D_Distance(points[0], points[1]));
    const Pt3D x = Pt3D_Unit(xDir);
    circle->SetXAxis(x);
    // The double cross product removes from normalDir its part along x, leaving a normal square to
    // XAxis. With x = (1,0,0) and normalDir = (1,0,1) the result is (0,0,1). A normalDir parallel
    // to x leaves no direction at all.
    circle->SetNormal(Pt3D_Unit(x ^ (Pt3D_Unit(normalDir) ^ x)));
    return Finish(circle);
}

// ---- intersections -----------------------------------------------------------------

int16_t circle_IntersectCircles(const CircleClass& a, const CircleClass& b, int16_t* count, Pt3D points[2]) {
    int16_t scratch = 0;
    if (count == nullptr)
        count = &scratch;
    *count = 0;
    if (points == nullptr)
        return 0;
    const Pt3D nA = Pt3D_Unit(a.GetNormal());
    // The absolute value lets opposite normals count as parallel; 0.9999 allows a tilt of about
    // 0.8 degrees between the planes.
    if (std::abs(nA * Pt3D_Unit(b.GetNormal())) < 0.9999)
        return -1;
    const PlaneTurn turn(nA);
    const Pt3D cA = a.GetCenter();
    Pt3D d = b.GetCenter() - cA;
    Matrix3D_TransformPoint(&d, d, turn.to);
    // h is the squared centre distance within A's plane; an offset along the normal is left out.
    // The concentric limit of 1e-7 therefore means about 0.0003 units, and it also protects the
    // divisions by h below.
    const double h = d.x * d.x + d.y * d.y;
    if (h < 1e-7)
        return 0;  // concentric
    const double rA = a.GetRadius(), rB = b.GetRadius();
    const double dist = std::sqrt(h);
    // Circles touching from outside within 1e-6 skip the rejection, so rounding in the distance
    // does not lose the touching point.
    if (!(std::abs(rA + rB - dist) < 1e-6) && (rA + 1e-7 < dist - rB || rA - 1e-7 > dist + rB))
        return 0;  // apart, or B inside A
    // m and w are fractions of d: m along the centre line to the common chord, w square to it for
    // half the chord. For rA = rB = 5 and d = (6,0), m = 0.5 and w = 0.667, giving (3,4) and
    // (3,-4) from A's centre.
    const double m = ((rA * rA - rB * rB) / h + 1.0) / 2.0;
    const double w = NUM_Sqrt(rA * rA / h - m * m);
    const Pt3D candidate[2] = {cA + turn.Out(Pt3D(m * d.x - w * d.y, m * d.y + w * d.x, 0.0)),
                               cA + turn.Out(Pt3D(m * d.x + w * d.y, m * d.y - w * d.x, 0.0))};
    auto onBoth = [&](const Pt3D& p) { return a.IsOnArc(p, nullptr, true) && b.IsOnArc(p, nullptr, true); };
    if (onBoth(candidate[0]))
        points[(*count)++] = candidate[0];
    // Touching circles bring both candidates together, so the second counts only when it is more
    // than 0.0001 from the first.
    if (Pt3D_Distance(candidate[1], candidate[0]) > 0.0001 && onBoth(candidate[1]))
        points[(*count)++] = candidate[1];
    // Answers 1 even with *count 0, when the full circles meet outside the arcs; callers must read
    // the count.
    return 1;
}

int16_t circle_IntersectSegment(CircleClass& circle, const Pt3D& s0, const Pt3D& s1, bool unbounded,
                                int16_t* count, Pt3D points[2]) {
    int16_t scratch = 0;
    if (count == nullptr)
        count = &scratch;
    *count = 0;
    if (points == nullptr)
        return 0;
    const Pt3D c = circle.GetCenter();
    const Pt3D n = Pt3D_Unit(circle.GetNormal());
    const double r = circle.GetRadius();
    // Both ends must lie in the circle's plane within 0.00001; a segment that crosses or runs
    // beside it goes to the kernel branch at the end.
    if (std::abs((s0 - c) * n) <= 0.00001 && std::abs((s1 - c) * n) <= 0.00001) {
        const PlaneTurn turn(n);
        Pt3D D = turn.In(s0 - c), J = turn.In(s1 - c);
        D.z = J.z = 0.0;
        if (D == J)
            return 0;
        // A line farther from the centre than the radius (beyond a point's
        // tolerance) misses the circle; a touching line gives its foot twice.
        const double miss = -2.0 * r * 1e-6;
        Pt3D q[2];
        // A line with almost no change in x has no usable slope and takes the other branch, where
        // x is constant.
        if (std::abs(J.x - D.x) >= 1e-7) {
            const double N = std::hypot(J.x - D.x, J.y - D.y);
            const double R = (J.x - D.x) / N, S = (J.y - D.y) / N;
            // p is the line's signed distance from the centre: the y intercept times R. For D =
            // (0,3), J = (4,3) and r = 5, p = 3 and k = 4, so the points are (-4,3) and (4,3).
            const double p = (J.y - (J.y - D.y) / (J.x - D.x) * J.x) * R;
            const double k2 = r * r - p * p;
            // A line passing e outside the circle has k2 of about -2re, so this limit accepts e up
            // to 1e-6; the root below then takes k as 0.
            if (k2 < miss)
                return 0;
            const double k = k2 > 0.0 ? std::sqrt(k2) : 0.0;
            // The foot (-pS, pR) is moved by k against and along the direction, so q[0] comes
            // first going from s0 to s1. The steep branch orders by y instead, whichever way the
            // segment runs.
            q[0] = Pt3D(-p * S - k * R, p * R - k * S, 0.0);
            q[1] = Pt3D(-p * S + k * R, p * R + k * S, 0.0);
        } else {
            const double k2 = r * r - D.x * D.x;
            if (k2 < miss)
                return 0;
            const double k = k2 > 0.0 ? std::sqrt(k2) : 0.0;
            q[0] = Pt3D(D.x, k, 0.0);
            q[1] = Pt3D(D.x, -k, 0.0);
        }
        for (Pt3D& p : q)
            p = c + turn.Out(p);
        // The unbounded form tests neither the segment's range nor the arc's, and a touching line
        // reports its one point twice with *count 2.
        if (unbounded) {
            if ((q[0] - s0) * n < 0.00001 && (q[1] - s0) * n < 0.00001) {
                points[0] = q[0];
                points[1] = q[1];
                *count = 2;
                return 1;
            }
            return 0;
        }
        for (int i = 0; i < 2; ++i) {
            Pt3D foot;
            const double t = Pt3D_ProjectOnSegment(q[i], s0, s1, &foot);
            if (t < 0.0 || t > 1.0 || !circle.IsOnArc(q[i], nullptr, true))
                continue;
            // Drops the repeated foot of a touching line, so the bounded form counts it once.
            if (*count == 1 && !Differs(q[i], points[0]))
                continue;
            points[(*count)++] = q[i];
        }
        return *count > 0 ? 1 : 0;
    }
    // Off the circle's plane the kernel intersects the two curves.
    LineClass line(&s0, &s1);
    Pt3D found[CIRCLE_MAX_INTERSECTIONS];
    // The negative start value keeps the copy loop empty if the kernel call leaves the count
    // unset.
    int16_t n2 = -2;
    curve_Kernel().IntersectCurves(circle, line, found, &n2);
    // points[] has room for two, so further kernel intersections are dropped.
    for (int16_t i = 0; i < n2 && i < 2; ++i)
        points[(*count)++] = found[i];
    return *count > 0 ? 1 : 0;
}

// ---- a circle recognised on a curve ------------------------------------------------

CircleClass* circle_FromCurve(CurveClass& curve, double tolerance) {
    Pt3D P[4];
    // The circle is fitted to the first three samples. The one at 1.0 is kept out of the fit
    // because on a closed curve it coincides with the start.
    const double at[4] = {0.0, 0.3, 0.6, 1.0};
    for (int i = 0; i < 4; ++i) {
        if (curve.Evaluate(1, at[i], &P[i], nullptr) == 0)
            return nullptr;
    }
    const bool closed = Pt3D_Distance(P[0], P[3]) < 0.0001;
    Pt3D n;
    Pt3D_TriangleNormal(&n, P[0], P[1], P[2]);
    Pt3D c;
    double r = 0.0;
    if (circle_CenterFromThreePoints(n, P[0], P[1], P[2], &c, &r) == 0)
        return nullptr;
    // i / 49.0 runs from 0 to 1 inclusive, so both ends are tested; one sample off the radius by
    // more than the tolerance rejects the curve.
    for (int i = 0; i < 50; ++i) {
        Pt3D p;
        if (curve.Evaluate(1, i / 49.0, &p, nullptr) == 0 || std::abs(Pt3D_Distance(p, c) - r) > tolerance)
            return nullptr;
    }
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return nullptr;
    circle->SetNormalAndFrame(n);
    if (closed) {
        // A closed curve's start and end coincide and cannot define a three-point arc, so the
        // centre and the start are stored instead.
        circle->SetSubType(CIRCLE_CENTER_POINT);
        const Pt3D pts[2] = {c, P[0]};
        circle->AssignPts(pts, 2);
    } else {
        circle->SetSubType(CIRCLE_ARC_THREE_POINTS_2);
        const Pt3D pts[3] = {P[0], P[1], P[3]};
        circle->AssignPts(pts, 3);
    }
    return Finish(circle);
}
