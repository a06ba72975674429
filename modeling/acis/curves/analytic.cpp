// Kernel edges of circles, conics and ellipses, circles and ellipses made from
// kernel edges, and the kernel's intersection and tangent-circle answers (see
// analytic.h).
#include "modeling/acis/curves/analytic.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/curves/spline_edges.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/math/angles.h"
#include "platform/kernel/geometry/geom_slice.h"

namespace {

// Converts between program curves and kernel edges in both directions, and asks the kernel for
// curve intersections and tangent circles. The builders clear their outputs, check the entity,
// fill a kernel record or point set and hand the result on through acis_HandBuilt. An ellipse held
// in a parallelogram is tried first; its arcs go through conic quarters, a join, an arc-length
// copy and a trim, while other ellipses go through Record. The way back tries circle, then
// ellipse, then the maker kept in PreviousMaker, the one piece of state here, which registering
// sets and unregistering clears.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Intersection points closer than this are one point.
constexpr double kMeetTolerance = 1e-6;

// Returned by reference so that registering and unregistering can write it; null means there is no
// maker to pass other edges to.
EdgeCurveMaker& PreviousMaker() {
    static EdgeCurveMaker maker = nullptr;
    return maker;
}

// An ellipse record with the longer of the two axes as its major axis: the
// parameter then runs from the major axis's end, 90 degrees behind the X axis when
// the Y axis is the longer one.
tvk::geom::EllipseRecord Record(const Pt3D& center, Pt3D x, Pt3D y, double a, double b, bool full,
                                double startAngle, double endAngle) {
    // A negative radius moves its sign into the axis, which leaves the product the same: radius -2
    // along (1, 0, 0) becomes 2 along (-1, 0, 0). This has to come before the cross product,
    // because turning one axis round also turns the normal.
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
    Pt3D_ToUnitVector(&r.normal, x ^ y);
    double shift = 0.0;
    // With Y as the major axis the kernel's zero lies at the caller's 90 degrees. For a = 1, b = 3
    // and angles 90 to 180, the record runs from 0 to pi/2. The normal stays x ^ y either way, so
    // the sense of turning is kept, and equal radii keep X as the major axis.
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
        // Angles 350 to 10 with no shift give about 6.109 and 0.175; the loop below lifts the end
        // to about 6.458, a span of 20 degrees. A whole ellipse leaves both parameters unset here.
        r.first = (startAngle - shift) * GEOM_DEG_TO_RAD;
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
    // Written as a negated comparison so that a radius that is not a number is turned away too.
    if (circle == nullptr || !(circle->GetRadius() >= GEI_MIN_RADIUS))
        return 0;  // too small to be a circle, and that is no error
    // An arc through three points is the kernel's own circle through them; points on
    // one line fall back on the arc of the fields, silently.
    if (circle->IsSubType(CIRCLE_ARC_THREE_POINTS_2) != 0 && circle->AllocatedPts() >= 3) {
        const tvk::OpResult arc = tvk::geom::makeArcThroughPoints(Pt3D_ToPosition(circle->RefPts(0)),
                                                                  Pt3D_ToPosition(circle->RefPts(1)),
                                                                  Pt3D_ToPosition(circle->RefPts(2)));
        if (arc.ok())
            return acis_HandBuilt(arc, makeWire, edge, body);
    }
    const CircleClass::Frame frame = circle->CurveFrame();
    tvk::geom::CircleRecord r;
    r.center = Pt3D_ToPosition(circle->GetCenter());
    // The edge turns counterclockwise about the normal of the direction of travel.
    Pt3D_ToUnitVector(&r.normal, frame.u ^ frame.v);
    r.xAxis = Pt3D_ToPosition(frame.u);
    r.radius = circle->GetRadius();
    // Only the size of the sweep is passed, since the normal already carries the direction; a full
    // circle takes exactly one turn whatever the frame's sweep says.
    r.sweep = circle->IsFull() ? kTwoPi : std::abs(frame.sweep);
    const tvk::OpResult made = tvk::geom::makeCircleEdge(r);
    if (!made.ok()) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return 0;
    }
    return acis_HandBuilt(made, makeWire, edge, body);
}

