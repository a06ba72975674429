// Projections of curves (see curve_project.h).
#include "modeling/cad_entities/curveutils/curve_project.h"

#include <algorithm>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/spline_fit.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entservices.h"

namespace {

bool IsBSplineOfKind(const EntData* e, uint8_t kind) {
    return e != nullptr && e->Type() == ENT_BSPL && e->IsSubType(kind) != 0;
}

// The kind a projection P of e must be refitted as, or 0 when P stays.
uint8_t RefitKind(const EntData* e, const EntData* p) {
    if (IsBSplineOfKind(e, BSPL_THROUGH_POINTS) && !IsBSplineOfKind(p, BSPL_THROUGH_POINTS))
        return BSPL_THROUGH_POINTS;
    if (IsBSplineOfKind(e, BSPL_CONTROL_POINTS) && !IsBSplineOfKind(p, BSPL_CONTROL_POINTS))
        return BSPL_CONTROL_POINTS;
    // A kernel NURBS curve is refitted only when its projection is another kernel curve or
    // B-spline. A projection of a different type, such as a line, stays, whereas the B-spline
    // sources are refitted whatever type came back.
    if (e->Type() == ENT_ACURVE && e->IsSubType(ACURVE_NURBS) &&
        ((p->Type() == ENT_ACURVE && !p->IsSubType(ACURVE_NURBS)) ||
         (p->Type() == ENT_BSPL && !p->IsSubType(BSPL_CONTROL_POINTS))))
        return BSPL_CONTROL_POINTS;
    if (IsBSplineOfKind(e, BSPL_HANDLES) && !IsBSplineOfKind(p, BSPL_HANDLES))
        return BSPL_HANDLES;
    if (IsBSplineOfKind(e, BSPL_BEZIER) && !IsBSplineOfKind(p, BSPL_BEZIER))
        return BSPL_BEZIER;
    return 0;
}

}  // namespace

int16_t curve_ProjectListToPlane(kelList* in, kelList* out, const Pt3D& planePoint, const Pt3D& normal,
                                 int16_t flag) {
    Pt3D n = normal;
    for (EntData* e : curveutil_Entries(in)) {
        CurveClass* curve = curveutil_AsCurveOrPoint(e);
        if (curve == nullptr || out == nullptr)
            continue;
        Pt3D s;
        curve->Evaluate(1, 0.0, &s, nullptr);
        // Turns n so that it points away from the side the start lies on: for the plane z = 0 with
        // n = (0,0,1), a start at z = 5 gives 5 and n becomes (0,0,-1). The turned normal carries
        // over to the next entry, and a start in the plane leaves it alone.
        if ((s - planePoint) * n > 0.0)
            n = -n;
        CurveClass* p = curve->ProjectToPlane(&planePoint, &n, flag);
        // An entry without a projection is passed over, so out can gain fewer entities than in
        // holds and positions need not match.
        if (p == nullptr)
            continue;
        if (const uint8_t kind = RefitKind(e, p)) {
            // The refit reads the projection's def points, so p may be deleted only once it is
            // made. If it fails, the plain projection is kept.
            if (BSplClass* refit = curve_RefitAsBSpline(p, kind)) {
                delete p;
                p = refit;
            }
        }
        // Done after the refit, which makes a new entity that would otherwise lack the source's
        // edge id and attributes.
        p->SetEdgeId(curve->EdgeId());
        EntData::CopyAttributes(e, p);
        out->Add(p);
    }
    return 1;
}

BSplClass* curve_RefitAsBSpline(EntData* entity, uint8_t kind) {
    if (entity == nullptr || entity->NumDefPts() < 1)
        return nullptr;
    // Room for the def points and the two slope entries a kind-2 refill reads.
    std::vector<Pt3D> pts(static_cast<size_t>(entity->NumDefPts()) + 2);
    for (int32_t i = 0; i < entity->NumDefPts(); ++i)
        pts[i] = entity->RefPts(i);
    BSplClass* made = nullptr;
    BSplClass::FromPoints(pts.data(), entity->NumDefPts(), kind, &made);
    return made;
}

SplineClass* curve_SplineInViewPlane(CurveClass* curve) {
    Pt3D eye, reference;
    double depth = 0.0;
    if (curve == nullptr || !ent_Services().CurrentViewCamera(&eye, &reference, &depth))
        return nullptr;
    const Pt3D normal = Pt3D_Unit(eye - reference);
    // The flat curve is only a stepping stone for the fit and is deleted below whether or not the
    // fit succeeds.
    CurveClass* flat = curve->ProjectToPlane(&reference, &normal, 0);
    if (flat == nullptr)
        return nullptr;
    SplineClass* spline = nullptr;
    if (curve_FitSpline(flat, &spline) == 0)
        spline = nullptr;
    delete flat;
    return spline;
}

int curve_GetPolylinePoints(const EntData* entity, std::vector<Pt3D>* points) {
    if (entity == nullptr || points == nullptr)
        return 0;
    points->clear();
    if (entity->Type() == ENT_LINE) {
        for (int32_t i = 0; i < entity->NumDefPts(); ++i)
            points->push_back(entity->RefPts(i));
    } else {
        // The answer is ignored because the vector was cleared above: an entity without points
        // leaves it empty and the count is 0.
        curveutil_Services().poly_GetPoints(entity, points);
    }
    return static_cast<int>(points->size());
}

int16_t curve_OrientAgainstStart(EntData* reference, EntData* other, int16_t testOnly) {
    CurveClass* ref = curveutil_AsCurve(reference);
    CurveClass* curve = curveutil_AsCurve(other);
    if (ref == nullptr || curve == nullptr)
        return 0;
    Pt3D p0, t0;
    ref->Evaluate(2, 0.0, &p0, &t0);
    Pt3D crossings[CURVE_SLICE_CAPACITY];
    // Must be zero or more on entry, since curve_SliceByPlane reads a negative value as a
    // capacity. Zero selects the default of 10, which matches the array and stores at most 9
    // crossings.
    int16_t count = 0;
    if (curve_SliceByPlane(other, p0, Pt3D_Unit(t0), crossings, &count) == 0)
        return 0;
    Pt3D q;
    Pt3D_NearestOf(p0, crossings, count, &q);
    Pt3D foot;
    double u = 0.0;
    curve->ClosestPoint(0, q, &foot, nullptr, &u);
    // u is the parameter of the nearest crossing on the other curve. At 0.7 it is already in the
    // second half and nothing is done; at 0.2 the curve is reversed, or with testOnly merely
    // reported as needing it.
    if (u >= 0.5)
        return 0;
    if (!testOnly)
        curve->Reverse(int16_t{0});
    return 1;
}
