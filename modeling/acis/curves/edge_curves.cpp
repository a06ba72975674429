// Program curves from kernel edges (see edge_curves.h).
#include "modeling/acis/curves/edge_curves.h"

#include <array>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/control_data.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/math/angles.h"
#include "platform/kernel/bodies/affine.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Turns one kernel edge into a newly allocated program curve. GEI_EdgeToCurve moves the edge into
// model space if a transform is given, reads its parameter range and hands both to the branch for
// its curve kind. Branches fall back on one another: an elliptic arc that its entity cannot follow
// goes to the sampling fit, and spline data that is refused ends as a kernel-backed copy. The
// state kept between calls is a table of two replaceable makers, consulted after straight edges
// have been dealt with. Outputs are cleared before the work starts, so a failing branch leaves
// null behind.
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// The deviation within which a fitted B-spline follows its edge, and the sample
// counts the fit starts from and gives up after.
constexpr double kFitTolerance = 0.001;
// The count goes 11, 21, 41 and so on up to 1281, which gives at most eight fits. The limit lies
// exactly on that sequence, so the last pass does run with 1281 samples.
constexpr int kFirstSamples = 11;
constexpr int kMostSamples = 1281;

// The table starts with null makers, which leaves the built-in branches in force until one is set.
std::array<EdgeToCurveMaker, 2>& Makers() {
    static std::array<EdgeToCurveMaker, 2> makers{};
    return makers;
}

// The slot numbers must agree with the index GEI_EdgeToCurve picks: 0 for circles and ellipses, 1
// for the other curved kinds. Straight edges have no slot and give -1.
int FamilySlot(tvk::EdgeCurveKind family) {
    switch (family) {
        case tvk::EdgeCurveKind::ellipse:
            return 0;
        case tvk::EdgeCurveKind::spline:
            return 1;
        default:
            return -1;
    }
}

// The comparison is exact, so a matrix that differs from identity only by rounding is still
// applied. A true identity spares the edge a copy and a transformation.
bool IsIdentity(const Matrix3D& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m.m[i][j] != (i == j ? 1.0 : 0.0))
                return false;
    return true;
}

// Modes 0 to 5 pass through and anything else becomes 2, so GEI_NO_DISPLAY_MODE (255) also ends as
// 2.
uint8_t ShownMode(int displayMode) {
    return static_cast<uint8_t>(displayMode >= 0 && displayMode <= 5 ? displayMode : 2);
}

// Takes a parameter of the underlying curve, not a fraction of the edge; toNormalised converts it
// before evaluation.
Pt3D At(const tvk::geom::CurveEdge& edge, double u) {
    tvk::Point3 p;
    edge.evaluate(edge.toNormalised(u), &p, nullptr);
    Pt3D q;
    Pt3D_FromPosition(&q, p);
    return q;
}

// circle_MakeArc: a centre-and-sweep arc (subtype 5) from `start` about the
// normal; null when it cannot be made.
CircleClass* MakeArc(const Pt3D& centre, const Pt3D& start, const Pt3D& normal, const Pt3D& axis,
                     double sweep, int displayMode) {
    auto* arc = new (std::nothrow) CircleClass();
    if (arc == nullptr)
        return nullptr;
    arc->SetSubType(CIRCLE_ARC_CENTER_SWEEP);
    const Pt3D pts[2] = {centre, start};
    arc->AssignPts(pts, 2);
    arc->SetNormal(normal);
    arc->SetXAxis(axis);
    arc->StoreSweepAngle(sweep);
    arc->Flags().displayMode = ShownMode(displayMode);
    // The arc is handed out only when its update accepts the data set above; otherwise it is freed
    // here, as the caller gets no pointer to it.
    if (arc->Update() == 0) {
        delete arc;
        return nullptr;
    }
    return arc;
}

}  // namespace

