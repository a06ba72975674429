// Edge evaluation and measurement on prepared kernel edges (see edge_eval.h).
#include "modeling/acis/curves/edge_eval.h"

#include <cmath>
#include <memory>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

void Zero(Pt3D* out) {
    if (out != nullptr)
        *out = Pt3D(0, 0, 0);
}

void Put(Pt3D* out, const tvk::Point3& p) {
    if (out != nullptr)
        Pt3D_FromPosition(out, p);
}

// The prepared curve of the edge the object names, in model space; null when it
// has none. The edge prepared last is kept for the next call (callers walk one
// edge through many parameters) and answered without a count of its own. Bodies
// never change, and the kept edge holds its body, so a body at the same address is
// the same body with the same placement.
inline const tvk::geom::CurveEdge* Prepared(const KernelObject& object) {
    static std::shared_ptr<tvk::geom::CurveEdge> last;
    if (last && object.body == last->body() &&
        (object.kind == tvk::TopoKind::edge   ? object.index
         : object.kind == tvk::TopoKind::body ? 0
                                              : -1) == last->edgeIndex())
        return last.get();
    const int index = object.EdgePosition();
    if (index < 0)
        return nullptr;
    std::shared_ptr<tvk::geom::CurveEdge> made = tvk::geom::CurveEdge::make(object.body, index);
    if (!made)
        return nullptr;
    last = std::move(made);
    return last.get();
}

// Point and first derivative at t of a prepared edge; both outputs zeroed when it
// cannot be evaluated, so a caller never reads values from an earlier call.
inline int16_t Evaluate(const tvk::geom::CurveEdge* edge, double t, Pt3D* point, Pt3D* derivative) {
    tvk::Point3 p, d;
    if (edge == nullptr || !std::isfinite(t) || !edge->evaluate(t, &p, &d)) {
        Zero(point);
        Zero(derivative);
        return 0;
    }
    Put(point, p);
    Put(derivative, d);
    return 1;
}

}  // namespace

int16_t GEI_EvalEdgeAt(const KernelObject& edge, double t, Pt3D* point, Pt3D* derivative) {
    return Evaluate(Prepared(edge), t, point, derivative);
}

int16_t GEI_EvalEdgeDerivs(EntData* curve, double t, Pt3D* point, Pt3D* d1, Pt3D* d2) {
    const auto edge = acis_PreparedEdge(curve);
    tvk::Point3 p, a, b;
    if (!edge || !std::isfinite(t) || !edge->derivatives(t, &p, &a, &b)) {
        Zero(point);
        Zero(d1);
        Zero(d2);
        return 0;
    }
    Put(point, p);
    Put(d1, a);
    Put(d2, b);
    return 1;
}

int16_t GEI_EvalEdgeCurvature(EntData* curve, double t, Pt3D* point, Pt3D* curvature) {
    const auto edge = acis_PreparedEdge(curve);
    tvk::Point3 p, k;
    if (!edge || !std::isfinite(t) || !edge->curvature(t, &p, &k)) {
        Zero(point);
        Zero(curvature);
        return 0;
    }
    Put(point, p);
    Put(curvature, k);
    return 1;
}

int32_t GEI_EvalEdgeCurvatures(EntData* curve, int32_t count, const double* ts, Pt3D* curvature,
                               uint8_t* ok) {
    if (count <= 0 || ts == nullptr || curvature == nullptr || ok == nullptr)
        return 0;
    const auto edge = acis_PreparedEdge(curve);
    int32_t evaluated = 0;
    for (int32_t i = 0; i < count; ++i) {
        tvk::Point3 p, k;
        ok[i] = edge && std::isfinite(ts[i]) && edge->curvature(ts[i], &p, &k) ? 1 : 0;
        if (ok[i] != 0) {
            Put(&curvature[i], k);
            ++evaluated;
        } else {
            Zero(&curvature[i]);
        }
    }
    return evaluated;
}

int16_t GEI_PointOnEdgeAt(const EntData* entity, int32_t edgeId, double fraction, Pt3D* point) {
    const KernelObject object = GEI_GetBody(entity);
    const KernelObject edge = object ? GEI_FindEdgeById(object.body, edgeId, false) : KernelObject{};
    return Evaluate(Prepared(edge), fraction, point, nullptr);
}

int16_t GEI_EvalDerivativesAt(EntData* curve, int32_t count, const double* fractions, Pt3D* d1, Pt3D* d2) {
    if (count <= 0 || fractions == nullptr)
        return 0;
    auto zeroAll = [&] {
        for (int32_t i = 0; i < count; ++i) {
            Zero(d1 == nullptr ? nullptr : &d1[i]);
            Zero(d2 == nullptr ? nullptr : &d2[i]);
        }
        return static_cast<int16_t>(0);
    };
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return zeroAll();
    for (int32_t i = 0; i < count; ++i) {
        tvk::Point3 a, b;
        if (!std::isfinite(fractions[i]) || !edge->derivatives(fractions[i], nullptr, &a, &b))
            return zeroAll();
        Put(d1 == nullptr ? nullptr : &d1[i], a);
        Put(d2 == nullptr ? nullptr : &d2[i], b);
    }
    return 1;
}

double GEI_EdgeLength(const KernelObject& edge) {
    const tvk::geom::CurveEdge* prepared = Prepared(edge);
    if (!prepared)
        return 0.0;
    const double length = prepared->totalLength();
    return std::isfinite(length) ? length : 0.0;
}

double GEI_EdgeLengthById(const EntData* entity, int32_t edgeId) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0.0;
    return std::fabs(GEI_EdgeLength(GEI_FindEdgeById(object.body, edgeId, false)));
}

int16_t GEI_GetWireStart(const KernelObject& object, const KernelObject& fallback, Pt3D* point,
                         Pt3D* derivative) {
    // Each edge is evaluated in its own body's placement: a wire whose first edge
    // belongs to another body than the fall-back edge must not take the fall-back's.
    const bool listed = object && object.body->edgeCount() > 0;
    return Evaluate(Prepared(listed ? object : fallback), 0.0, point, derivative);
}

int16_t GEI_GetSplineDegree(EntData* curve, int16_t* degree) {
    if (degree != nullptr)
        *degree = 0;
    const KernelObject object = GEI_GetCurveEdge(curve);
    if (!object || tvk::edgeCurveKind(*object.body, object.index) != tvk::EdgeCurveKind::spline)
        return 0;
    const auto edge = acis_PreparedEdge(curve);
    tvk::geom::BSplineRecord data;
    const bool read =
        edge && (edge->kind() == tvk::geom::CurveKind::bspline ? edge->wholeBSplineData(data)
                                                               : edge->bsplineData(data, nullptr, nullptr));
    if (!read || data.degree < 1)
        return 0;
    if (degree != nullptr)
        *degree = static_cast<int16_t>(data.degree);
    return 1;
}