// Rho 0.75 gives 0.5 and Rho 0.6 gives 0.2. A Rho of 0.5 or less gives the low constant, and so
// does one that is not a number, because the first test is negated.
double GEI_ConicKernelRho(double rho) {
    const double k = 2.0 * (rho - 0.5);
    if (!(k > 0.0))
        return GEI_CONIC_RHO_LOW;
    if (k >= 0.99999999)
        return GEI_CONIC_RHO_HIGH;
    return k;
}

int16_t GEI_MakeConicEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* conic = dynamic_cast<const ConicClass*>(entity);
    if (conic == nullptr || conic->AllocatedPts() < 2)
        return 0;
    const Pt3D p0 = conic->RefPts(0), p1 = conic->RefPts(1), a = conic->GetSlopeControl();
    // The two directions serve only as a test that the control point is clear of both ends; the
    // kernel is given the points themselves, in the order start, control point, end.
    Pt3D d0 = a - p0, d1 = a - p1;
    if (!d0.Normalize() || !d1.Normalize())
        return 0;  // no tangent at an end: no edge, and no error
    const tvk::OpResult made = tvk::geom::makeConicEdge(
        Pt3D_ToPosition(p0), Pt3D_ToPosition(a), Pt3D_ToPosition(p1), GEI_ConicKernelRho(conic->GetRho()));
    if (!made.ok()) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return 0;
    }
    return acis_HandBuilt(made, makeWire, edge, body);
}

// Corners come out in order round the parallelogram, so that 0-1 and 1-2 are neighbouring sides
// and 0-2 is a diagonal; the callers build side middles and the centre on that.
bool GEI_BoxedEllipseCorners(const EntData* entity, Pt3D corners[4]) {
    const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
    if (ellipse == nullptr || ellipse->AllocatedPts() < 3)
        return false;
    const Pt3D p0 = ellipse->RefPts(0), p1 = ellipse->RefPts(1), p2 = ellipse->RefPts(2);
    switch (ellipse->IsSubType()) {
        case ELLIPSE_PARALLELOGRAM:
            corners[0] = p0;
            corners[1] = p1;
            corners[2] = p2;
            // The fourth corner closes the parallelogram: (0,0), (4,0), (4,2) give (0,2).
            corners[3] = p0 + p2 - p1;
            return true;
        case ELLIPSE_THREE_POINTS: {
            // q runs from the centre to a side's middle and r from there to the corner. Centre
            // (0,0), middle (2,0) and corner (2,1) give (-2,-1), (2,-1), (2,1) and (-2,1).
            const Pt3D q = p1 - p0, r = p2 - p1;
            corners[0] = p0 - q - r;
            corners[1] = p0 + q - r;
            corners[2] = p2;
            corners[3] = p0 - q + r;
            return true;
        }
        default:
            return false;
    }
}

namespace {

// An elliptic arc in a parallelogram A, B, C, D: four conic quarters from the middle
// of side BC round the corners C, D, A and B, joined into one closed edge and cut to
// the ellipse's angles (GEI_TrimEllipseEdge).
int16_t BoxedEllipseArc(const EllipseClass* ellipse, const Pt3D corners[4], int16_t makeWire,
                        KernelObject* edge, tvk::BodyPtr* body) {
    const Pt3D &A = corners[0], &B = corners[1], &C = corners[2], &D = corners[3];
    const Pt3D bc = (B + C) * 0.5, cd = (C + D) * 0.5, da = (D + A) * 0.5, ab = (A + B) * 0.5;
    // Each quarter starts where the one before ends, and the first starts at the middle of BC.
    // That order fixes where the joined edge begins, which is the point GEI_TrimEllipseEdge
    // measures its angles from.
    const ConicQuarter quarters[4] = {{bc, cd, C}, {cd, da, D}, {da, ab, A}, {ab, bc, B}};
    KernelObject joined = GEI_MakeConicQuarter(quarters[0]);
    if (!joined)
        return 0;
    // The chain grows by one quarter at a time; a missing quarter or a failed join gives up the
    // whole arc, with the caller's edge and body not yet written.
    for (int q = 1; q < 4; ++q) {
        const KernelObject next = GEI_MakeConicQuarter(quarters[q]);
        KernelObject both;
        if (!next || GEI_JoinSplineEdges(joined, next, &both) == 0 || !both)
            return 0;
        joined = both;
    }
    const KernelObject cut = GEI_TrimEllipseEdge(ellipse, joined);
    if (!cut)
        return 0;
    if (edge != nullptr)
        *edge = cut;
    if (makeWire != 0 && body != nullptr)
        *body = cut.body;
    return 1;
}

}  // namespace

