// Kernel edges of splines and B-splines, B-spline data of edges, and program
// curves from B-spline edges (see aciscrv_freeform.h).
#include "modeling/acis/aciscrv_freeform.h"

#include "modeling/acis/aciscrv_acurve.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/acis/acis_services.h"
#include "modeling/acis/aciscrv_internal.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisgei_points.h"
#include "modeling/acis/acisgei_report.h"
#include "modeling/acis/acisgeom.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/spline_fit.h"
#include "platform/kernel/geom_fit.h"

namespace {

// The deviation within which an edge is followed by a fitted through-points B-spline.
constexpr double kFitTolerance = 0.001;

// A zero or negative count gives an empty vector, and the points are then not read.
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
    // The record is filled step by step, so after false it may hold half its data and must be
    // dropped. Null or empty weights mean not rational; otherwise there must be one weight for
    // each pole.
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
    // Needs 3k + 1 poles with k at least 1, because neighbouring segments share a pole. Seven
    // poles make two segments and the knots 0 0 0 0 1 1 1 2 2 2 2: eleven, which is poles + degree
    // + 1 and the size reserved below.
    tvk::geom::BSplineRecord r;
    r.degree = 3;
    r.poles = poles;
    const std::size_t segments = (poles.size() - 1) / 3;
    r.knots.reserve(poles.size() + 4);
    for (std::size_t i = 0; i <= segments; ++i)
        r.knots.insert(r.knots.end(), i == 0 || i == segments ? 4 : 3, static_cast<double>(i));
    return r;
}

// The end direction of a set slope: the slope point less the end point.
bool SlopeDirection(const BSplClass& spline, int end, int32_t endPoint, tvk::Point3* out) {
    // The slope points lie among the entity's own points, the start's at SlopeStart and the end's
    // right after it. The checks come before the point is read, so a slope that is unset or
    // outside the allocated points gives false and leaves the output alone.
    const int32_t entry = spline.SlopeStart() + end;
    if (spline.SlopeStatus(end) != 1 || spline.SlopeStart() <= 0 || entry >= spline.AllocatedPts())
        return false;
    *out = Pt3D_ToPosition(spline.RefPts(entry) - spline.RefPts(endPoint));
    return true;
}

// The one place that holds the displaced maker: registration fills it, CurveFromEdge calls it, and
// unregistration puts it back and clears it. Null means there was none.
EdgeCurveMaker& PreviousEdgeMaker() {
    static EdgeCurveMaker maker = nullptr;
    return maker;
}

// Looks at edge 0 of the wire and no further. A missing wire, one without edges or an edge of kind
// none counts as not free-form.
bool IsFreeForm(const tvk::BodyPtr& wire) {
    if (!wire || wire->edgeCount() == 0)
        return false;
    const tvk::EdgeCurveKind kind = tvk::edgeCurveKind(*wire, 0);
    return kind != tvk::EdgeCurveKind::straight && kind != tvk::EdgeCurveKind::ellipse &&
           kind != tvk::EdgeCurveKind::none;
}

