// Kernel edges of circles, conics and ellipses, circles and ellipses made from
// kernel edges, and the kernel's intersection and tangent-circle answers (see
// aciscrv_analytic.h).
#include "modeling/acis/aciscrv_analytic.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "modeling/acis/aciscrv_internal.h"
#include "modeling/acis/acisgei_points.h"
#include "modeling/acis/acisgei_report.h"
#include "modeling/acis/acisgeom.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/math/angles.h"

namespace {

// Builds exact kernel edges for circles, conics and ellipses, turns such edges back into entities,
// and finds where curves meet or which arc touches three of them. Each builder empties its
// outputs, fills a kernel record from the entity and leaves the rest to acis_HandBuilt.
// Registration enters the builders by type code and puts the edge maker in front of the one set
// before, which then receives the kinds not handled here. Ellipse angles are in degrees on the
// entity and in radians in the kernel record, so they are converted on the way through.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Intersection points closer than this are one point.
constexpr double kMeetTolerance = 1e-6;

// Set on registration, asked by acis_CurveFromAnalyticEdge for foreign edges, and emptied on
// removal.
EdgeCurveMaker& PreviousMaker() {
    static EdgeCurveMaker maker = nullptr;
    return maker;
}

// The maker of the ellipse family of edges (circles and ellipses).
EntData* EllipseFamilyCurve(const tvk::BodyPtr& wire, int) {
    return acis_CurveFromAnalyticEdge(wire);
}

// An ellipse record with the longer of the two axes as its major axis: the
// parameter then runs from the major axis's end, 90 degrees behind the X axis when
// the Y axis is the longer one.
tvk::geom::EllipseRecord Record(const Pt3D& center, Pt3D x, Pt3D y, double a, double b, bool full,
                                double startAngle, double endAngle) {
    // Turning the axis together with the sign leaves the product of the two unchanged: a = -3
    // along (1, 0, 0) becomes 3 along (-1, 0, 0), so angles still point at the same places on the
    // ellipse.
    if (a < 0.0) {
        x = -x;
        a = -a;
    }
    if (b < 0.0) {
        y = -y;
        b = -b;
    }
    tvk::geom::EllipseRecord r;
    r.center = Pt3D_ToPosition(center);
    // Taken from X and Y before the longer one is chosen, so the sense of turning stays the same
    // when Y becomes the major axis.
    Pt3D_ToUnitVector(&r.normal, x ^ y);
    double shift = 0.0;
    // With a = 2 and b = 5, an arc from 90 to 180 degrees starts at the end of the Y axis. That is
    // now the major axis, so the shift makes it 0 to 90. Equal radii keep X as the major axis.
    if (b > a) {
        Pt3D_ToUnitVector(&r.majorAxis, y);
        r.major = b;
        r.minor = a;
        shift = 90.0;
    } else {
        Pt3D_ToUnitVector(&r.majorAxis, x);
        r.major = a;
        r.minor = b;
    }
    r.full = full;
    if (!full) {
        r.first = (startAngle - shift) * GEOM_DEG_TO_RAD;
        // An arc from 350 to 10 degrees ends up as 350 to 370 after the loop below. Equal angles
        // give a whole turn, not an empty arc.
        r.last = (endAngle - shift) * GEOM_DEG_TO_RAD;
        // Angles run upwards; an end stored below its start lies a turn on.
        while (r.last <= r.first)
            r.last += kTwoPi;
    }
    return r;
}

}  // namespace

// ---- builders ---------------------------------------------------------------------

int16_t GEI_MakeCircleEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* circle = dynamic_cast<const CircleClass*>(entity);
    if (circle == nullptr)
        return 0;
    const CircleClass::Frame frame = circle->CurveFrame();
    tvk::geom::CircleRecord r;
    r.center = Pt3D_ToPosition(circle->GetCenter());
    // The edge turns counterclockwise about the normal of the direction of travel.
    Pt3D_ToUnitVector(&r.normal, frame.u ^ frame.v);
    // The edge starts on this axis, which is why the record needs a sweep but no start angle.
    r.xAxis = Pt3D_ToPosition(frame.u);
    r.radius = circle->GetRadius();
    // The sign of the sweep is dropped because the normal already holds the direction of travel;
    // using both would count it twice.
    r.sweep = circle->IsFull() ? kTwoPi : std::abs(frame.sweep);
    return acis_HandBuilt(tvk::geom::makeCircleEdge(r), makeWire, edge, body);
}