int16_t GEI_MakeBoxedEllipseEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
    Pt3D corners[4];
    if (ellipse == nullptr || !GEI_BoxedEllipseCorners(entity, corners))
        return 0;
    // Two sides are enough to test, as the opposite sides of a parallelogram are equal.
    if (Pt3D_Distance(corners[0], corners[1]) < GEI_MIN_BOX_SIDE ||
        Pt3D_Distance(corners[1], corners[2]) < GEI_MIN_BOX_SIDE)
        return 0;
    // The span is the plain difference of the stored angles: 0 to 270 is an arc and takes the
    // quarters, while 0 to 359.995 counts as whole and goes on to the exact ellipse.
    if (std::abs(ellipse->GetEndAngle() - ellipse->GetStartAngle()) <= GEI_FULL_BOXED_ELLIPSE)
        return BoxedEllipseArc(ellipse, corners, makeWire, edge, body);
    // Half the sides are conjugate semi-diameters of the ellipse touching their middles.
    Pt3D x, y;
    double a = 0.0, b = 0.0;
    const Pt3D center = (corners[0] + corners[2]) * 0.5;
    // A 4 by 2 rectangle gives half sides of 2 and 1, which already are the axes; a slanted
    // parallelogram needs the true perpendicular axes worked out, and fails here when there are
    // none.
    if (!ellipse_AxesFromConjugates((corners[1] - corners[0]) * 0.5, (corners[2] - corners[1]) * 0.5, &x, &y,
                                    &a, &b))
        return 0;
    return acis_HandBuilt(tvk::geom::makeEllipseEdge(Record(center, x, y, a, b, true, 0, 360)), makeWire,
                          edge, body);
}

KernelObject GEI_MakeConicQuarter(const ConicQuarter& quarter) {
    const tvk::OpResult made =
        tvk::geom::makeConicEdge(Pt3D_ToPosition(quarter.start), Pt3D_ToPosition(quarter.corner),
                                 Pt3D_ToPosition(quarter.end), GEI_CONIC_QUARTER_RHO);
    // The body is looked at only after the outcome is known to be good; the edge count then guards
    // the use of edge 0 below.
    if (!made.ok() || made.body->edgeCount() == 0) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return {};
    }
    return KernelObject::OfEdge(made.body, 0);
}

KernelObject GEI_ArcLengthEdge(const KernelObject& edge, double tolerance) {
    // An object that is not an edge stands for edge 0 of its body, and an empty object gives no
    // curve and so an empty result with nothing logged.
    const std::shared_ptr<tvk::geom::CurveEdge> curve =
        edge ? tvk::geom::CurveEdge::make(edge.body, edge.kind == tvk::TopoKind::edge ? edge.index : 0)
             : nullptr;
    if (!curve)
        return {};
    const tvk::OpResult made = tvk::geom::arcLengthEdge(*curve, tolerance);
    if (!made.ok()) {
        LOGGER_Error(("rc.ok(): " + made.outcome.message).c_str(), "aciscrv", 0);
        return {};
    }
    return KernelObject::OfEdge(made.body, 0);
}

