// Kernel edges of splines and B-splines, B-spline data of edges, and program
// curves from B-spline edges (see freeform.h).
#include "modeling/acis/curves/freeform.h"

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_curves.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/spline_fit.h"
#include "platform/kernel/geometry/geom_fit.h"

namespace {

std::vector<tvk::Point3> Positions(const Pt3D* pts, int32_t count) {
    std::vector<tvk::Point3> out(static_cast<std::size_t>(std::max(0, count)));
    for (int32_t i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = Pt3D_ToPosition(pts[i]);
    return out;
}

// A B-spline record of the degree from poles and knots of either convention;
// false when the knot count fits neither.
bool MakeRecord(int degree, const std::vector<Pt3D>& poles, const std::vector<double>* weights,
                const std::vector<double>& knots, tvk::geom::BSplineRecord* out) {
    out->degree = degree;
    out->poles = Positions(poles.data(), static_cast<int32_t>(poles.size()));
    out->rational = weights != nullptr && !weights->empty();
    if (out->rational) {
        if (weights->size() != poles.size())
            return false;
        out->weights = *weights;
    }
    return curve_FullKnots(degree, static_cast<int>(poles.size()), knots, &out->knots);
}

// Bezier segments sharing their ends, as one B-spline whose knots are the
// segment numbers (each inner one repeated three times).
tvk::geom::BSplineRecord BezierChain(const std::vector<tvk::Point3>& poles) {
    tvk::geom::BSplineRecord r;
    r.degree = 3;
    r.poles = poles;
    const std::size_t segments = (poles.size() - 1) / 3;
    r.knots.reserve(poles.size() + 4);
    for (std::size_t i = 0; i <= segments; ++i)
        r.knots.insert(r.knots.end(), i == 0 || i == segments ? 4 : 3, static_cast<double>(i));
    return r;
}

}  // namespace

// ---- builders ------------------------------------------------------------------------------

int16_t GEI_MakeSplineEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* spline = dynamic_cast<const SplineClass*>(entity);
    std::vector<Pt3D> poles;
    if (spline == nullptr || !spline->BezierChain(&poles))
        return 0;
    return acis_HandBuilt(
        tvk::geom::makeBSplineEdge(BezierChain(Positions(poles.data(), static_cast<int32_t>(poles.size())))),
        makeWire, edge, body);
}

int16_t GEI_MakeBezierBSplEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* spline = dynamic_cast<const BSplClass*>(entity);
    if (spline == nullptr || spline->IsSubType(BSPL_BEZIER) == 0 || edge == nullptr || body == nullptr)
        return 0;
    const int32_t count = spline->AllocatedPts();
    if (count <= 3)
        return 0;
    // Spans 0-3, 3-6, ... while a span's fourth point exists; the rest is left out.
    const int32_t spans = (count - 1) / 3;
    const Pt3D* pts = spline->AccessPts(ENT_PTS_START);
    return acis_HandBuilt(tvk::geom::makeBSplineEdge(BezierChain(Positions(pts, 3 * spans + 1))), makeWire,
                          edge, body);
}

bool GEI_CtrlPtBSplRecord(const BSplClass& spline, tvk::geom::BSplineRecord* out) {
    const int32_t count = spline.AllocatedPts();
    const Pt3D* pts = spline.AccessPts(ENT_PTS_START);
    const BSplRecord& record = spline.Record();
    if (count < 1 || pts == nullptr)
        return false;
    if (record.s4 == BSPL_EXPLICIT_KNOTS) {
        // Its own NURBS data: weights 1.0 each unless it stores some, and rational
        // only when a stored weight is not 1.
        const bool weighted =
            !record.weights.empty() &&
            std::any_of(record.weights.begin(), record.weights.end(), [](double w) { return w != 1.0; });
        return MakeRecord(record.degree, std::vector<Pt3D>(pts, pts + count),
                          weighted ? &record.weights : nullptr, record.knots, out);
    }
    // The clamped uniform cubic: 0, 0, 0, 0, (i + 1) / (n - 3) for i < n - 4, 1, 1, 1, 1.
    if (count < 4)
        return false;
    out->degree = 3;
    out->rational = false;
    out->weights.clear();
    out->poles = Positions(pts, count);
    out->knots.assign(4, 0.0);
    for (int32_t i = 0; i < count - 4; ++i)
        out->knots.push_back(static_cast<double>(i + 1) / (count - 3));
    out->knots.insert(out->knots.end(), 4, 1.0);
    return true;
}

int16_t GEI_MakeCtrlPtBSplEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* spline = dynamic_cast<const BSplClass*>(entity);
    tvk::geom::BSplineRecord r;
    if (spline == nullptr || !GEI_CtrlPtBSplRecord(*spline, &r))
        return 0;
    // A record the kernel refuses (a control point that is not a number, knots out of
    // order) is reported once; too few points above make no record and no message.
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(r);
    if (!made.ok()) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return 0;
    }
    return acis_HandBuilt(made, makeWire, edge, body);
}

