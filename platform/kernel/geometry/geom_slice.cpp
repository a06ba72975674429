// Curves against planes and bodies, two curves joined, knot removal and the
// smoothness of a curve at its knots (see geom_slice.h).
#include "platform/kernel/geometry/geom_slice.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <GProp_PEquation.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <IntCurveSurface_IntersectionPoint.hxx>
#include <IntCurveSurface_IntersectionSegment.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// A parameter the intersector gives, carried into the edge's range (a periodic curve
// answers within its own period); false when it lies outside the range.
bool intoRange(const CurveEdge::Impl& m, double w, double* out) {
    // The slack absorbs rounding at the ends. It is relative for ranges longer than 1 and 1e-9
    // below that; the clamp at the end then removes the overshoot.
    const double slack = 1e-9 * std::max(1.0, m.last - m.first);
    if (m.curve->IsPeriodic()) {
        const double period = m.curve->Period();
        // With the range [5, 8] and a period of 2 pi, a parameter of 1 becomes about 7.28 and is
        // accepted.
        while (w < m.first - slack)
            w += period;
        // Steps down only while the result stays at or above the start of the range, so a
        // parameter with no equivalent inside is left above the end and rejected.
        while (w > m.last + slack && w - period >= m.first - slack)
            w -= period;
    }
    if (w < m.first - slack || w > m.last + slack)
        return false;
    *out = std::clamp(w, m.first, m.last);
    return true;
}

}  // namespace

// Gives the crossings in order along the curve. A curve that misses the plane is a success with an
// empty list, and a stretch lying in the plane is represented by its two ends.
Outcome slicePlane(const CurveEdge& curve, const Point3& point, const Point3& normal,
                   std::vector<Point3>& out) {
    out.clear();
    const gp_Vec n = toVec(normal);
    // Has to come before gp_Dir is built from the vector, because gp_Dir throws on a zero length.
    if (n.Magnitude() < 1e-14)
        return Outcome::failure(Code::invalidArgument, "plane slice: the normal is zero");
    const CurveEdge::Impl& m = curve.impl();
    // A straight edge is answered directly: one crossing, or its ends when it lies in the plane.
    if (m.kind == CurveKind::line) {
        const gp_Dir dir(n);
        // Signed distances of the two ends from the plane; opposite signs, or a zero, mean that
        // the edge reaches it.
        const double da = gp_Vec(toPnt(point), m.startPoint).Dot(dir);
        const double db = gp_Vec(toPnt(point), m.endPoint).Dot(dir);
        constexpr double kInPlane = 1e-9;
        if (std::abs(da) <= kInPlane && std::abs(db) <= kInPlane) {
            out.push_back(toPoint3(m.startPoint));
            out.push_back(toPoint3(m.endPoint));
        } else if ((da <= 0.0 && db >= 0.0) || (da >= 0.0 && db <= 0.0)) {
            // With da = 2 and db = -6 the crossing is at s = 2 / 8 = 0.25 of the way. The divisor
            // cannot be zero: here the signs differ or one distance is zero, and both being zero
            // was caught above.
            const double s = da / (da - db);
            out.push_back(toPoint3(gp_Pnt(m.startPoint.XYZ() + (m.endPoint.XYZ() - m.startPoint.XYZ()) * s)));
        }
        return {};
    }
    return guarded("plane slice", Fault::curve, [&] {
        Handle(Geom_Plane) plane = new Geom_Plane(toPnt(point), gp_Dir(n));
        // The cut uses the whole underlying curve, not just the edge's part of it, so each result
        // must go through intoRange before it counts.
        GeomAPI_IntCS cut(m.curve, plane);
        if (!cut.IsDone())
            return Outcome::failure(Code::failed, "plane slice: the kernel could not cut the curve");
        std::vector<std::pair<double, Point3>> met;
        auto add = [&](double w, const gp_Pnt& p) {
            double u = 0.0;
            if (intoRange(m, w, &u))
                met.emplace_back(u, toPoint3(p));
        };
        for (int i = 1; i <= cut.NbPoints(); ++i) {
            double u = 0.0, v = 0.0, w = 0.0;
            // Here u and v are parameters on the plane; w is the one on the curve, which the range
            // test needs.
            cut.Parameters(i, u, v, w);
            add(w, cut.Point(i));
        }
        for (int i = 1; i <= cut.NbSegments(); ++i) {
            Handle(Geom_Curve) piece = cut.Segment(i);
            add(piece->FirstParameter(), piece->Value(piece->FirstParameter()));
            add(piece->LastParameter(), piece->Value(piece->LastParameter()));
        }
        // The loop below compares a point only with the last one kept, so equal points must first
        // be brought next to each other.
        std::sort(met.begin(), met.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [u, p] : met) {
            if (!out.empty() &&
                std::abs(out.back().x - p.x) + std::abs(out.back().y - p.y) + std::abs(out.back().z - p.z) <
                    1e-9)
                continue;  // the seam of a closed curve, or a segment end met twice
            out.push_back(p);
        }
        return Outcome::success();
    });
}