KernelObject GEI_TrimEllipseEdge(const EntData* entity, const KernelObject& joined) {
    const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
    if (ellipse == nullptr)
        return {};
    const double start = ellipse->GetStartAngle(), end = ellipse->GetEndAngle();
    const KernelObject copy = GEI_ArcLengthEdge(joined, GEI_ARC_LENGTH_TOLERANCE);
    if (!copy)
        return {};
    // BoxedEllipseArc sends only smaller spans here, so this branch answers other callers that
    // pass a whole ellipse.
    if (std::abs(end - start) > GEI_FULL_BOXED_ELLIPSE)
        return copy;
    // The copy runs by arc length from the middle of side BC: an angle stands for that
    // fraction of the perimeter.
    const std::shared_ptr<tvk::geom::CurveEdge> curve = tvk::geom::CurveEdge::make(copy.body, copy.index);
    tvk::geom::BSplineRecord whole;
    if (!curve || !curve->wholeBSplineData(whole))
        return {};
    // Brings an angle into one turn as a fraction from 0 up to but not including 1. 450 gives
    // 0.25; fmod keeps the sign, so -90 gives -0.25 and then 0.75; 360 gives 0.
    auto fraction = [](double degrees) {
        const double f = std::fmod(degrees, 360.0) / 360.0;
        return f < 0.0 ? f + 1.0 : f;
    };
    const double length = curve->last();
    const double u0 = fraction(start) * length, u1 = fraction(end) * length;
    auto piece = [&](double a, double b) {
        tvk::geom::BSplineRecord part;
        // The smallest length allowed is relative to the perimeter, so that an empty or reversed
        // interval is never handed to the trim.
        if (b - a <= 1e-12 * length || !tvk::geom::trimBSpline(whole, a, b, part))
            return tvk::OpResult{};
        return tvk::geom::makeBSplineEdge(part);
    };
    tvk::OpResult made;
    // On a perimeter of 100, angles 90 to 270 give the single piece 25 to 75. Angles 270 to 90
    // give 75 and 25, so the arc passes the start point and needs the pieces 75 to 100 and 0 to
    // 25.
    if (u1 > u0) {
        made = piece(u0, u1);
    } else {
        // Through the start of the perimeter: the piece to its end joined to the piece from its start.
        const tvk::OpResult tail = piece(u0, length), head = piece(0.0, u1);
        // An arc ending at 360 has an end fraction of 0 and so an empty head: 180 to 360 is the
        // tail from 50 to 100 alone. Without a tail there is no result.
        if (!tail.ok() || !head.ok())
            return tail.ok() ? KernelObject::OfEdge(tail.body, 0) : KernelObject{};
        const auto a = tvk::geom::CurveEdge::make(tail.body, 0), b = tvk::geom::CurveEdge::make(head.body, 0);
        if (!a || !b)
            return {};
        made = tvk::geom::joinCurves(*a, *b, GEI_ARC_LENGTH_TOLERANCE, false);
    }
    return made.ok() ? KernelObject::OfEdge(made.body, 0) : KernelObject{};
}

int16_t GEI_MakeEllipseEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
    if (ellipse == nullptr)
        return 0;
    // A zero covers both an ellipse that has no parallelogram and one whose parallelogram gave no
    // edge; either way the fields below are used.
    if (GEI_MakeBoxedEllipseEdge(entity, makeWire, edge, body) != 0)
        return 1;
    const double a = ellipse->GetXRadius(), b = ellipse->GetYRadius();
    // Sizes are compared without sign because Record accepts negative radii and turns the axis
    // round.
    if (std::abs(a) < ELLIPSE_MIN_RADIUS || std::abs(b) < ELLIPSE_MIN_RADIUS)
        return 0;
    const double start = ellipse->GetStartAngle(), end = ellipse->GetEndAngle();
    // This limit is tighter than the one for parallelograms: a span of 359.995 is whole there but
    // still an arc here.
    const bool full = std::abs(end - start) > 359.9999;
    Pt3D x = ellipse->GetXAxis(), y = ellipse->GetYAxis();
    x.Normalize();
    y.Normalize();
    const tvk::OpResult made =
        tvk::geom::makeEllipseEdge(Record(ellipse->GetCenter(), x, y, a, b, full, start, end));
    if (!made.ok()) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return 0;
    }
    return acis_HandBuilt(made, makeWire, edge, body);
}

// ---- curves from edges ---------------------------------------------------------------

CurveClass* acis_CurveFromAnalyticEdge(const tvk::BodyPtr& wire) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(wire);
    if (!edge)
        return nullptr;
    tvk::geom::CircleRecord circle;
    if (edge->circleData(circle)) {
        CircleArcRecord arc;
        Pt3D_FromPosition(&arc.center, circle.center);
        Pt3D_FromPosition(&arc.normal, circle.normal);
        Pt3D_FromPosition(&arc.xAxis, circle.xAxis);
        arc.radius = circle.radius;
        // The record's X axis marks where the edge starts, so the arc runs from 0 to its sweep:
        // pi/2 becomes 0 to 90 degrees.
        arc.startAngle = 0.0;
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
        // The minor radius is passed as a ratio to the major one: 3 and 1.5 give 3 and 0.5. The
        // caller owns the new curve, which is null when memory runs out.
        return new (std::nothrow)
            EllipseClass(center, major, normal, ellipse.major, ellipse.minor / ellipse.major, start, end, 2);
    }
    return PreviousMaker() != nullptr ? PreviousMaker()(wire) : nullptr;
}

