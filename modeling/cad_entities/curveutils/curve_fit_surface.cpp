// Fits of curves onto and across the faces of a body (see curve_fit.h).
#include <cmath>
#include <memory>

#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"

namespace {

constexpr double kMapTolerance = 0.0025;
constexpr double kOffsetTolerance = 0.005;
constexpr double kOnBodyTolerance = 0.001;
constexpr double kStripDistance = 0.01;
constexpr double kStripAngle = 1.0;
// Samples closer than this in t are tested for folding over.
constexpr double kFoldWindow = 0.01;
constexpr double kFoldTolerance = 1e-5;
// A face parameter within this of 0 or 1 puts the curve on that side of the face.
constexpr double kSideTolerance = 1e-6;
// A section curve passes through the point within this distance.
constexpr double kOnSection = 0.001;

// Deletes the curves of a list made for one sample.
void DeleteAll(kelList& list) {
    for (EntData* e : curveutil_Entries(&list))
        delete e;
    list.RemoveAll();
}

// The point at an arc length from the start of a curve, or from its end (fromEnd).
bool PointAlong(CurveClass& curve, double distance, bool fromEnd, Pt3D* point) {
    const double length = curve.Length(0.0, 1.0);
    Pt3D tangent;
    double t = 0.0;
    return curve.ParamAtLength(fromEnd ? length - distance : distance, point, &tangent, &t) != 0;
}

BSplClass* Fit(FitUserData& data, const FitMap& map) {
    BSplClass* made = nullptr;
    FitContext ctx;
    ctx.capacity = FIT_DEFAULT_CAPACITY;
    ctx.userData = &data;
    if (curve_FitBSpline(ctx, map) != 0)
        made = ctx.result;
    else
        delete ctx.result;
    return made;
}

// The map of curve_OffsetAcrossSurface.
bool OffsetAcrossMap(double t, FitUserData& d, Pt3D* point, Pt3D* tangent) {
    CurveClass* curve = curve_Cast(d.entityB);
    if (d.entityA == nullptr || curve == nullptr)
        return false;
    Pt3D p, tan;
    if (curve->Evaluate(2, t, &p, &tan) == 0)
        return false;
    Pt3D f, du, dv;
    if (GEI_SurfaceDerivsAt(d.entityA, p, &f, &du, &dv) == 0)
        return false;
    Pt3D across = (du ^ dv) ^ tan;
    if (d.mode != 0) {
        const Pt3D u = Pt3D_Unit(du), v = Pt3D_Unit(dv), w = Pt3D_Unit(tan);
        across = std::abs(v * w) <= std::abs(u * w) ? v : u;
    }
    Pt3D q = f + Pt3D_Unit(across) * d.valueB;
    if (d.valueA != 0.0) {
        Matrix3D turn;
        Matrix3D::AxisRotation(&turn, f, Pt3D_Unit(tan), d.valueA);
        Matrix3D_TransformPoint(&q, Pt3D(q), turn);
    }
    if (std::abs(d.lastT - t) < kFoldWindow) {
        Pt3D at;
        if (GEOM_IntersectLines(f, q, d.pointA, d.pointB, &at, nullptr, GEOM_PLANE_CHOOSE, 0, kFoldTolerance))
            return false;
    }
    d.lastT = t;
    d.pointA = f;
    d.pointB = q;
    *point = q;
    *tangent = tan;
    return true;
}

}  // namespace

bool curve_MapOntoSurface(EntData* body, CurveClass* curve, bool straight, CurveClass** result) {
    if (result == nullptr)
        return false;
    *result = nullptr;
    if (body == nullptr || curve == nullptr)
        return false;
    if (straight) {
        Pt3D s, e, is, ie;
        curve->Evaluate(1, 0.0, &s, nullptr);
        curve->Evaluate(1, 1.0, &e, nullptr);
        // A face that cannot be evaluated at either end makes no line.
        if (GEI_EvalFaceAt(body, s.x, s.y, &is, nullptr, true) == 0 ||
            GEI_EvalFaceAt(body, e.x, e.y, &ie, nullptr, true) == 0)
            return false;
        auto* line = new LineClass();
        const Pt3D pts[2] = {is, ie};
        line->AssignPts(pts, 2);
        *result = line;
        return true;
    }
    FitUserData data;
    data.entityA = body;
    data.entityB = curve;
    data.tolerance = kMapTolerance;
    auto map = [](double t, FitUserData& d, Pt3D* point, Pt3D* tangent) {
        CurveClass* c = curve_Cast(d.entityB);
        Pt3D p;
        if (d.entityA == nullptr || c == nullptr || c->Evaluate(1, t, &p, nullptr) == 0)
            return false;
        return GEI_EvalFaceAt(d.entityA, p.x, p.y, point, tangent, true) != 0;
    };
    *result = Fit(data, map);
    return *result != nullptr;
}

