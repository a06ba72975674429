// Planes and axes of curves (see curve_planes.h).
#include "modeling/cad_entities/curveutils/curve_planes.h"

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curveutils/curve_contact.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/outline.h"

namespace {

// The parameter pairs whose tangents give the plane of a free-form curve, in order.
constexpr double kTangentPairs[4][2] = {{0.0, 0.25}, {0.1, 0.3}, {0.3, 0.6}, {0.2, 0.9}};
// Sample loops divide by kSamples - 1, so the ten parameters run 0, 1/9, 2/9 up to 1 and take in
// both ends of the curve. The count must stay above 1.
constexpr int kSamples = 10;
// Lines and planes meet within this distance; shorter directions have none.
constexpr double kLineTolerance = 1e-4;

Pt3D WorkPlaneNormal() {
    return ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

Pt3D UnitTangent(CurveClass& curve, double t) {
    Pt3D p, tangent;
    curve.Evaluate(2, t, &p, &tangent);
    return Pt3D_Unit(tangent);
}

}  // namespace

int16_t curve_GetPlane(EntData* entity, Pt3D* normal, Pt3D* point) {
    CurveClass* curve = curveutil_AsCurveOrPoint(entity);
    if (curve == nullptr)
        return 0;
    Pt3D n, p;
    int16_t result = 1;
    switch (entity->Type()) {
        case ENT_POINT:
            p = entity->HasPoints() ? entity->RefPts(0) : Pt3D();
            n = WorkPlaneNormal();
            result = 2;
            break;
        case ENT_LINE: {
            p = entity->HasPoints() ? entity->RefPts(0) : Pt3D();
            if (entity->NumDefPts() < 3) {
                n = WorkPlaneNormal();
                result = 2;
                break;
            }
            const Pt3D* pts = curve_ReadPts(*entity);
            // The first corner gives the normal: points (0,0,0), (1,0,0), (1,1,0) make segments
            // (1,0,0) and (0,1,0), whose cross product is (0,0,1).
            n = Pt3D_Unit((pts[1] - pts[0]) ^ (pts[2] - pts[1]));
            // A usable unit normal has length 1, so a short one means the first three points run
            // straight. Only then is the whole polyline searched for a corner further along.
            if (n.Length() < kLineTolerance && !GEOM_PolylineNormal(pts, entity->NumDefPts(), &n)) {
                // Every point on one line: the work plane stands in.
                n = WorkPlaneNormal();
                result = 2;
            }
            break;
        }
        case ENT_CIRCLE: {
            auto& circle = static_cast<CircleClass&>(*curve);
            n = Pt3D_Unit(circle.GetNormal());
            // The flag turns the sense of the normal and leaves the plane as it is, which is why
            // curve_AreCoplanar compares normals by the absolute value of their dot product.
            if (circle.GetReverseNormals() != 0)
                n = -n;
            p = circle.GetCenter();
            break;
        }
        case ENT_SPLINE: {
            if (static_cast<SplineClass&>(*curve).PlaneNormal(&n) == 0)
                result = 2;
            p = entity->HasPoints() ? entity->RefPts(0) : Pt3D();
            break;
        }
        case ENT_ELLIPSE: {
            auto& ellipse = static_cast<EllipseClass&>(*curve);
            ellipse.GetGeometry(&p, &n, nullptr, nullptr, nullptr);
            if (ellipse.GetFlipNormal() != 0)
                n = -n;
            break;
        }
        default: {
            result = 0;
            for (const auto& pair : kTangentPairs) {
                // Each try overwrites p and n, even one that fails. A curve that starts straight
                // fails at 0 and 0.25 and moves on to the next pair; p is then the point at the
                // first parameter of the pair that worked.
                if (curve_NormalFromTangents(entity, pair[0], pair[1], &p, &n) != 0) {
                    result = 1;
                    break;
                }
            }
            if (result == 0) {
                n = WorkPlaneNormal();
                result = 2;
            }
            break;
        }
    }
    if (normal != nullptr)
        *normal = n;
    if (point != nullptr)
        *point = p;
    return result;
}

int16_t curve_NormalFromTangents(EntData* entity, double t1, double t2, Pt3D* point, Pt3D* normal) {
    CurveClass* curve = curveutil_AsCurve(entity);
    if (curve == nullptr)
        return 0;
    Pt3D p, a, b, q;
    curve->Evaluate(2, t1, &p, &a);
    curve->Evaluate(2, t2, &q, &b);
    // Written before the parallel test, so the point is good even when the result is 0. Only an
    // entity that is no curve leaves both outputs untouched.
    if (point != nullptr)
        *point = p;
    Pt3D n = a ^ b;
    if (!n.Normalize()) {
        if (normal != nullptr)
            *normal = WorkPlaneNormal();
        return 0;
    }
    if (normal != nullptr)
        *normal = n;
    return 1;
}

int16_t curve_IsStraight(EntData* entity) {
    CurveClass* curve = curveutil_AsCurve(entity);
    if (curve == nullptr)
        return 0;
    const Pt3D t0 = UnitTangent(*curve, 0.0);
    for (int i = 0; i < kSamples; ++i) {
        // Each tangent is held against the start tangent and not its neighbour, so a slow bend
        // adds up and is caught at about 2.6 degrees. A full circle evenly run has turned 40
        // degrees by the second sample, where the dot product is 0.77.
        if (t0 * UnitTangent(*curve, static_cast<double>(i) / (kSamples - 1)) < CURVE_SMOOTH_DOT)
            return 0;
    }
    return 1;
}

int16_t curve_IsPlanar(EntData* entity) {
    CurveClass* curve = curveutil_AsCurve(entity);
    if (curve == nullptr)
        return 0;
    switch (entity->Type()) {
        case ENT_LINE:
        case ENT_CIRCLE:
        case ENT_CONIC:
        case ENT_ELLIPSE:
            return 1;
        default:
            break;
    }
    // This must come before the plane test. A straight curve defines no plane, so the work plane's
    // normal would stand in, and a curve rising along that normal would be measured as leaving its
    // own plane.
    if (curve_IsStraight(entity))
        return 1;
    Pt3D n;
    curve_GetPlane(entity, &n, nullptr);
    n = Pt3D_Unit(n);
    Pt3D q;
    for (int i = 0; i < kSamples; ++i) {
        Pt3D p, tangent;
        curve->Evaluate(2, static_cast<double>(i) / (kSamples - 1), &p, &tangent);
        if (i == 0)
            q = p;
        // With n of unit length this is the distance from the plane through the start point q. For
        // n = (0,0,1) and q at the origin, a sample at (3,4,0.002) is 0.002 off and the curve is
        // refused.
        if (std::abs((p - q) * n) > CURVE_PLANAR_TOLERANCE)
            return 0;
    }
    return 1;
}

int16_t curve_LineAxis(EntData* entity, Pt3D* direction, Pt3D* midpoint) {
    CurveClass* curve = curveutil_AsCurve(entity);
    if (curve == nullptr || (entity->Type() != ENT_LINE && !curve_IsStraight(entity)))
        return 0;
    Pt3D a, b, m, tangent;
    curve->Evaluate(2, 0.0, &a, &tangent);
    curve->Evaluate(2, 1.0, &b, &tangent);
    curve->Evaluate(2, 0.5, &m, &tangent);
    if (direction != nullptr)
        *direction = Pt3D_Unit(b - a);
    if (midpoint != nullptr)
        *midpoint = m;
    return 1;
}

double GEOM_PointLineDistance(const Pt3D& q, const Pt3D& o, const Pt3D& d) {
    if (d.Length() < kLineTolerance)
        return Pt3D_Distance(q, o);
    // The signed length along d of the foot of q, correct only for a unit d. With o at the origin,
    // d = (1,0,0) and q = (3,4,0), x is 3, the foot is (3,0,0) and the distance 4.
    const double x = (q - o) * d;
    return Pt3D_Distance(o + d * x, q);
}

double GEOM_LineLineDistance(const Pt3D& d1, const Pt3D& p1, const Pt3D& d2, const Pt3D& p2) {
    if (d1.Length() < kLineTolerance)
        return GEOM_PointLineDistance(p1, p2, d2);
    const double a = d1 * d2;
    // Nearly parallel lines must leave here, because 1 - a * a below goes to zero as they align.
    // At the limit it is still about 0.0001.
    if (d2.Length() < kLineTolerance || std::abs(a) > CURVE_PARALLEL_COS)
        return GEOM_PointLineDistance(p2, p1, d1);
    const double k = 1.0 / (1.0 - a * a);
    const Pt3D w = p2 - p1;
    // s and u are the positions along each line of their closest points. For the x axis and a line
    // through (2,3,5) along y, a = 0 and k = 1, so s = 2 and u = -3; the points (2,0,0) and
    // (2,0,5) lie 5 apart.
    const double s = (w * (d1 - d2 * a)) * k;
    const double u = (w * (d1 * a - d2)) * k;
    return Pt3D_Distance(p2 + d2 * u, p1 + d1 * s);
}

int16_t GEOM_LineInPlane(const Pt3D& d, const Pt3D& m, const Pt3D& n, const Pt3D& q) {
    return std::abs(d * n) < kLineTolerance && std::abs(n * q - n * m) < kLineTolerance ? 1 : 0;
}

int16_t curve_AreCoplanar(EntData* a, EntData* b) {
    if (!curve_IsPlanar(a) || !curve_IsPlanar(b))
        return 0;
    Pt3D da, ma, db, mb;
    const bool straightA = curve_LineAxis(a, &da, &ma) != 0;
    const bool straightB = curve_LineAxis(b, &db, &mb) != 0;
    // Both are taken as endless lines here, so the curves themselves need not touch: it is enough
    // that their extensions pass within the tolerance.
    if (straightA && straightB)
        return std::abs(da * db) > CURVE_PARALLEL_COS ||
                       GEOM_LineLineDistance(da, ma, db, mb) < kLineTolerance
                   ? 1
                   : 0;
    if (!straightA && !straightB) {
        Pt3D na, qa, nb, qb;
        curve_GetPlane(a, &na, &qa);
        curve_GetPlane(b, &nb, &qb);
        na = Pt3D_Unit(na);
        nb = Pt3D_Unit(nb);
        // Both offsets are measured along na, so opposite normals do no harm. Planes z = 0 and z =
        // 2 with normals (0,0,1) and (0,0,-1) pass the first test and fail the second, with
        // offsets 0 and 2.
        return std::abs(na * nb) > CURVE_PARALLEL_COS && std::abs(na * qa - na * qb) < kLineTolerance ? 1 : 0;
    }
    Pt3D n, q;
    curve_GetPlane(straightA ? b : a, &n, &q);
    n = Pt3D_Unit(n);
    return straightA ? GEOM_LineInPlane(da, ma, n, q) : GEOM_LineInPlane(db, mb, n, q);
}

int16_t curve_ListIsPlanar(kelList* list, int16_t highlight) {
    const std::vector<EntData*> entries = curveutil_Entries(list);
    int16_t result = 1;
    Pt3D q;
    std::vector<CurveClass*> curves;
    for (EntData* e : entries) {
        CurveClass* curve = curveutil_AsCurve(e);
        if (curve == nullptr)
            continue;
        curves.push_back(curve);
        // q is overwritten for each curve, so the common plane is later laid through the middle of
        // the last one.
        curve->Evaluate(1, 0.5, &q, nullptr);
        if (!curve_IsPlanar(e)) {
            result = 0;
            if (highlight)
                curve_Highlight(e);
        }
    }
    // Leaving only after the loop lets every curve that is not planar by itself be highlighted
    // first.
    if (result == 0)
        return 0;
    // These wrappers own the objects that geom points to, so they must live until the normal has
    // been found. Growing the vector moves the pointers and not the objects.
    std::vector<std::unique_ptr<CurveGeomEntity>> wrapped;
    std::vector<const GeomEntity*> geom;
    for (CurveClass* c : curves) {
        wrapped.push_back(std::make_unique<CurveGeomEntity>(*c));
        geom.push_back(wrapped.back().get());
    }
    Pt3D n;
    if (!GEOM_CurvesPlaneNormal(geom.data(), static_cast<int>(geom.size()), &n))
        return 0;
    n = Pt3D_Unit(n);
    for (CurveClass* c : curves) {
        bool off = false;
        for (int i = 0; i < kSamples; ++i) {
            Pt3D p;
            c->Evaluate(1, static_cast<double>(i) / (kSamples - 1), &p, nullptr);
            // This limit is half that of curve_IsPlanar, so a curve that passed alone can still
            // fail here, even in a list of one.
            off = off || std::abs((p - q) * n) > CURVE_LIST_PLANAR_TOLERANCE;
        }
        if (off) {
            result = 0;
            if (highlight)
                curve_Highlight(c);
        }
    }
    return result;
}

int16_t curve_PairAxis(EntData* a, EntData* b, Pt3D* axis, Pt3D* point) {
    if (a == nullptr || b == nullptr || a->NumDefPts() < 2 || b->NumDefPts() < 2 || a->Type() == ENT_POINT ||
        b->Type() == ENT_POINT)
        return 0;
    Pt3D n, p;
    // A circle in a wins over one in b. Its normal is taken as stored, without the reversal
    // curve_GetPlane applies.
    if (auto* circle = a->Type() == ENT_CIRCLE ? dynamic_cast<CircleClass*>(a) : nullptr) {
        n = circle->GetNormal();
        p = a->RefPts(0);
    } else if (auto* other = b->Type() == ENT_CIRCLE ? dynamic_cast<CircleClass*>(b) : nullptr) {
        n = other->GetNormal();
        p = b->RefPts(0);
    } else {
        p = a->RefPts(0);
        // With a's first segment along (1,0,0) and b's along (0,1,0) the axis is (0,0,1).
        n = Pt3D_Unit(Pt3D_Unit(a->RefPts(1) - a->RefPts(0)) ^ Pt3D_Unit(b->RefPts(1) - b->RefPts(0)));
    }
    if (axis != nullptr)
        *axis = n;
    if (point != nullptr)
        *point = p;
    return 1;
}
