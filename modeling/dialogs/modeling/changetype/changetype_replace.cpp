// Curves replaced by B-splines, modeller curves and handle splines (see
// changetype_commands.h).
#include <algorithm>
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/math/pt3d.h"

namespace {

// The highest degree a modeller curve is made of.
constexpr int16_t kMaxModellerDegree = 21;
// A handle spline holds at most this many points (and as many handles).
constexpr int32_t kMaxHandlePoints = 256;

CurveClass* CurveOf(EntData* entity) {
    return entity != nullptr && entity->Category() == 1 ? dynamic_cast<CurveClass*>(entity) : nullptr;
}

// The modeller curve of the kernel edge's spline data; null when the edge
// gives none or its degree is too high.
EntData* ModellerCurve(CurveClass* curve) {
    NurbDataClass record;
    if (curve_FreeformKernel().EdgeToSplineArray(*curve, &record, true) == 0 || record.degree < 1 ||
        record.degree > kMaxModellerDegree)
        return nullptr;
    auto* made = new ACurveClass(record);
    if (made->Update() == 0) {
        delete made;
        return nullptr;
    }
    return made;
}

// The points of a line of several segments in a row (its repeated points once),
// when it has more than two: a spline through them follows every corner. Empty for
// any other entity.
std::vector<Pt3D> PolylinePoints(EntData* entity) {
    std::vector<Pt3D> points;
    if (entity->Type() != ENT_LINE || entity->IsSubType() != LINE_PLAIN)
        return points;
    for (int32_t i = 0; i < entity->NumDefPts(); ++i) {
        const Pt3D& p = entity->RefPts(i);
        if (points.empty() || (p - points.back()).Length() >= LINE_MIN_SEGMENT)
            points.push_back(p);
    }
    if (points.size() < 3)
        points.clear();
    return points;
}

// The modeller curve through every point of a line of several segments: the
// through-points spline of its points, given to the kernel.
EntData* ModellerCurveThrough(const std::vector<Pt3D>& points) {
    BSplClass* spline = nullptr;
    if (BSplClass::FromPoints(points.data(), static_cast<int32_t>(points.size()), BSPL_THROUGH_POINTS,
                              &spline) == 0 ||
        spline == nullptr)
        return nullptr;
    std::unique_ptr<BSplClass> through(spline);
    return ModellerCurve(through.get());
}

}  // namespace

EntData* ChangeType_MakeSplineCurve(EntData* entity, int16_t mode) {
    CurveClass* curve = CurveOf(entity);
    if (curve == nullptr)
        return nullptr;
    // A line becomes a modeller curve whatever the mode; one of several segments
    // the curve through all its points (its kernel edges make no one spline).
    if (entity->Type() == ENT_LINE) {
        const std::vector<Pt3D> points = PolylinePoints(entity);
        return points.empty() ? ModellerCurve(curve) : ModellerCurveThrough(points);
    }
    if (mode == 2)
        return ModellerCurve(curve);
    CurveClass* made = nullptr;
    if (!curve_ToBSpline(curve, &made, false))
        return nullptr;
    return made;
}

EntData* ChangeType_CurveToHandleSpline(EntData* entity) {
    CurveClass* curve = CurveOf(entity);
    if (curve == nullptr)
        return nullptr;
    // A line of several segments has no drawn points: its own points, bounded, with
    // the handles of the smooth curve through them.
    std::vector<Pt3D> corners = PolylinePoints(entity);
    if (!corners.empty()) {
        if (corners.size() > static_cast<std::size_t>(kMaxHandlePoints))
            corners.resize(static_cast<std::size_t>(kMaxHandlePoints));
        auto spline = std::make_unique<BSplClass>();
        spline->SetSubType(BSPL_HANDLES);
        spline->AssignPts(corners.data(), static_cast<int32_t>(corners.size()));
        if (spline->MakeHandles(1) == 0 || spline->Update() == 0)
            return nullptr;
        ChangeType_AdoptResult(entity, spline.get());
        return spline.release();
    }
    // One point per drawn point, bounded; each handle points along the curve
    // by half the shorter neighbouring chord.
    const int32_t n = std::clamp(curve->NumDPoints(), 2, kMaxHandlePoints);
    std::vector<Pt3D> points(static_cast<std::size_t>(n)), tangents(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        if (curve->Evaluate(2, t, &points[i], &tangents[i]) != 1)
            return nullptr;
    }
    std::vector<Pt3D> def(points);
    for (int32_t i = 0; i < n; ++i) {
        const double before = i > 0 ? (points[i] - points[i - 1]).Length() : -1.0;
        const double after = i + 1 < n ? (points[i + 1] - points[i]).Length() : -1.0;
        const double chord = before < 0.0 ? after : (after < 0.0 ? before : std::min(before, after));
        Pt3D handle = tangents[i];
        if (!handle.Normalize() || chord <= 0.0)
            return nullptr;
        def.push_back(points[i] + handle * (chord / 2.0));
    }
    // The def points are exactly the points and their handles (the
    // through-points constructor would add two slope points).
    auto* spline = new BSplClass();
    spline->SetSubType(BSPL_HANDLES);
    spline->AssignPts(def.data(), static_cast<int32_t>(def.size()));
    spline->Update();
    ChangeType_AdoptResult(entity, spline);
    return spline;
}
