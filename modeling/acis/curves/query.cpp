// Curve questions answered on the prepared kernel edge of a curve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/session/points.h"
#include "modeling/cad_entities/curves/curve.h"

namespace {

// A null output is skipped, so a caller may pass null for a result it does not want. The query
// functions write their optional points through here, on success and on failure alike.
void Put(Pt3D* out, const tvk::Point3& p) {
    if (out != nullptr)
        Pt3D_FromPosition(out, p);
}

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

int16_t GEI_EvalCurveAt(EntData* curve, double t, Pt3D* point, Pt3D* derivative) {
    const auto edge = acis_PreparedEdge(curve);
    tvk::Point3 p, d;
    // The tests run left to right, so the kernel is asked only when there is an edge and the
    // parameter is a finite number. When any of them fails both outputs are cleared, and no stale
    // point is left with the caller.
    if (!edge || !std::isfinite(t) || !edge->evaluate(t, &p, &d)) {
        Put(point, {});
        Put(derivative, {});
        return 0;
    }
    Put(point, p);
    Put(derivative, d);
    return 1;
}

int16_t GEI_CurveClosestPoint(EntData* curve, const Pt3D& point, Pt3D* foot, Pt3D* tangent, double* t) {
    const auto edge = acis_PreparedEdge(curve);
    tvk::geom::CurveFoot found;
    if (!edge || !Finite(point) || !edge->closestPoint(Pt3D_ToPosition(point), found)) {
        Put(foot, {});
        Put(tangent, {});
        return 0;
    }
    Put(foot, found.point);
    Put(tangent, found.derivative);
    // The parameter is read before it is written, so the caller must set it first: CURVE_UNCLAMPED
    // asks for the edge's own parameter, any other value for the one normalised to 0..1. On
    // failure it keeps the caller's value.
    if (t != nullptr) {
        // A foot exactly on an end of the range gives exactly 0.0 or 1.0, free of the rounding a
        // division could bring, so callers can compare with the ends.
        if (*t == CURVE_UNCLAMPED) {
            *t = found.parameter;
        } else {
            *t = found.parameter == edge->first()  ? 0.0
                 : found.parameter == edge->last() ? 1.0
                                                   : edge->toNormalised(found.parameter);
        }
    }
    return 1;
}

// The unnamed number is ignored. The length is set to 0 before the edge is looked up, so the later
// failures leave 0 there.
int16_t GEI_CurveLength(EntData* curve, double, double* length, double t0, double t1) {
    if (curve == nullptr || length == nullptr)
        return 0;
    *length = 0.0;
    const auto edge = acis_PreparedEdge(curve);
    if (!edge || !std::isfinite(t0) || !std::isfinite(t1))
        return 0;
    *length = edge->length(t0, t1);
    return 1;
}

int16_t GEI_CurvePointAtLength(EntData* curve, double, double length, double* t, Pt3D* point,
                               Pt3D* derivative) {
    const auto edge = acis_PreparedEdge(curve);
    double at = 0.0;
    // Only NaN is refused here; an infinite length goes on to parameterAtLength, which decides
    // whether it has a parameter.
    if (!edge || std::isnan(length) || !edge->parameterAtLength(length, &at)) {
        Put(point, {});
        Put(derivative, {});
        return 0;
    }
    tvk::Point3 p, d;
    edge->evaluate(at, &p, &d);
    if (t != nullptr)
        *t = at;
    Put(point, p);
    Put(derivative, d);
    return 1;
}

int16_t GEI_TangentPointsFromPoint(EntData* curve, const Pt3D& from, const Pt3D& normal, Pt3D* out,
                                   int16_t* count) {
    // The count is cleared ahead of the other checks, so it reads 0 after a refusal too.
    if (count != nullptr)
        *count = 0;
    const auto edge = acis_PreparedEdge(curve);
    if (!edge || out == nullptr || count == nullptr || !Finite(from) || !Finite(normal))
        return 0;
    std::vector<tvk::Point3> touch;
    edge->tangentPoints(Pt3D_ToPosition(from), Pt3D_ToPosition(normal), touch);
    // No array size is passed in, so the caller's array must hold kMaxTangentPoints points; the
    // cap keeps the loop within that. Finding no tangent is still a success, with a count of 0.
    const int n = std::min<int>(static_cast<int>(touch.size()), tvk::geom::kMaxTangentPoints);
    for (int i = 0; i < n; ++i)
        Pt3D_FromPosition(&out[i], touch[static_cast<std::size_t>(i)]);
    *count = static_cast<int16_t>(n);
    return 1;
}

int16_t GEI_CurveSplineData(EntData* curve, tvk::geom::BSplineRecord* out) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge || out == nullptr)
        return 0;
    return edge->bsplineData(*out, nullptr, nullptr) ? 1 : 0;
}