// Measures the least distance between the edge and the shape, which is zero where they cross. A
// distance equal to the tolerance still counts as touching, and touches stays false on the
// failures returned here.
Outcome curveTouches(const CurveEdge& curve, const Body& other, double tolerance, bool& touches) {
    touches = false;
    const TopoDS_Shape& shape = shapeOf(other);
    if (shape.IsNull())
        return Outcome::failure(Code::invalidArgument, "contact: the other body is empty");
    return guarded("contact", Fault::query, [&] {
        BRepExtrema_DistShapeShape distance(curve.impl().edge, shape);
        if (!distance.IsDone())
            return Outcome::failure(Code::failed, "contact: the kernel could not measure the distance");
        touches = distance.Value() <= tolerance;
        return Outcome::success();
    });
}

// Turns both curves into B-splines, arranges them so that the end of first meets the start of
// second, and appends. The result keeps a's sense except when the two starts meet; then a is
// reversed and the result runs in b's sense.
OpResult joinCurves(const CurveEdge& a, const CurveEdge& b, double tolerance, bool check) {
    return guardedOp("join", Fault::curve, [&]() -> OpResult {
        const CurveEdge::Impl& ma = a.impl();
        const CurveEdge::Impl& mb = b.impl();
        Handle(Geom_BSplineCurve) first =
            Handle(Geom_BSplineCurve)::DownCast(toBSpline(ma.curve, ma.first, ma.last));
        Handle(Geom_BSplineCurve) second =
            Handle(Geom_BSplineCurve)::DownCast(toBSpline(mb.curve, mb.first, mb.last));
        if (first.IsNull() || second.IsNull())
            return failedOp(Code::failed, "join: a curve has no B-spline form");
        // Which ends meet: a's end to b's start, to b's end, then a's start to either.
        const double d[4] = {ma.endPoint.Distance(mb.startPoint), ma.endPoint.Distance(mb.endPoint),
                             ma.startPoint.Distance(mb.endPoint), ma.startPoint.Distance(mb.startPoint)};
        // The index selects the case below, so the order of the distances in d must match the
        // switch. Among equal distances the lowest index wins, so two curves that close a loop end
        // to start are joined without reversing either.
        const int best = static_cast<int>(std::min_element(d, d + 4) - d);
        if (d[best] > tolerance)
            return failedOp(Code::failed, "join: the curves do not meet");
        switch (best) {
            case 1:
                // Both ends meet: b is turned round so that its former end becomes its start.
                second->Reverse();
                break;
            case 2:
                // The end of b meets the start of a, so b goes first and neither curve needs
                // reversing.
                std::swap(first, second);
                break;
            case 3:
                // Both starts meet: a is turned round so that it ends where b begins.
                first->Reverse();
                break;
            default:
                break;
        }
        GeomConvert_CompCurveToBSplineCurve joined(first);
        if (!joined.Add(second, tolerance, /*After=*/Standard_True))
            return failedOp(Code::failed, "join: the kernel could not join the curves");
        Handle(Geom_BSplineCurve) result = joined.BSplineCurve();
        OpResult made = edgeBody(result, result->FirstParameter(), result->LastParameter(), "join");
        // The validity check runs only on request and after the body exists; a body that fails it
        // is dropped and the failure returned in its place.
        if (made.ok() && check && !BRepCheck_Analyzer(shapeOf(*made.body)).IsValid())
            return failedOp(Code::failed, "join: the joined curve is not valid");
        return made;
    });
}