EdgeToCurveMaker GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind family, EdgeToCurveMaker maker) {
    const int slot = FamilySlot(family);
    // A family without a slot changes nothing, and its null answer looks the same as that for a
    // slot that held no maker.
    if (slot < 0)
        return nullptr;
    const EdgeToCurveMaker previous = Makers()[static_cast<std::size_t>(slot)];
    Makers()[static_cast<std::size_t>(slot)] = maker;
    return previous;
}

int16_t GEI_EdgeToCurve(const KernelObject& edge, const Matrix3D* transform, int mode, int displayMode,
                        EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const int index = edge.EdgePosition();
    if (index < 0)
        return 0;
    // Every curve lies in model space: a transform moves the edge itself first.
    tvk::BodyPtr body = edge.body;
    int at = index;
    // The edge is first cut out as a wire of its own, so only that edge is transformed and the
    // caller's body stays as it was. The wire holds a single edge, hence position 0 afterwards.
    if (transform != nullptr && !IsIdentity(*transform)) {
        const tvk::OpResult wire = tvk::geom::edgeWire(*edge.body, index);
        const tvk::OpResult moved =
            wire.ok() ? tvk::transformAffine(*wire.body, Matrix3D_ToKernel(*transform)) : wire;
        if (!moved.ok())
            return 0;
        body = moved.body;
        at = 0;
    }
    const std::shared_ptr<tvk::geom::CurveEdge> curve = tvk::geom::CurveEdge::make(body, at);
    if (!curve)
        return 0;
    // The range is read from the moved edge, so s and e match the curve that the branches
    // evaluate.
    const double s = curve->first(), e = curve->last();
    EntData* made = nullptr;
    int16_t result = 0;
    const tvk::geom::CurveKind kind = curve->kind();
    const bool elliptic = kind == tvk::geom::CurveKind::circle || kind == tvk::geom::CurveKind::ellipse;
    if (kind == tvk::geom::CurveKind::line) {
        result = GEI_StraightEdgeToLine(*curve, s, e, &made);
    } else if (const EdgeToCurveMaker maker = Makers()[elliptic ? 0 : 1]) {
        const tvk::OpResult wire = tvk::geom::edgeWire(*body, at);
        made = wire.ok() ? maker(wire.body, mode) : nullptr;
        if (made != nullptr)
            made->Update();
        result = made != nullptr ? 1 : 0;
    } else if (elliptic) {
        result = GEI_EllipseEdgeToCurve(*curve, s, e, displayMode, &made);
    } else if (mode == GEI_CURVE_BSPLINE) {
        result = GEI_IntcurveEdgeToCurve(*curve, displayMode, 1, &made);
    } else if (mode == GEI_CURVE_KERNEL || mode == GEI_CURVE_KERNEL_HELD) {
        result = GEI_IntcurveEdgeToCurve(*curve, displayMode, 0, &made);
    } else {
        result = GEI_FitEdgeSpline(curve, s, e, &made);
    }
    if (result == 0 || made == nullptr)
        return 0;
    // Set here for every kind, because the line and fit branches are not given the display mode.
    made->Flags().displayMode = ShownMode(displayMode);
    *out = made;
    return 1;
}

int16_t GEI_StraightEdgeToLine(const tvk::geom::CurveEdge& edge, double s, double e, EntData** out) {
    *out = nullptr;
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return 0;
    // Along the curve: a line of an edge run against its line starts at the edge's end.
    const Pt3D pts[2] = {At(edge, s), At(edge, e)};
    line->AssignPts(pts, 2);
    line->Update();
    *out = line;
    return 1;
}