// A through-points B-spline through samples of the edge at equal parameter
// steps, refined until the points halfway between the samples lie within the
// tolerance of it.
BSplClass* FitEdgeSpline(const tvk::BodyPtr& wire) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(wire);
    if (!edge)
        return nullptr;
    // The counts run 11, 21, 41 and so on to 1281, eight tries at most. Doubling less one halves
    // the parameter step and keeps the earlier samples among the new ones.
    for (int n = 11; n <= 1281; n = 2 * n - 1) {
        std::vector<Pt3D> points(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            tvk::Point3 p;
            if (!edge->evaluate(static_cast<double>(i) / (n - 1), &p, nullptr))
                return nullptr;
            Pt3D_FromPosition(&points[static_cast<std::size_t>(i)], p);
        }
        BSplClass* fitted = nullptr;
        BSplClass::FromPoints(points.data(), n, BSPL_THROUGH_POINTS, &fitted);
        if (fitted == nullptr)
            return nullptr;
        bool within = true;
        for (int i = 0; i + 1 < n && within; ++i) {
            tvk::Point3 mid;
            // Checks between the samples, since the fit is built from the samples themselves: with
            // 11 points the first check is at parameter 0.05, between 0 and 0.1.
            edge->evaluate((i + 0.5) / (n - 1), &mid, nullptr);
            Pt3D p, foot;
            Pt3D_FromPosition(&p, mid);
            // The distance is taken to the nearest point of the fit, not to its point at the same
            // parameter, so a fit that runs at another speed along the same path still passes.
            fitted->ClosestPoint(0, p, &foot, nullptr, nullptr);
            within = Pt3D_Distance(p, foot) <= kFitTolerance;
        }
        if (within)
            return fitted;
        // A rejected fit is freed before the next, denser try; an accepted one passes to the
        // caller.
        delete fitted;
    }
    return nullptr;
}

// A B-spline entity of the edge's own data when it is not rational.
BSplClass* BSplineOfEdge(const tvk::BodyPtr& wire) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(wire);
    tvk::geom::BSplineRecord data;
    // A rational edge is refused because the entity below is made without weights, which would
    // change its shape. The caller then turns to the kernel-backed curve.
    if (!edge || !edge->bsplineData(data, nullptr, nullptr) || data.rational || data.poles.empty())
        return nullptr;
    std::vector<Pt3D> poles(data.poles.size());
    for (std::size_t i = 0; i < poles.size(); ++i)
        Pt3D_FromPosition(&poles[i], data.poles[i]);
    std::vector<double> knots;
    // The edge's knots are brought to the records' shorter form: for 7 poles of degree 3, 9 knots
    // instead of 11.
    if (!curve_RecordKnots(data.degree, static_cast<int>(poles.size()), data.knots, &knots))
        return nullptr;
    return new (std::nothrow) BSplClass(data.degree, poles, nullptr, knots);
}

}  // namespace

// ---- builders ------------------------------------------------------------------------------

int16_t GEI_MakeSplineEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    // The outputs are cleared ahead of the checks, so that an early return of 0 does not leave an
    // older result in them.
    acis_ClearBuilt(edge, body);
    const auto* spline = dynamic_cast<const SplineClass*>(entity);
    std::vector<Pt3D> poles;
    if (spline == nullptr || !spline->BezierChain(&poles))
        return 0;
    return acis_HandBuilt(
        tvk::geom::makeBSplineEdge(BezierChain(Positions(poles.data(), static_cast<int32_t>(poles.size())))),
        makeWire, edge, body);
}