int16_t GEI_MakeFitBSplEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* spline = dynamic_cast<const BSplClass*>(entity);
    if (spline == nullptr)
        return 0;
    // Through points 0 .. n - 3; points n - 2 and n - 1 hold the end directions.
    const int32_t n = spline->AllocatedPts();
    const int32_t through = n - 2;
    if (through < 2)
        return 0;
    const Pt3D* pts = spline->AccessPts(ENT_PTS_START);
    const tvk::Point3 start = Pt3D_ToPosition(pts[n - 2] - pts[0]);
    const tvk::Point3 end = Pt3D_ToPosition(pts[n - 1] - pts[n - 3]);
    const bool hasStart = spline->SlopeStatus(0) == 1;
    const bool hasEnd = spline->SlopeStatus(1) == 1;
    const tvk::OpResult made = tvk::geom::interpolateCubic(
        Positions(pts, through), hasStart ? &start : nullptr, hasEnd ? &end : nullptr, spline->Record().r[6]);
    if (!made.ok()) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return 0;
    }
    return acis_HandBuilt(made, makeWire, edge, body);
}

int16_t acis_MakeBSplEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* spline = dynamic_cast<const BSplClass*>(entity);
    if (spline == nullptr)
        return 0;
    switch (spline->IsSubType()) {
        case BSPL_CONTROL_POINTS:
            return GEI_MakeCtrlPtBSplEdge(entity, makeWire, edge, body);
        case BSPL_BEZIER:
            return GEI_MakeBezierBSplEdge(entity, makeWire, edge, body);
        case BSPL_THROUGH_POINTS:
            return GEI_MakeFitBSplEdge(entity, makeWire, edge, body);
        case BSPL_HANDLES: {
            // Its own kernel curve: the quintic through its points and tangent ends.
            const int32_t n = spline->AllocatedPts() / 2;
            const Pt3D* pts = spline->AccessPts(ENT_PTS_START);
            QuinticNet net;
            tvk::geom::BSplineRecord r;
            if (!bspl_QuinticNet(pts, pts + n, n, &net) || !MakeRecord(5, net.poles, nullptr, net.knots, &r))
                return 0;
            return acis_HandBuilt(tvk::geom::makeBSplineEdge(r), makeWire, edge, body);
        }
        default:
            return 0;
    }
}

// ---- control data -------------------------------------------------------------------------------

int16_t GEI_MakeSplineFromControlPoints(int degree, int16_t rational, int count, int knotCount,
                                        const double* knots, const Pt3D* points, const double* weights,
                                        EntData* target) {
    if (target == nullptr)
        return 0;
    // Data from files is checked before the kernel sees it; a refusal names the
    // first thing wrong and leaves the entity's body as it was.
    auto refuse = [&](const char* why) {
        GEI_ReportError(tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::curve,
                                              std::string("B-spline data: ") + why),
                        target, nullptr);
        return int16_t{0};
    };
    if (count < 2 || knotCount < 2 || points == nullptr || knots == nullptr)
        return refuse("fewer than two control points or knots");
    if (degree < 1 || degree >= count)
        return refuse("the degree does not suit the number of control points");
    if (rational != 0 && weights == nullptr)
        return refuse("a rational curve without weights");
    const std::vector<double> given(knots, knots + knotCount);
    std::vector<double> full;
    // The full sequence of poles + degree + 1 knots; the records' own convention,
    // without the repeated end knots, is taken too.
    if (!curve_FullKnots(degree, count, given, &full))
        return refuse("the number of knots is not the number of control points + degree + 1");
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (!std::isfinite(full[i]))
            return refuse("a knot is not a number");
        if (i > 0 && full[i] < full[i - 1])
            return refuse("the knots decrease");
    }
    tvk::geom::BSplineRecord r;
    r.degree = degree;
    r.rational = rational != 0;
    r.poles = Positions(points, count);
    r.knots = std::move(full);
    if (r.rational) {
        r.weights.assign(weights, weights + count);
        for (double w : r.weights)
            if (!(w > 0.0) || !std::isfinite(w))
                return refuse("a weight is not above 0");
    }
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(r);
    if (!made.ok()) {
        GEI_ReportError(made.outcome, target, nullptr);
        return 0;
    }
    return GEI_ReplaceBody(target, KernelObject::OfEdge(made.body, 0), false) != 0 ? 1 : 0;
}

int16_t GEI_FacetFreeformCurve(EntData* curve, double tolerance) {
    const auto edge = acis_PreparedEdge(curve);
    if (!edge)
        return 0;
    std::vector<tvk::Point3> points;
    if (!tvk::geom::facetByFlattening(*edge, acis_FacetRequest(curve, tolerance), points))
        return 0;
    return acis_StoreDisplayPoints(curve, points);
}