int16_t GEI_MakeConicEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* conic = dynamic_cast<const ConicClass*>(entity);
    // The allocation is checked before points 0 and 1 are read.
    if (conic == nullptr || conic->AllocatedPts() < 2)
        return 0;
    const Pt3D p0 = conic->RefPts(0), p1 = conic->RefPts(1), a = conic->GetSlopeControl();
    // These directions serve only as a test: normalizing fails when the slope control point lies
    // on an end. The poles below use the points themselves.
    Pt3D d0 = a - p0, d1 = a - p1;
    if (!d0.Normalize() || !d1.Normalize())
        return 0;  // no tangent at an end
    // The weight of the middle pole sets the shape: at 1 the curve is a parabola, a smaller one
    // gives an elliptic arc and a larger one a hyperbolic arc.
    const double w = conic_WeightOfRho(conic->GetRho());
    tvk::geom::BSplineRecord r;
    r.degree = 2;
    r.rational = true;
    r.poles = {Pt3D_ToPosition(p0), Pt3D_ToPosition(a), Pt3D_ToPosition(p1)};
    r.weights = {1.0, w, 1.0};
    // Three poles of degree 2 need 3 + 2 + 1 = 6 knots. Repeating each end knot three times makes
    // the curve start exactly at p0 and finish exactly at p1.
    r.knots = {0, 0, 0, 1, 1, 1};
    return acis_HandBuilt(tvk::geom::makeBSplineEdge(r), makeWire, edge, body);
}

int16_t GEI_MakeParallelogramEllipse(EntData* entity, int16_t makeWire, KernelObject* edge,
                                     tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
    Pt3D center, p, q;
    if (ellipse == nullptr || !ellipse->ParallelogramConjugates(&center, &p, &q))
        return 0;
    // Half sides: the sides must be 0.001 long.
    if (p.Length() < 0.0005 || q.Length() < 0.0005)
        return 0;
    Pt3D x, y;
    double a = 0.0, b = 0.0;
    // The half sides p and q need not be at right angles, while the kernel record wants
    // perpendicular axes; this step finds those of the same ellipse.
    if (!ellipse_AxesFromConjugates(p, q, &x, &y, &a, &b))
        return 0;
    // The ellipse is marked as full, so Record does not use the angles 0 and 360.
    return acis_HandBuilt(tvk::geom::makeEllipseEdge(Record(center, x, y, a, b, true, 0, 360)), makeWire,
                          edge, body);
}

int16_t GEI_MakeEllipseEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
    if (ellipse == nullptr)
        return 0;
    // A failure here is not final: the radii, axes and angles stored on the entity are tried next.
    if ((ellipse->IsSubType(ELLIPSE_THREE_POINTS) != 0 || ellipse->IsSubType(ELLIPSE_PARALLELOGRAM) != 0) &&
        GEI_MakeParallelogramEllipse(entity, makeWire, edge, body) != 0)
        return 1;
    const double a = ellipse->GetXRadius(), b = ellipse->GetYRadius();
    // Compared by size, since a negative radius is allowed and Record turns it positive.
    if (std::abs(a) < ELLIPSE_MIN_RADIUS || std::abs(b) < ELLIPSE_MIN_RADIUS)
        return 0;
    const double start = ellipse->GetStartAngle(), end = ellipse->GetEndAngle();
    // The difference is taken without its sign, so 0 to 360 and 360 to 0 both count as the whole
    // ellipse.
    const bool full = std::abs(end - start) > 359.9999;
    Pt3D x = ellipse->GetXAxis(), y = ellipse->GetYAxis();
    x.Normalize();
    y.Normalize();
    return acis_HandBuilt(
        tvk::geom::makeEllipseEdge(Record(ellipse->GetCenter(), x, y, a, b, full, start, end)), makeWire,
        edge, body);
}

// ---- curves from edges ---------------------------------------------------------------

CurveClass* acis_CurveFromAnalyticEdge(const tvk::BodyPtr& wire) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(wire);
    if (!edge)
        return nullptr;
    tvk::geom::CircleRecord circle;
    // The circle is asked for first, then the ellipse, and only an edge that is neither goes to
    // the earlier maker. The new entity belongs to the caller and has not been updated here;
    // GEI_CurveFromEdgeBody does that.
    if (edge->circleData(circle)) {
        CircleArcRecord arc;
        Pt3D_FromPosition(&arc.center, circle.center);
        Pt3D_FromPosition(&arc.normal, circle.normal);
        Pt3D_FromPosition(&arc.xAxis, circle.xAxis);
        arc.radius = circle.radius;
        arc.startAngle = 0.0;
        // Angles are measured from the edge's own X axis, so a quarter turn of pi / 2 becomes an
        // arc from 0 to 90 degrees wherever it lies.
        arc.endAngle = circle.sweep * GEOM_RAD_TO_DEG;
        return new (std::nothrow) CircleClass(arc);
    }
    tvk::geom::EllipseRecord ellipse;
    if (edge->ellipseData(ellipse)) {
        Pt3D center, normal, major;
        Pt3D_FromPosition(&center, ellipse.center);
        Pt3D_FromPosition(&normal, ellipse.normal);
        Pt3D_FromPosition(&major, ellipse.majorAxis);
        const double start = ellipse.full ? 0.0 : ellipse.first * GEOM_RAD_TO_DEG;
        const double end = ellipse.full ? 360.0 : ellipse.last * GEOM_RAD_TO_DEG;
        // The entity takes the shorter radius as a ratio: radii 5 and 2 are passed as 5 and 0.4.
        return new (std::nothrow)
            EllipseClass(center, major, normal, ellipse.major, ellipse.minor / ellipse.major, start, end, 2);
    }
    return PreviousMaker() != nullptr ? PreviousMaker()(wire) : nullptr;
}