int16_t GEI_MakeBSplineEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* spline = dynamic_cast<const BSplClass*>(entity);
    if (spline == nullptr)
        return 0;
    // The allocated count can take in the slope points, which are not on the curve. The
    // through-points case therefore counts with PointCount, while the other subtypes work from
    // this count.
    const int32_t count = spline->AllocatedPts();
    const Pt3D* pts = spline->AccessPts(ENT_PTS_START);
    const BSplRecord& record = spline->Record();
    switch (spline->IsSubType()) {
        case BSPL_THROUGH_POINTS: {
            const int32_t n = spline->PointCount();
            if (n < 2)
                return 0;
            tvk::Point3 start, end;
            // The start slope is measured from point 0 and the end slope from point n - 1. An end
            // without a set slope is passed to the kernel as null.
            const bool hasStart = SlopeDirection(*spline, 0, 0, &start);
            const bool hasEnd = SlopeDirection(*spline, 1, n - 1, &end);
            const std::vector<tvk::Point3> points = Positions(pts, n);
            return acis_HandBuilt(tvk::geom::interpolateCubic(points, hasStart ? &start : nullptr,
                                                              hasEnd ? &end : nullptr, record.r[6]),
                                  makeWire, edge, body);
        }
        case BSPL_BEZIER: {
            // Whole segments count, and points left over are dropped: 9 points give 2 segments,
            // which use the first 7.
            const int32_t segments = (count - 1) / 3;
            if (segments < 1)
                return 0;
            return acis_HandBuilt(tvk::geom::makeBSplineEdge(BezierChain(Positions(pts, 3 * segments + 1))),
                                  makeWire, edge, body);
        }
        case BSPL_CONTROL_POINTS: {
            tvk::geom::BSplineRecord r;
            if (record.s4 == BSPL_EXPLICIT_KNOTS) {
                const std::vector<Pt3D> poles(pts, pts + count);
                if (!MakeRecord(record.degree, poles, &record.weights, record.knots, &r))
                    return 0;
            } else {
                // A cubic needs four poles. With exactly four the loop below adds no inner knot,
                // and the curve is a single Bezier segment.
                if (count < 4)
                    return 0;
                r.degree = 3;
                r.poles = Positions(pts, count);
                r.knots.assign(4, 0.0);
                // Six poles give the inner knots 1/3 and 2/3 between four zeros and four ones: ten
                // knots, again poles + degree + 1.
                for (int32_t i = 1; i <= count - 4; ++i)
                    r.knots.push_back(static_cast<double>(i) / (count - 3));
                r.knots.insert(r.knots.end(), 4, 1.0);
            }
            return acis_HandBuilt(tvk::geom::makeBSplineEdge(r), makeWire, edge, body);
        }
        case BSPL_HANDLES: {
            // The first half of the array holds the points and the second half their handles in
            // the same order; with an odd count the last entry is not used.
            const int32_t n = count / 2;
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

int16_t GEI_WireFromControlPoints(int degree, const std::vector<Pt3D>& poles,
                                  const std::vector<double>* weights, const std::vector<double>& knots,
                                  EntData* entity) {
    // A null entity or data that do not fit together return 0 without a message; a report is made
    // here when the kernel itself refuses the edge.
    tvk::geom::BSplineRecord r;
    if (entity == nullptr || !MakeRecord(degree, poles, weights, knots, &r))
        return 0;
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(r);
    if (!made.ok()) {
        GEI_ReportError(made.outcome, entity, nullptr);
        return 0;
    }
    return GEI_ReplaceBody(entity, KernelObject::OfEdge(made.body, 0), false) != 0 ? 1 : 0;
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

int16_t GEI_EdgeToSplineArray(EntData* entity, NurbDataClass* record, bool reparameterise) {
    const auto edge = acis_PreparedEdge(entity);
    tvk::geom::BSplineRecord data;
    double first = 0.0, last = 0.0;
    if (!edge || record == nullptr || !edge->bsplineData(data, &first, &last))
        return 0;
    // The result is gathered in a local record and moved out at the end, so the caller's record
    // stays unchanged when the knots cannot be converted.
    NurbDataClass out;
    out.degree = static_cast<int16_t>(data.degree);
    out.rational = data.rational ? 1 : 0;
    out.controlPoints.resize(data.poles.size());
    for (std::size_t i = 0; i < data.poles.size(); ++i)
        Pt3D_FromPosition(&out.controlPoints[i], data.poles[i]);
    out.weights = data.rational ? data.weights : std::vector<double>(data.poles.size(), 1.0);
    if (!curve_RecordKnots(data.degree, static_cast<int>(data.poles.size()), data.knots, &out.knots))
        return 0;
    // This must follow the knot conversion, since the reparameterised interval is read from the
    // converted knots' first and last values.
    out.paramStart = reparameterise ? out.knots.front() : first;
    out.paramEnd = reparameterise ? out.knots.back() : last;
    *record = std::move(out);
    return 1;
}

// ---- curves from edges ----------------------------------------------------------------------------

EntData* acis_CurveFromSplineEdge(const tvk::BodyPtr& wire, int mode) {
    if (!IsFreeForm(wire))
        return nullptr;
    if (mode == 6) {
        // Mode 6 ends here for an edge whose own data can be held. Every failure of BSplineOfEdge,
        // not just a rational edge, goes on as mode 4.
        if (BSplClass* made = BSplineOfEdge(wire))
            return made;
        mode = 4;  // a rational spline is held as the kernel's own curve
    }
    if (mode == 3 || mode == 4) {
        // The entity is made through the registered maker, so modes 3 and 4 give null until
        // acis_RegisterFreeformCurves has run or another maker has been set.
        AcisEntityMaker maker = acis_EntityMaker(AcisEntityKind::kernelCurve);
        EntData* curve = maker != nullptr ? maker() : nullptr;
        if (curve == nullptr)
            return nullptr;
        GEI_SetBody(curve, KernelObject::OfEdge(wire, 0));
        return curve;
    }
    return FitEdgeSpline(wire);
}

namespace {

// The maker of GEI_CurveFromEdgeBody: free-form edges become B-splines of their
// own data; other edges go to the maker registered before.
CurveClass* CurveFromEdge(const tvk::BodyPtr& wire) {
    if (IsFreeForm(wire)) {
        EntData* made = acis_CurveFromSplineEdge(wire, 6);
        // The conversion returns the general entity type. A result that is not a curve is deleted
        // instead of leaking, and a null result passes through the delete harmlessly.
        if (auto* curve = dynamic_cast<CurveClass*>(made))
            return curve;
        delete made;
        return nullptr;
    }
    return PreviousEdgeMaker() != nullptr ? PreviousEdgeMaker()(wire) : nullptr;
}

}  // namespace

namespace {

EntData* NewKernelCurve() {
    return new (std::nothrow) ACurveClass();
}

}  // namespace

void acis_RegisterFreeformCurves() {
    GEI_SetCurveEdgeBuilder(ENT_SPLINE, &GEI_MakeSplineEdge);
    GEI_SetCurveEdgeBuilder(ENT_BSPL, &GEI_MakeBSplineEdge);
    GEI_SetCurveEdgeBuilder(ENT_ACURVE, &GEI_MakeACurveEdge);
    acis_SetEntityMaker(AcisEntityKind::kernelCurve, &NewKernelCurve);
    GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::spline, &acis_CurveFromSplineEdge);
    // Setting a maker returns the one it displaces, which is kept so that CurveFromEdge can hand
    // it the straight and elliptic edges.
    const EdgeCurveMaker previous = GEI_SetEdgeCurveMaker(&CurveFromEdge);
    // When registered twice, the displaced maker is CurveFromEdge itself. Storing it would make
    // that function call itself without end for an edge that is not free-form.
    if (previous != &CurveFromEdge)
        PreviousEdgeMaker() = previous;
    curve_SetFreeformKernel(&acis_FreeformKernel());
}

void acis_UnregisterFreeformCurves() {
    GEI_SetCurveEdgeBuilder(ENT_SPLINE, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_BSPL, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_ACURVE, nullptr);
    // The entity maker is removed if it is still the one set here; one installed later by other
    // code stays.
    if (acis_EntityMaker(AcisEntityKind::kernelCurve) == &NewKernelCurve)
        acis_SetEntityMaker(AcisEntityKind::kernelCurve, nullptr);
    // The setter is used both to remove and to find out what was there. If that was another maker,
    // the next step puts it back.
    const EdgeToCurveMaker family = GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::spline, nullptr);
    if (family != &acis_CurveFromSplineEdge)
        GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::spline, family);  // another maker stays
    // The saved maker goes back first and is then cleared below; clearing it earlier would install
    // null and lose the maker that was there before registration.
    const EdgeCurveMaker current = GEI_SetEdgeCurveMaker(PreviousEdgeMaker());
    if (current != &CurveFromEdge)
        GEI_SetEdgeCurveMaker(current);  // a later maker stays in place
    PreviousEdgeMaker() = nullptr;
    curve_SetFreeformKernel(nullptr);
}
