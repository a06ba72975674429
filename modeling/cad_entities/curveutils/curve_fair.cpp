// Fairing of control points (see curve_convert.h).
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"

namespace {

// A third, as the smoothing targets use it (ten decimal threes).
constexpr double kThird = 0.3333333333;
// A crossing of the control polygon lies farther than this from the segment's ends.
constexpr double kCrossing = 0.001;

Pt3D Along(double t, const Pt3D& a, const Pt3D& b) {
    return a + (b - a) * t;
}

// The control points of a curve fairing works on; false for other curves.
bool ControlPointsOf(EntData* curve, std::vector<Pt3D>* points) {
    if (curve->Type() == ENT_BSPL && curve->IsSubType(BSPL_CONTROL_POINTS)) {
        points->assign(curve_ReadPts(*curve), curve_ReadPts(*curve) + curve->NumDefPts());
        return true;
    }
    if (curve->Type() == ENT_ACURVE && curve->IsSubType(ACURVE_NURBS)) {
        const NurbDataClass* record = static_cast<ACurveClass*>(curve)->NurbRecord();
        if (record == nullptr)
            return false;
        *points = record->controlPoints;
        return true;
    }
    return false;
}

// The points written back into the curve, which is then updated.
void WriteBack(EntData* curve, const std::vector<Pt3D>& points) {
    const int32_t n = static_cast<int32_t>(points.size());
    if (curve->Type() == ENT_ACURVE) {
        auto* acurve = static_cast<ACurveClass*>(curve);
        auto record = std::make_unique<NurbDataClass>(*acurve->NurbRecord());
        record->controlPoints = points;
        acurve->SetNurbRecord(std::move(record));
    }
    curve->AssignPts(points.data(), n);
    curve->Update();
}

}  // namespace

int16_t curve_Fair(EntData* curve, double maxMove) {
    std::vector<Pt3D> points;
    if (curveutil_AsCurve(curve) == nullptr || !ControlPointsOf(curve, &points))
        return 0;
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return 0;
    std::vector<double> moved(points.size(), 0.0);
    int passes = 0;
    do {
        curve_FairPass(n, points.data(), moved.data(), maxMove);
        WriteBack(curve, points);
        ++passes;
    } while (passes < CURVE_FAIR_PASSES && curve_CrossesControlPolygon(curve, n, points.data()));
    return 1;
}

int16_t curve_FairPass(int n, Pt3D* p, double* moved, double maxMove) {
    if (n < 3 || p == nullptr || moved == nullptr)
        return 0;
    const double c = kThird;
    curve_MoveLimited(&p[1], (Along(c, p[0], p[1]) + Along(c, p[2], p[1])) * 0.5, 1, moved, maxMove);
    curve_MoveLimited(&p[n - 2], (Along(c, p[n - 1], p[n - 2]) + Along(c, p[n - 3], p[n - 2])) * 0.5, n - 2,
                      moved, maxMove);
    for (int i = 2; i <= n - 3; ++i) {
        const Pt3D target = (Along(1 + c, p[i - 2], p[i - 1]) + Along(1 + c, p[i + 2], p[i + 1])) * 0.5;
        curve_MoveLimited(&p[i], target, i, moved, maxMove);
    }
    return 1;
}

void curve_MoveLimited(Pt3D* point, const Pt3D& target, int index, double* moved, double maxMove) {
    if (point == nullptr || moved == nullptr || moved[index] >= maxMove)
        return;
    const double d = Pt3D_Distance(*point, target);
    if (d + moved[index] < maxMove) {
        *point = target;
        moved[index] += d;
        return;
    }
    const double left = maxMove - moved[index];
    *point = *point + (target - *point) * (left / d);
    moved[index] = maxMove;
}

int16_t curve_CrossesControlPolygon(EntData* curve, int n, const Pt3D* points) {
    if (curve == nullptr || points == nullptr)
        return 0;
    LineClass segment;
    for (int k = 0; k + 1 < n; ++k) {
        const Pt3D ends[2] = {points[k], points[k + 1]};
        segment.AssignPts(ends, 2);
        segment.Update();
        Pt3D met[CURVE_INTERSECT_CAPACITY];
        int count = 0;
        curve_Intersect(curve, &segment, 0, met, &count);
        for (int i = 0; i < count; ++i) {
            if (Pt3D_Distance(met[i], points[k]) > kCrossing &&
                Pt3D_Distance(met[i], points[k + 1]) > kCrossing)
                return 1;
        }
    }
    return 0;
}