int16_t GEI_EllipseEdgeToCurve(const tvk::geom::CurveEdge& edge, double s, double e, int displayMode,
                               EntData** out) {
    *out = nullptr;
    // Both records are brought to one form: centre, normal, an axis vector as long as the major
    // radius, and the minor to major ratio. A circle keeps the ratio 1, and its axis points to the
    // edge's start.
    Pt3D centre, axis, normal;
    double ratio = 1.0;
    tvk::geom::CircleRecord circle;
    tvk::geom::EllipseRecord ellipse;
    if (edge.circleData(circle)) {
        // The circle record starts at the range's start; its axis is the curve's own.
        tvk::Point3 p;
        edge.evaluate(0.0, &p, nullptr);
        Pt3D_FromPosition(&centre, circle.center);
        Pt3D_FromPosition(&normal, circle.normal);
        Pt3D start;
        Pt3D_FromPosition(&start, p);
        axis = start - centre;
    } else if (edge.ellipseData(ellipse)) {
        Pt3D_FromPosition(&centre, ellipse.center);
        Pt3D_FromPosition(&normal, ellipse.normal);
        Pt3D_FromPosition(&axis, ellipse.majorAxis);
        axis = axis * ellipse.major;
        ratio = ellipse.minor / ellipse.major;
    } else {
        return 0;
    }
    const Pt3D p0 = At(edge, s), p1 = At(edge, e);
    const double d = Pt3D_Distance(p0, p1);
    // An ellipse record that is round enough also lands here: radii 10 and 9.99999999 give the
    // ratio 0.999999999, which is above the limit, so a circle entity is made.
    if (ratio > GEI_CIRCLE_RATIO) {
        CircleClass* made =
            d < GEI_CLOSED_CIRCLE
                ? MakeArc(centre, p1, normal, axis, 360.0, displayMode)
                : MakeArc(centre, p0, normal, axis, GEOM_AngleAbout(p0, centre, p1, normal), displayMode);
        *out = made;
        return made != nullptr ? 1 : 0;
    }
    if (d < GEI_CLOSED_ELLIPSE) {
        auto* whole =
            new (std::nothrow) EllipseClass(centre, axis, normal, 0.0, 360.0, ratio, ShownMode(displayMode));
        *out = whole;
        return whole != nullptr ? 1 : 0;
    }
    if (d > GEI_CLOSED_ELLIPSE) {
        // The ellipse entity's angles are eccentric, as the kernel's parameters are:
        // the arc runs from s to e, measured from the major axis.
        double start = std::fmod(s * kRadToDeg, 360.0);
        if (start < 0.0)
            start += 360.0;
        const double end = start + (e - s) * kRadToDeg;
        auto* arc =
            new (std::nothrow) EllipseClass(centre, axis, normal, start, end, ratio, ShownMode(displayMode));
        // Matching lengths are the test that the entity runs over the same arc as the edge. On a
        // mismatch the arc is deleted and control drops to the fit below.
        if (arc != nullptr &&
            std::abs(arc->Length(0.0, 1.0) - edge.length(0.0, 1.0)) <= GEI_ELLIPSE_LENGTH_TOLERANCE) {
            *out = arc;
            return 1;
        }
        delete arc;
    }
    // An arc the ellipse entity does not follow is fitted instead.
    const std::shared_ptr<tvk::geom::CurveEdge> shared =
        tvk::geom::CurveEdge::make(edge.body(), edge.edgeIndex());
    return shared ? GEI_FitEdgeSpline(shared, s, e, out) : 0;
}

int16_t GEI_IntcurveEdgeToCurve(const tvk::geom::CurveEdge& edge, int displayMode, int16_t tryBSpline,
                                EntData** out) {
    *out = nullptr;
    // A refused B-spline is not a failure: control goes on to the kernel-backed copy.
    if (tryBSpline != 0 && GEI_EdgeToBSpline(edge, displayMode, out) != 0)
        return 1;
    const tvk::OpResult copy = tvk::geom::edgeWire(*edge.body(), edge.edgeIndex());
    if (!copy.ok())
        return 0;
    // The entity comes from a registered maker, and without one the conversion answers 0. The body
    // must be attached before Update, which works on it.
    const AcisEntityMaker maker = acis_EntityMaker(AcisEntityKind::kernelCurve);
    EntData* curve = maker != nullptr ? maker() : nullptr;
    if (curve == nullptr)
        return 0;
    GEI_SetBody(curve, KernelObject::OfEdge(copy.body, 0));
    curve->Flags().displayMode = ShownMode(displayMode == GEI_NO_DISPLAY_MODE ? 2 : displayMode);
    if (curve->Update() == 0) {
        delete curve;
        return 0;
    }
    *out = curve;
    return 1;
}