bool curve_OffsetAcrossSurface(EntData* body, CurveClass* curve, double angle, double distance, int32_t mode,
                               CurveClass** result) {
    if (result == nullptr)
        return false;
    *result = nullptr;
    if (body == nullptr || curve == nullptr)
        return false;
    FitUserData data;
    data.entityA = body;
    data.entityB = curve;
    data.valueA = angle;
    data.valueB = distance;
    data.mode = mode;
    data.tolerance = kOffsetTolerance;
    *result = Fit(data, OffsetAcrossMap);
    return *result != nullptr;
}

bool curve_OffsetStrip(EntData* body, CurveClass* curve, CurveClass* results[2]) {
    if (results == nullptr)
        return false;
    results[0] = results[1] = nullptr;
    const bool first = curve_OffsetAcrossSurface(body, curve, kStripAngle, kStripDistance, 0, &results[0]);
    const bool second = curve_OffsetAcrossSurface(body, curve, -kStripAngle, kStripDistance, 0, &results[1]);
    return first && second;
}

bool curve_OffsetOnBody(EntData* body, CurveClass* curve, double distance, CurveClass** result) {
    if (result == nullptr)
        return false;
    *result = nullptr;
    if (body == nullptr || curve == nullptr)
        return false;
    // The side of the face the curve lies on: 1 or -1 on the low or high u boundary,
    // 2 or -2 on the low or high v boundary (a v match wins), else 0.
    Pt3D mid, foot;
    curve->Evaluate(1, 0.5, &mid, nullptr);
    double u = 0.5, v = 0.5;
    int face = -1;
    double side = 0.0;
    if (GEI_ClosestPointFractions(body, mid, &foot, &u, &v, &face) != 0) {
        if (std::abs(u) < kSideTolerance)
            side = 1;
        else if (std::abs(u - 1.0) < kSideTolerance)
            side = -1;
        if (std::abs(v) < kSideTolerance)
            side = 2;
        else if (std::abs(v - 1.0) < kSideTolerance)
            side = -2;
    }
    FitUserData data;
    data.entityA = body;
    data.entityB = curve;
    data.valueA = distance;
    data.valueB = side;
    data.tolerance = kOnBodyTolerance;
    auto map = [](double t, FitUserData& d, Pt3D* point, Pt3D* tangent) {
        CurveClass* c = curve_Cast(d.entityB);
        Pt3D p, tan;
        if (d.entityA == nullptr || c == nullptr || c->Evaluate(2, t, &p, &tan) == 0)
            return false;
        *tangent = tan;
        const double s = d.valueB;
        Pt3D near;
        double fu = 0.0, fv = 0.0;
        int f = -1;
        if (GEI_ClosestPointFractions(d.entityA, p, &near, &fu, &fv, &f) != 0) {
            // The iso curve crossing the boundary the curve lies on: constant v at the
            // curve's fraction for a u boundary, constant u for a v boundary.
            kelList iso;
            const int direction = std::abs(s) == 1 ? 2 : 1;
            if (acis_FaceIsoCurves(d.entityA, f, direction, direction == 2 ? fv : fu, &iso) != 0) {
                CurveClass* first = curve_Cast(static_cast<EntData*>(iso.GetAt(0)));
                const bool ok = first != nullptr && PointAlong(*first, d.valueA, s < 0, point);
                DeleteAll(iso);
                if (ok)
                    return true;
            }
        }
        kelList sections;
        bool ok = false;
        if (GEI_PlanarSlice(d.entityA, p, Pt3D_Unit(tan), &sections) != 0) {
            for (EntData* e : curveutil_Entries(&sections)) {
                CurveClass* section = curve_Cast(e);
                Pt3D sf;
                double st = 0.0;
                if (section == nullptr || !section->ClosestPoint(0, p, &sf, nullptr, &st) ||
                    Pt3D_Distance(sf, p) > kOnSection)
                    continue;
                ok = PointAlong(*section, d.valueA, st >= 0.5, point);
                break;
            }
        }
        DeleteAll(sections);
        return ok;
    };
    *result = Fit(data, map);
    return *result != nullptr;
}