void acis_RegisterAnalyticCurves() {
    GEI_SetCurveEdgeBuilder(ENT_CIRCLE, &GEI_MakeCircleEdge);
    GEI_SetCurveEdgeBuilder(ENT_CONIC, &GEI_MakeConicEdge);
    GEI_SetCurveEdgeBuilder(ENT_ELLIPSE, &GEI_MakeEllipseEdge);
    GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::ellipse, &EllipseFamilyCurve);
    const EdgeCurveMaker previous = GEI_SetEdgeCurveMaker(&acis_CurveFromAnalyticEdge);
    // On a second registration the maker returned is this file's own. Storing it would make
    // acis_CurveFromAnalyticEdge call itself without end for an edge that is neither circle nor
    // ellipse.
    if (previous != &acis_CurveFromAnalyticEdge)
        PreviousMaker() = previous;
}

void acis_UnregisterAnalyticCurves() {
    GEI_SetCurveEdgeBuilder(ENT_CIRCLE, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_CONIC, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_ELLIPSE, nullptr);
    // The current maker can only be learnt by replacing it, so it is taken out, looked at, and put
    // back if it is not the one registered here.
    const EdgeToCurveMaker family = GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::ellipse, nullptr);
    if (family != &EllipseFamilyCurve)
        GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::ellipse, family);  // another maker stays
    const EdgeCurveMaker current = GEI_SetEdgeCurveMaker(PreviousMaker());
    if (current != &acis_CurveFromAnalyticEdge)
        GEI_SetEdgeCurveMaker(current);  // a later maker stays in place
    PreviousMaker() = nullptr;
}

// ---- where curves meet ----------------------------------------------------------------

int16_t GEI_IntersectCurves(EntData* a, EntData* b, Pt3D* out, int16_t* count) {
    if (count == nullptr)
        return 0;
    // The request must be read before the count is cleared: -12 allows 12 points, while 0 or 12
    // allows 50.
    const int capacity = *count < 0 ? -*count : 50;
    *count = 0;
    const auto edgesA = acis_PreparedEdges(a);
    const auto edgesB = acis_PreparedEdges(b);
    if (edgesA.empty() || edgesB.empty() || out == nullptr)
        return 0;
    // Each edge of one against each of the other (a polyline has one per segment);
    // a vertex two edges share is met once.
    std::vector<tvk::Point3> met;
    for (const auto& ea : edgesA) {
        for (const auto& eb : edgesB) {
            std::vector<tvk::Point3> pair;
            // One failing pair gives up the whole search. Points already gathered are dropped and
            // the count stays 0, so the caller does not get a partial answer.
            if (!tvk::geom::intersectCurves(*ea, *eb, kMeetTolerance, pair).ok())
                return 0;
            for (const tvk::Point3& p : pair)
                acis_AddDistinct(met, p);
        }
    }
    for (const tvk::Point3& p : met) {
        // Counts stored points only, so a point left out for its huge coordinates takes none of
        // the room.
        if (*count >= capacity)
            break;
        if (std::abs(p.x) >= 1e16 || std::abs(p.y) >= 1e16 || std::abs(p.z) >= 1e16)
            continue;
        Pt3D_FromPosition(&out[(*count)++], p);
    }
    return *count > 0 ? 1 : 0;
}

CurveClass* GEI_ArcTangentToThreeCurves(CurveClass* const curves[3], const Pt3D picks[3]) {
    if (curves == nullptr || picks == nullptr)
        return nullptr;
    std::shared_ptr<tvk::geom::CurveEdge> edges[3];
    const tvk::geom::CurveEdge* raw[3] = {};
    tvk::Point3 at[3];
    for (int k = 0; k < 3; ++k) {
        // Each curve must have a single edge; a line of several segments has none and ends the
        // search. The array edges owns the prepared forms, so the bare pointers in raw stay valid
        // during the kernel call.
        if (curves[k] == nullptr || !(edges[k] = acis_PreparedEdge(curves[k])))
            return nullptr;
        raw[k] = edges[k].get();
        at[k] = Pt3D_ToPosition(picks[k]);
    }
    tvk::geom::TangentCircle found;
    const tvk::Outcome outcome = tvk::geom::circleTangentToThree(raw, at, found);
    if (!outcome.ok())
        return nullptr;
    auto* arc = new (std::nothrow) CircleClass();
    if (arc == nullptr)
        return nullptr;
    Pt3D touch[3];
    for (int k = 0; k < 3; ++k)
        Pt3D_FromPosition(&touch[k], found.touch[k]);
    arc->Flags().displayMode = curves[0]->Flags().displayMode;
    // Subtype and points must be in place before Update, which works the arc out from them. If it
    // answers 0 the arc is deleted here; otherwise it belongs to the caller.
    arc->SetSubType(CIRCLE_ARC_THREE_POINTS);
    arc->AssignPts(touch, 3);
    if (arc->Update() == 0) {
        delete arc;
        return nullptr;
    }
    return arc;
}
