// Curves replaced by B-splines, modeller curves and handle splines (see
// changetype_commands.h).
#include <algorithm>
#include <vector>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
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

}  // namespace

EntData* ChangeType_MakeSplineCurve(EntData* entity, int16_t mode) {
    CurveClass* curve = CurveOf(entity);
    if (curve == nullptr)
        return nullptr;
    // A line becomes a modeller curve whatever the mode.
    if (mode == 2 || entity->Type() == ENT_LINE)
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
