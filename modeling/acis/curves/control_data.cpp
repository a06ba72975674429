// B-spline control data of kernel edges (see control_data.h).
#include "modeling/acis/curves/control_data.h"

#include <algorithm>
#include <cmath>

#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/session/points.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/nurbdata.h"

namespace {

// The B-spline data of the curve's edge with the edge range.
struct SplineOfEdge {
    tvk::geom::BSplineRecord spline;
    std::vector<double> knots;
    double first = 0.0;
    double last = 0.0;
};

// An entity without an edge gives a null prepared edge, and the test stops the call before it is
// dereferenced. A false answer can leave *out partly filled, so the callers pass a local and drop
// it on failure.
bool ReadSpline(EntData* entity, bool trim, SplineOfEdge* out) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = acis_PreparedEdge(entity);
    return edge && acis_SplineOfEdge(*edge, trim, &out->spline, &out->knots, &out->first, &out->last);
}

}  // namespace

// A curve that is not a B-spline is converted and returns from the first branch; trim has no
// effect there, because the converted piece already ends where the edge does. A B-spline is
// fetched whole and cut only on request. *first and *last may have been written even when the
// answer is false.
bool acis_SplineOfEdge(const tvk::geom::CurveEdge& edge, bool trim, tvk::geom::BSplineRecord* spline,
                       std::vector<double>* knots, double* first, double* last) {
    if (edge.kind() != tvk::geom::CurveKind::bspline) {
        // Any other curve is converted first: the converted edge is the edge's own
        // piece, over its own range.
        return edge.bsplineData(*spline, first, last) && !spline->poles.empty() &&
               curve_RecordKnots(spline->degree, static_cast<int>(spline->poles.size()), spline->knots,
                                 knots);
    }
    *first = edge.first();
    *last = edge.last();
    tvk::geom::BSplineRecord whole;
    if (!edge.wholeBSplineData(whole))
        return false;
    if (trim) {
        if (!GEI_TrimSplineToRange(KernelObject::OfEdge(edge.body(), edge.edgeIndex()), whole, edge.first(),
                                   edge.last(), spline))
            return false;
    } else {
        *spline = std::move(whole);
    }
    // A spline without poles counts as none. Otherwise the knots are put into the records' count:
    // degree 3 with 4 poles gives 4 + 3 - 1 = 6.
    return !spline->poles.empty() &&
           curve_RecordKnots(spline->degree, static_cast<int>(spline->poles.size()), spline->knots, knots);
}

bool GEI_TrimSplineToRange(const KernelObject& edge, const tvk::geom::BSplineRecord& spline, double t0,
                           double t1, tvk::geom::BSplineRecord* out) {
    if (out == nullptr)
        return false;
    double low = 0.0, high = 0.0;
    if (!tvk::geom::bsplineRange(spline, &low, &high))
        return false;
    // Only exact equality ends here and spares the cut; a range that differs by rounding goes on
    // to the tests below.
    if (low == t0 && high == t1) {
        *out = spline;
        return true;
    }
    // A closed edge is not cut: its whole B-spline is its curve.
    if (edge) {
        // A handle on a whole body stands for its edge 0. t0 and t1 are parameters on the curve
        // while evaluate takes normalised ones, hence the conversion before the ends are measured.
        const auto curve =
            tvk::geom::CurveEdge::make(edge.body, edge.kind == tvk::TopoKind::edge ? edge.index : 0);
        tvk::Point3 a, b;
        if (curve && curve->evaluate(curve->toNormalised(t0), &a, nullptr) &&
            curve->evaluate(curve->toNormalised(t1), &b, nullptr) &&
            std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) < GEI_CLOSED_EDGE_TOLERANCE) {
            *out = spline;
            return true;
        }
    }
    // The range negated (an edge run against its curve) covers it the other way.
    if (std::abs(std::abs(low) - std::abs(t1)) < 1e-6 && std::abs(std::abs(high) - std::abs(t0)) < 1e-6) {
        *out = spline;
        // For example a spline over 2 to 5 matches an edge over -5 to -2: low 2 and t1 -2 are
        // equal in size, and so are high 5 and t0 -5.
        return true;
    }
    return tvk::geom::trimBSpline(spline, t0, t1, *out);
}

int16_t GEI_EdgeToSplineArray(EntData* entity, NurbDataClass* record, int16_t trim) {
    acis_QuietKernel quiet;
    SplineOfEdge data;
    if (record == nullptr || !ReadSpline(entity, trim != 0, &data))
        return 0;
    const tvk::geom::BSplineRecord& s = data.spline;
    NurbDataClass out;
    out.degree = static_cast<int16_t>(s.degree);
    out.rational = s.rational ? 1 : 0;
    out.controlPoints.resize(s.poles.size());
    for (std::size_t i = 0; i < s.poles.size(); ++i)
        Pt3D_FromPosition(&out.controlPoints[i], s.poles[i]);
    // A rational spline whose weight count differs from its pole count gets 1.0 for each pole too,
    // so weights and control points have equal length.
    out.weights = s.rational && s.weights.size() == s.poles.size() ? s.weights
                                                                   : std::vector<double>(s.poles.size(), 1.0);
    out.knots = data.knots;
    out.paramStart = data.first;
    out.paramEnd = data.last;
    if (trim != 0 && !out.knots.empty()) {
        // A trimmed request can still come back whole, for a closed or a negated edge, so the
        // range is read from the knots that are stored. Clamped knots over 2 to 5 on an edge over
        // -5 to -2 give 2 and 5.
        const auto [lowest, highest] = std::minmax_element(out.knots.begin(), out.knots.end());
        out.paramStart = *lowest;
        out.paramEnd = *highest;
    }
    *record = std::move(out);
    return 1;
}

int16_t GEI_EdgeToSplineLists(EntData* entity, int16_t* degree, int16_t* rational,
                              std::unique_ptr<kelList>* controlPoints, std::unique_ptr<kelList>* weights,
                              std::unique_ptr<kelList>* knots) {
    // The degree is the one output that may be null. No output is written until the spline has
    // been read, so a failure leaves them all as they were.
    if (rational == nullptr || controlPoints == nullptr || weights == nullptr || knots == nullptr)
        return 0;
    SplineOfEdge data;
    if (!ReadSpline(entity, true, &data))
        return 0;
    const tvk::geom::BSplineRecord& s = data.spline;
    const auto poles = static_cast<int32_t>(s.poles.size());
    if (degree != nullptr)
        *degree = static_cast<int16_t>(s.degree);
    *rational = s.rational ? 1 : 0;
    *controlPoints = std::make_unique<kelList>(static_cast<int32_t>(sizeof(Pt3D)), poles);
    *knots = std::make_unique<kelList>(static_cast<int32_t>(sizeof(double)),
                                       static_cast<int32_t>(data.knots.size()));
    for (double k : data.knots)
        (*knots)->Add(&k);
    for (const tvk::Point3& p : s.poles) {
        Pt3D q;
        Pt3D_FromPosition(&q, p);
        (*controlPoints)->Add(&q);
    }
    // Unlike the record, the lists get no 1.0 weights for a plain spline, so a caller has to look
    // at *rational before it uses *weights.
    if (s.rational) {
        *weights = std::make_unique<kelList>(static_cast<int32_t>(sizeof(double)), poles);
        for (double w : s.weights)
            (*weights)->Add(&w);
    }
    return 1;
}