void acis_RegisterAnalyticCurves() {
    GEI_SetCurveEdgeBuilder(ENT_CIRCLE, &GEI_MakeCircleEdge);
    GEI_SetCurveEdgeBuilder(ENT_CONIC, &GEI_MakeConicEdge);
    GEI_SetCurveEdgeBuilder(ENT_ELLIPSE, &GEI_MakeEllipseEdge);
    const EdgeCurveMaker previous = GEI_SetEdgeCurveMaker(&acis_CurveFromAnalyticEdge);
    // Registering twice gets this file's own maker back as the previous one. Keeping it would make
    // acis_CurveFromAnalyticEdge call itself without end for any edge that is neither a circle nor
    // an ellipse.
    if (previous != &acis_CurveFromAnalyticEdge)
        PreviousMaker() = previous;
}

void acis_UnregisterAnalyticCurves() {
    GEI_SetCurveEdgeBuilder(ENT_CIRCLE, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_CONIC, nullptr);
    GEI_SetCurveEdgeBuilder(ENT_ELLIPSE, nullptr);
    // The current maker can only be learnt by setting another, so the earlier one goes in first
    // and is replaced again if the one taken out was not ours.
    const EdgeCurveMaker current = GEI_SetEdgeCurveMaker(PreviousMaker());
    if (current != &acis_CurveFromAnalyticEdge)
        GEI_SetEdgeCurveMaker(current);  // a later maker stays in place
    PreviousMaker() = nullptr;
}

// ---- where curves meet ----------------------------------------------------------------

int16_t GEI_IntersectCurves(EntData* a, EntData* b, Pt3D* out, int16_t* count) {
    if (count == nullptr)
        return 0;
    // The count is both request and answer, so the request has to be read before it is zeroed; -8
    // and 8 both ask for eight points.
    const int capacity = *count != 0 ? std::abs(static_cast<int>(*count)) : 50;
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
            // One pair the kernel cannot intersect ends the whole call with a count of 0, even if
            // earlier pairs had met.
            if (!tvk::geom::intersectCurves(*ea, *eb, kMeetTolerance, pair).ok())
                return 0;
            for (const tvk::Point3& p : pair)
                acis_AddDistinct(met, p);
        }
    }
    for (const tvk::Point3& p : met) {
        if (*count >= capacity)
            break;
        // Skipped points take no place in the output, so they do not use up the capacity.
        if (std::abs(p.x) >= 1e16 || std::abs(p.y) >= 1e16 || std::abs(p.z) >= 1e16)
            continue;
        Pt3D_FromPosition(&out[(*count)++], p);
    }
    return *count > 0 ? 1 : 0;
}

int16_t GEI_CircleTangentTo3Curves(CurveClass* const curves[3], const Pt3D picks[3], CurveClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (curves == nullptr || picks == nullptr)
        return 0;
    // The shared pointers keep the kernel curves alive while the kernel works through the plain
    // pointers in raw.
    std::shared_ptr<tvk::geom::CurveEdge> edges[3];
    const tvk::geom::CurveEdge* raw[3] = {};
    tvk::Point3 at[3];
    for (int k = 0; k < 3; ++k) {
        if (curves[k] == nullptr || !(edges[k] = acis_PreparedEdge(curves[k])))
            return 0;
        // Infinite coordinates are refused as well as those that are not numbers.
        if (!std::isfinite(picks[k].x) || !std::isfinite(picks[k].y) || !std::isfinite(picks[k].z))
            return 0;
        raw[k] = edges[k].get();
        at[k] = Pt3D_ToPosition(picks[k]);
    }
    tvk::geom::TangentCircle found;
    const tvk::Outcome outcome = tvk::geom::circleTangentToThree(raw, at, found);
    if (!outcome.ok())
        return 0;
    auto* circle = new (std::nothrow) CircleClass();
    if (circle == nullptr)
        return 0;
    Pt3D touch[3];
    for (int k = 0; k < 3; ++k)
        Pt3D_FromPosition(&touch[k], found.touch[k]);
    circle->Flags().displayMode = curves[0]->Flags().displayMode;
    // The kernel's answer is the whole circle through the three touch points.
    circle->SetSubType(CIRCLE_THREE_POINTS);
    circle->AssignPts(touch, 3);
    // The subtype and points are in place before Update is called; if it refuses them the circle
    // is freed and *out stays null, as it is set only on success.
    if (circle->Update() == 0) {
        delete circle;
        return 0;
    }
    *out = circle;
    return 1;
}
