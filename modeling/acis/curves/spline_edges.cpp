// Joins of spline edges, smoothness, arc-length copies and the arc-length check
// (see spline_edges.h).
#include "modeling/acis/curves/spline_edges.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/ports/beep_port.h"
#include "platform/kernel/geometry/geom_slice.h"

namespace {

// Samples of the speed for the arc-length metric.
constexpr int kMetricSamples = 33;
// Conversion mode of arc-length copies.
constexpr int kArcLengthMode = 3;

// An edge object gives the curve of its own index; an object of another kind, such as a whole
// body, gives that of edge 0. The result is null without a body or edges, so callers test it
// before use.
std::shared_ptr<tvk::geom::CurveEdge> CurveOf(const KernelObject& object) {
    if (!object || object.body->edgeCount() == 0)
        return nullptr;
    return tvk::geom::CurveEdge::make(object.body, object.kind == tvk::TopoKind::edge ? object.index : 0);
}

}  // namespace

int16_t GEI_JoinSplineEdges(const KernelObject& first, const KernelObject& second, KernelObject* out) {
    if (out == nullptr)
        return 0;
    *out = {};
    const auto a = CurveOf(first);
    const auto b = CurveOf(second);
    if (!a || !b)
        return 0;
    // The steps build on each other: the kernel joins the two curves into a body, that body is
    // wrapped as one curve again, and the knot removal works on this curve. The output stays empty
    // until the last step has succeeded.
    const tvk::OpResult joined = tvk::geom::joinCurves(*a, *b, GEI_JOIN_TOLERANCE, false);
    if (!joined.ok())
        return 0;
    const auto whole = tvk::geom::CurveEdge::make(joined.body);
    if (!whole)
        return 0;
    const tvk::OpResult cleaned = tvk::geom::removeExtraKnots(*whole, GEI_JOIN_KNOT_TOLERANCE);
    // The edge count is tested because the result is handed out as edge 0 of the cleaned body.
    if (!cleaned.ok() || cleaned.body->edgeCount() == 0)
        return 0;
    *out = KernelObject::OfEdge(cleaned.body, 0);
    return 1;
}

int16_t GEI_JoinCurvesToSpline(kelList* curves, CurveClass* target, int16_t smoothCheck) {
    if (curves == nullptr || target == nullptr || curves->GetCount() != 2)
        return 0;
    const KernelObject a = GEI_GetCurveEdge(static_cast<EntData*>(curves->GetAt(0)));
    const KernelObject b = GEI_GetCurveEdge(static_cast<EntData*>(curves->GetAt(1)));
    KernelObject joined;
    if (!a || !b || GEI_JoinSplineEdges(a, b, &joined) == 0)
        return 0;
    // Smoothness is judged on the loose joined edge, before the body is replaced, so a refused
    // join leaves the target as it was.
    if (smoothCheck != 0 && GEI_EdgeIsSmooth(joined) == 0)
        return 0;
    if (GEI_ReplaceBody(target, joined, true) == 0)
        return 0;
    target->Update();
    return 1;
}

int16_t GEI_EdgeIsSmooth(const KernelObject& edge) {
    const auto curve = CurveOf(edge);
    std::vector<tvk::geom::CurveIrregularity> found;
    if (!curve || !tvk::geom::curveIrregularities(*curve, found).ok())
        return 0;
    // An empty list counts as smooth. Irregularities of other kinds are passed over, while a
    // failed analysis has already answered 0 and so refuses a join that asked for the check.
    return std::none_of(found.begin(), found.end(),
                        [](const tvk::geom::CurveIrregularity& i) {
                            return i.kind == tvk::geom::Irregularity::tangentBreak;
                        })
               ? 1
               : 0;
}

int16_t GEI_ArcLengthCurve(EntData* curve, double tolerance, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // tolerances.
    if (!(tolerance > 0.0))
        return 0;
    // The guard stays in force until the function returns, so it covers the edge's making, its
    // re-parameterisation and the conversion to a curve.
    acis_QuietKernel quiet;
    KernelObject edge;
    if (GEI_MakeCurveBody(curve, &edge) == 0)
        return 0;
    const KernelObject even = GEI_ArcLengthEdge(edge, tolerance);
    if (!even)
        return 0;
    return GEI_EdgeToCurve(even, nullptr, kArcLengthMode, 2, out);
}

double GEI_ArcLengthMetric(const KernelObject& edge) {
    const auto curve = CurveOf(edge);
    if (!curve)
        return -1.0;
    double slowest = 0.0, fastest = 0.0;
    for (int i = 0; i < kMetricSamples; ++i) {
        tvk::Point3 d;
        // The samples run from 0 to 1 with both ends included: 33 samples make 32 steps, so i = 16
        // is measured at 0.5.
        if (!curve->evaluate(static_cast<double>(i) / (kMetricSamples - 1), nullptr, &d))
            return -1.0;
        const double speed = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The first sample sets the minimum; starting from the initial 0.0 would keep it at 0 for
        // every edge.
        slowest = i == 0 ? speed : std::min(slowest, speed);
        fastest = std::max(fastest, speed);
    }
    if (!(slowest > 0.0))
        return -1.0;
    // Speeds between 2 and 5 give 5 / 2 - 1 = 1.5; a constant speed gives 0.
    return fastest / slowest - 1.0;
}

int16_t GEI_CheckArcLengthParam(EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    acis_QuietKernel quiet;
    for (int i = 0; i < object.body->edgeCount(); ++i) {
        const KernelObject edge = KernelObject::OfEdge(object.body, i);
        // A metric of 1 means the fastest speed is twice the slowest. The -1 of an edge that
        // cannot be measured also fails this test, so such an edge is passed over.
        if (!(GEI_ArcLengthMetric(edge) >= 1.0))
            continue;
        const KernelObject even = GEI_ArcLengthEdge(edge, GEI_ARC_LENGTH_CHECK_TOLERANCE);
        if (even && GEI_ArcLengthMetric(even) > 1.0)
            beep_Port().win_Beep();
        // The search ends at the first uneven edge, and later ones are not measured. The answer is
        // 1 whether or not the even form could be made or the beep sounded.
        return 1;
    }
    return 0;
}