int16_t GEI_EdgeToBSpline(const tvk::geom::CurveEdge& edge, int displayMode, EntData** out) {
    *out = nullptr;
    tvk::geom::BSplineRecord data;
    std::vector<double> knots;
    double first = 0.0, last = 0.0;
    // Rational data is turned down here, which is how such an edge in mode 6 ends up as a
    // kernel-backed curve.
    if (!acis_SplineOfEdge(edge, true, &data, &knots, &first, &last) || data.rational || data.poles.empty())
        return 0;
    std::vector<Pt3D> poles(data.poles.size());
    for (std::size_t i = 0; i < poles.size(); ++i)
        Pt3D_FromPosition(&poles[i], data.poles[i]);
    auto* spline = new (std::nothrow) BSplClass(data.degree, poles, nullptr, knots);
    if (spline == nullptr)
        return 0;
    spline->Flags().displayMode = ShownMode(displayMode);
    spline->Update();
    *out = spline;
    return 1;
}

int16_t GEI_EdgeEvaluator(double x, const CurveEvaluator& record, Pt3D* point, Pt3D* tangent) {
    if (!record.edge)
        return 0;
    // Maps 0 to 1 onto the record's range: with start 2 and end 6, x = 0.5 gives u = 4. That is a
    // curve parameter, so it is normalised again for the edge.
    const double u = x * std::abs(record.end - record.start) + record.start;
    tvk::Point3 p, d;
    if (!record.edge->evaluate(record.edge->toNormalised(u), &p, &d))
        return 0;
    if (point != nullptr)
        Pt3D_FromPosition(point, p);
    if (tangent != nullptr)
        Pt3D_FromPosition(tangent, d);
    return 1;
}

int16_t GEI_FitEdgeSpline(const std::shared_ptr<tvk::geom::CurveEdge>& edge, double s, double e,
                          EntData** out) {
    *out = nullptr;
    const CurveEvaluator record{edge, s, e};
    // Going from n to 2n - 1 halves the spacing and keeps the earlier sample positions: 11 samples
    // lie 0.1 apart, 21 lie 0.05 apart.
    for (int n = kFirstSamples; n <= kMostSamples; n = 2 * n - 1) {
        std::vector<Pt3D> points(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            if (GEI_EdgeEvaluator(static_cast<double>(i) / (n - 1), record,
                                  &points[static_cast<std::size_t>(i)], nullptr) == 0)
                return 0;
        BSplClass* fitted = nullptr;
        BSplClass::FromPoints(points.data(), n, BSPL_THROUGH_POINTS, &fitted);
        if (fitted == nullptr)
            return 0;
        // The points halfway between the samples decide whether the fit follows the edge.
        bool within = true;
        // The fit is made through the samples, so the largest deviation is looked for between
        // them: with 11 samples the checks fall at 0.05, 0.15 up to 0.95. The first point off by
        // more than the tolerance ends the check.
        for (int i = 0; i + 1 < n && within; ++i) {
            Pt3D p, foot;
            GEI_EdgeEvaluator((i + 0.5) / (n - 1), record, &p, nullptr);
            fitted->ClosestPoint(0, p, &foot, nullptr, nullptr);
            within = Pt3D_Distance(p, foot) <= kFitTolerance;
        }
        if (within) {
            *out = fitted;
            return 1;
        }
        // A rejected fit is freed before the next, denser one is made.
        delete fitted;
    }
    return 0;
}