OpResult removeExtraKnots(const CurveEdge& curve, double tolerance) {
    const CurveEdge::Impl& m = curve.impl();
    return guardedOp("knot removal", Fault::curve, [&]() -> OpResult {
        // Written as a negated comparison so that NaN is refused along with negative values; zero
        // is allowed.
        if (!(tolerance >= 0.0))
            return failedOp(Code::invalidArgument, "knot removal: the tolerance is not a number");
        Handle(Geom_BSplineCurve) b =
            Handle(Geom_BSplineCurve)::DownCast(toBSpline(m.curve, m.first, m.last));
        if (b.IsNull())
            return failedOp(Code::failed, "knot removal: the curve has no B-spline form");
        // From the last interior knot down, so that a removal never shifts the
        // indices still to come; each knot goes as low as the tolerance allows.
        for (int i = b->NbKnots() - 1; i >= 2; --i) {
            const int multiplicity = b->Multiplicity(i);
            // Tries the lowest multiplicity first and stops at the first one the kernel accepts. A
            // knot of multiplicity 3 is tried at 0 (gone), 1 and 2; if all are refused it stays at
            // 3.
            for (int keep = 0; keep < multiplicity; ++keep) {
                if (b->RemoveKnot(i, keep, tolerance))
                    break;
            }
        }
        return edgeBody(b, b->FirstParameter(), b->LastParameter(), "knot removal");
    });
}

namespace {

// The curvature vector of a curve with the derivatives d1 and d2: towards the centre
// of curvature, of length 1 / radius; zero where d1 vanishes.
gp_Vec curvatureVector(const gp_Vec& d1, const gp_Vec& d2) {
    const double speed2 = d1.SquareMagnitude();
    if (speed2 < 1e-30)
        return gp_Vec(0, 0, 0);
    // For a circle of radius 2 run by angle, d1 = (0, 2, 0) and d2 = (-2, 0, 0) give (-8, 0, 0) /
    // 16, which has length 0.5. Dividing by the fourth power of the speed makes the result
    // independent of the parametrisation, so the two sides of a knot can be compared.
    return d1.Crossed(d2).Crossed(d1) / (speed2 * speed2);
}

}  // namespace

// Looks only at knots, since a B-spline is smooth between them, and records at most one
// irregularity for each. The reported parameter is the knot value in the B-spline form.
Outcome curveIrregularities(const CurveEdge& curve, std::vector<CurveIrregularity>& out) {
    out.clear();
    const CurveEdge::Impl& m = curve.impl();
    if (m.kind == CurveKind::line || m.kind == CurveKind::circle || m.kind == CurveKind::ellipse)
        return Outcome::success();
    return guarded("smoothness", Fault::curve, [&] {
        Handle(Geom_BSplineCurve) b =
            Handle(Geom_BSplineCurve)::DownCast(toBSpline(m.curve, m.first, m.last));
        if (b.IsNull())
            return Outcome::failure(Code::failed, "smoothness: the curve has no B-spline form");
        const int degree = b->Degree();
        constexpr double kAngle = 1e-6;
        constexpr double kCurvature = 1e-6;
        // The first and last knots are left out because the curve has only one side there.
        for (int i = 2; i < b->NbKnots(); ++i) {
            const int multiplicity = b->Multiplicity(i);
            // A knot of multiplicity k in a curve of degree p leaves p - k continuous derivatives.
            // In a cubic, multiplicity 1 is skipped, 2 needs the curvature test, and 3 the tangent
            // test as well.
            if (multiplicity < degree - 1)
                continue;  // continuous in curvature by construction
            const double u = b->Knot(i);
            gp_Pnt p;
            gp_Vec l1, l2, r1, r2;
            // The two calls evaluate the same parameter on the span before the knot and on the
            // span after it. A plain evaluation would give one side only and hide the jump.
            b->LocalD2(u, i - 1, i, p, l1, l2);
            b->LocalD2(u, i, i + 1, p, r1, r2);
            if (multiplicity >= degree) {
                // A vanishing derivative has no direction, and Angle would throw on it, so this
                // test must come first. Such a knot is reported as a tangent break.
                const bool stopped = l1.Magnitude() < 1e-12 || r1.Magnitude() < 1e-12;
                if (stopped || l1.Angle(r1) > kAngle) {
                    out.push_back({u, Irregularity::tangentBreak});
                    continue;
                }
            }
            const gp_Vec kl = curvatureVector(l1, l2), kr = curvatureVector(r1, r2);
            // The limit is relative for curvatures above 1 and absolute below, so nearly straight
            // pieces are not reported for rounding noise.
            const double size = std::max({1.0, kl.Magnitude(), kr.Magnitude()});
            if ((kl - kr).Magnitude() > kCurvature * size)
                out.push_back({u, Irregularity::curvatureJump});
        }
        return Outcome::success();
    });
}

