// NURBS-held kernel curves, simplification and joins of smooth neighbours (see
// curve_convert.h).
#include "modeling/cad_entities/curveutils/curve_convert.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"

namespace {

// The test against this is >=, so ends exactly 1e-4 apart are already refused.
constexpr double kJoinGap = 1e-4;
// Only the fitted join inside curve_JoinCurves uses this; a join the kernel makes there is not
// given a tolerance.
constexpr double kJoinTolerance = 0.001;

}  // namespace

int16_t curve_MakeNurbs(EntData* entity) {
    auto* curve =
        entity != nullptr && entity->Type() == ENT_ACURVE ? dynamic_cast<ACurveClass*>(entity) : nullptr;
    if (curve == nullptr)
        return 0;
    curve->SetSubType(ACURVE_NURBS);
    curve->MakeNurbData();
    return 1;
}

int curve_MakeNurbsList(kelList* list) {
    int converted = 0;
    for (EntData* e : curveutil_Entries(list))
        converted += curve_MakeNurbs(e);
    return converted;
}

// The circle is tried first and the line only when no circle comes of it. *result is cleared
// before the curve is looked at, so a 0 returned after that leaves it null.
int16_t curve_Simplify(EntData* entity, EntData** result, double tolerance) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    CurveClass* curve = curveutil_AsCurve(entity);
    if (curve == nullptr || entity->Type() == ENT_LINE)
        return 0;
    EntData* made = circle_FromCurve(*curve, tolerance);
    if (made == nullptr && curve_IsStraight(entity)) {
        Pt3D a, b, tangent;
        curve->Evaluate(2, 0.0, &a, &tangent);
        curve->Evaluate(2, 1.0, &b, &tangent);
        auto* line = new LineClass(&a, &b);
        line->Update();
        made = line;
    }
    if (made == nullptr)
        return 0;
    EntData::CopyAttributes(entity, made);
    *result = made;
    return 1;
}

// Each join replaces two neighbours by one curve and restarts the scan from the front, since the
// new curve may run on into its next neighbour. The list shrinks by one per join, so the loop
// ends. With A, B, C all smooth: A+B gives AB, then AB+C gives ABC; AB is deleted, consumed
// receives A, B, C and out receives ABC.
int16_t curve_JoinTangentChains(kelList* in, kelList* out, kelList* consumed) {
    if (out == nullptr)
        return 1;
    std::vector<EntData*> work = curveutil_Entries(in);
    const std::unordered_set<EntData*> inputs(work.begin(), work.end());
    // Curves made here that went into a later join are deleted; inputs never are.
    auto retire = [&](EntData* e) {
        if (inputs.count(e) != 0) {
            if (consumed != nullptr)
                consumed->Add(e);
        } else {
            delete e;
        }
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i + 1 < work.size(); ++i) {
            CurveClass* p = curveutil_AsCurve(work[i]);
            CurveClass* q = curveutil_AsCurve(work[i + 1]);
            if (p == nullptr || q == nullptr)
                continue;
            Pt3D e, te, s, ts;
            // Only the end of p against the start of q is compared, so neighbours that run in
            // opposite directions are left as they are.
            p->Evaluate(2, 1.0, &e, &te);
            q->Evaluate(2, 0.0, &s, &ts);
            if (Pt3D_Distance(e, s) >= kJoinGap || Pt3D_Unit(te) * Pt3D_Unit(ts) <= CURVE_SMOOTH_DOT)
                continue;
            CurveClass* made = nullptr;
            // A pair that cannot be joined stays in the list unchanged, and the scan goes on with
            // the next pair.
            if (!curve_JoinCurves(p, q, kJoinTolerance, &made, 0) || made == nullptr)
                continue;
            // Both old entries must be retired before work[i] is overwritten, or the pointer to
            // the first would be lost.
            retire(work[i]);
            retire(work[i + 1]);
            work[i] = made;
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            joined = true;
            break;
        }
    }
    for (EntData* e : work)
        out->Add(e);
    return 1;
}

// Points are refused here before any fit is tried. The line option is off, so even a straight
// curve comes back as a B-spline.
EntData* curve_ToSimplerEntity(EntData* curve) {
    CurveClass* source = curve_Cast(curve);
    CurveClass* result = nullptr;
    if (source == nullptr || source->Type() == ENT_POINT || !curve_ToBSpline(source, &result, false))
        return nullptr;
    return result;
}