// Answers from the curve's kind where that settles it and from samples otherwise. A curve that
// cannot be evaluated, or a kernel exception, gives false.
bool curveLiesInPlane(const CurveEdge& curve) {
    const CurveEdge::Impl& m = curve.impl();
    if (m.kind == CurveKind::line || m.kind == CurveKind::circle || m.kind == CurveKind::ellipse)
        return true;
    try {
        const CurveEdge* const curves[1] = {&curve};
        gp_Pln plane;
        if (curvesPlane(curves, {}, plane, nullptr))
            return true;
        // Samples on one line span no plane, yet lie in every plane through it.
        constexpr int kSamples = 9;
        TColgp_Array1OfPnt samples(1, kSamples);
        double size = 0.0;
        for (int i = 0; i < kSamples; ++i) {
            Point3 p;
            if (!curve.evaluate(static_cast<double>(i) / (kSamples - 1), &p, nullptr))
                return false;
            samples.SetValue(i + 1, toPnt(p));
            size = std::max({size, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        }
        // Uses the same sampling and tolerance as curvesPlane, so the two tests judge the curve by
        // the same measure. Only a straight or single-point fit is accepted here; a curve in space
        // fails both.
        const GProp_PEquation fit(samples, 1e-7 * std::max(1.0, size));
        return fit.IsLinear() || fit.IsPoint();
    } catch (const Standard_Failure&) {
        return false;
    }
}

Outcome curveFacePoints(const CurveEdge& curve, const Body& body, std::vector<Point3>& out) {
    out.clear();
    const TopoDS_Shape& shape = shapeOf(body);
    // The explorer test also refuses bodies made only of wires or vertices, so an empty result
    // later means that no intersection was found, not that there was nothing to meet.
    if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_FACE).More())
        return Outcome::failure(Code::invalidArgument, "curve and body: the body has no faces");
    const CurveEdge::Impl& m = curve.impl();
    return guarded("curve and body", Fault::query, [&] {
        IntCurvesFace_ShapeIntersector intersector;
        intersector.Load(shape, Precision::Confusion());
        Handle(GeomAdaptor_Curve) adaptor = new GeomAdaptor_Curve(m.curve, m.first, m.last);
        // The limits repeat the adaptor's range, so only the edge's own part of the curve is
        // intersected.
        intersector.Perform(adaptor, m.first, m.last);
        if (!intersector.IsDone())
            return Outcome::failure(Code::failed, "curve and body: the kernel could not intersect them");
        // Points are passed on in the kernel's order; unlike slicePlane, nothing is sorted or
        // merged here.
        for (int i = 1; i <= intersector.NbPnt(); ++i)
            out.push_back(toPoint3(intersector.Pnt(i)));
        return Outcome::success();
    });
}

}  // namespace tvk::geom
