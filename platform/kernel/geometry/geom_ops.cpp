// Operations that make new curves from a curve edge: split, offset, projection onto a
// plane, affine maps and reversal (see geom.h).
#include <Approx_CurvilinearParameter.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// A curve lies in a plane when every sample is this close to it.
constexpr double kPlanarTolerance = 0.001;
constexpr int kPlanarSamples = 64;
// Curves no longer than this have no arc-length form; the degree and the most
// spans the arc-length approximation may use.
constexpr double kLengthFloor = 1e-9;
constexpr int kArcLengthDegree = 14;
constexpr int kArcLengthSegments = 256;

// Whether the curve lies in a plane square to the unit vector n.
bool liesSquareTo(const CurveEdge::Impl& m, const gp_Vec& n) {
    const gp_Pnt origin = m.startPoint;
    for (int i = 0; i <= kPlanarSamples; ++i) {
        const gp_Pnt p = m.adaptor.Value(m.first + (m.last - m.first) * i / kPlanarSamples);
        if (std::abs(gp_Vec(origin, p).Dot(n)) > kPlanarTolerance)
            return false;
    }
    return true;
}

}  // namespace

Outcome splitCurve(const CurveEdge& curve, const Point3& at, std::vector<BodyPtr>& pieces) {
    pieces.clear();
    const CurveEdge::Impl& m = curve.impl();
    return guarded("split", Fault::curve, [&] {
        CurveFoot foot;
        if (!curve.closestPoint(at, foot))
            return Outcome::failure(Code::failed, "split: the point cannot be projected onto the curve");
        const double u = foot.parameter;
        const double margin = 1e-9 * (m.last - m.first);
        if (foot.onExtension || u <= m.first + margin || u >= m.last - margin) {
            if (!m.periodic)
                return Outcome::success();  // at an end: nothing to split
        }
        if (m.periodic) {
            // A closed curve opens at the point: one piece around from there.
            const OpResult whole = edgeBody(m.curve, u, u + m.curve->Period(), "split");
            if (!whole.ok())
                return whole.outcome;
            pieces.push_back(whole.body);
            return Outcome::success();
        }
        const OpResult a = edgeBody(m.curve, m.first, u, "split");
        const OpResult b = edgeBody(m.curve, u, m.last, "split");
        if (!a.ok())
            return a.outcome;
        if (!b.ok())
            return b.outcome;
        pieces.push_back(a.body);
        pieces.push_back(b.body);
        return Outcome::success();
    });
}

OpResult offsetCurve(const CurveEdge& curve, const Point3& normal, double distance) {
    const CurveEdge::Impl& m = curve.impl();
    return guardedOp("offset", Fault::curve, [&] {
        gp_Vec n = toVec(normal);
        if (n.SquareMagnitude() < 1e-24 || !std::isfinite(distance))
            return failedOp(Code::invalidArgument, "offset: no plane normal");
        n.Normalize();
        if (!liesSquareTo(m, n))
            return failedOp(Code::failed, "offset: the curve does not lie in the offset plane");
        if (distance == 0.0)
            return edgeBody(m.curve, m.first, m.last, "offset");
        // Geom_OffsetCurve moves each point along unit(tangent x direction) by the offset.
        // A line or a circle square to the direction moves into a line or a circle: those
        // are made exactly, the circle about the same centre with its radius changed by
        // the distance (none when that leaves no radius).
        Handle(Geom_Curve) basis = m.curve;
        while (!basis.IsNull() && basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
            basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
        if (Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(basis)) {
            const gp_Vec side = gp_Vec(line->Lin().Direction()).Crossed(n);
            Handle(Geom_Curve) moved = Handle(Geom_Curve)::DownCast(line->Translated(side * distance));
            return edgeBody(moved, m.first, m.last, "offset");
        }
        if (Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(basis)) {
            // Along the circle's own sense tangent x axis points outwards.
            const double outward = gp_Vec(circle->Axis().Direction()).Dot(n) > 0.0 ? 1.0 : -1.0;
            const double radius = circle->Radius() + outward * distance;
            if (radius <= kSegmentTolerance)
                return failedOp(Code::invalidArgument, "offset: the circle has no radius left");
            Handle(Geom_Circle) moved = new Geom_Circle(circle->Position(), radius);
            return edgeBody(moved, m.first, m.last, "offset");
        }
        Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(m.curve, m.first, m.last);
        Handle(Geom_OffsetCurve) offset = new Geom_OffsetCurve(trimmed, distance, gp_Dir(n));
        return edgeBody(offset, offset->FirstParameter(), offset->LastParameter(), "offset");
    });
}

OpResult projectCurveToPlane(const CurveEdge& curve, const Point3& point, const Point3& normal) {
    const CurveEdge::Impl& m = curve.impl();
    return guardedOp("projection", Fault::curve, [&] {
        gp_Vec n = toVec(normal);
        if (n.SquareMagnitude() < 1e-24)
            return failedOp(Code::invalidArgument, "projection: no plane normal");
        n.Normalize();
        Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(m.curve, m.first, m.last);
        Handle(Geom_Plane) plane = new Geom_Plane(gp_Pnt(point.x, point.y, point.z), gp_Dir(n));
        Handle(Geom_Curve) projected = GeomProjLib::ProjectOnPlane(trimmed, plane, gp_Dir(n), Standard_True);
        if (projected.IsNull())
            return failedOp(Code::failed, "projection: the kernel could not project the curve");
        const double a = projected->FirstParameter();
        const double b = projected->LastParameter();
        GeomAdaptor_Curve adaptor(projected, a, b);
        if (GCPnts_AbscissaPoint::Length(adaptor, a, b) < kSegmentTolerance)
            return failedOp(Code::failed, "projection: the curve projects onto a point");
        return edgeBody(projected, a, b, "projection");
    });
}

OpResult transformCurve(const CurveEdge& curve, const Matrix34& map) {
    const CurveEdge::Impl& m = curve.impl();
    return guardedOp("transform", Fault::transform, [&] {
        Handle(Geom_BSplineCurve) b =
            Handle(Geom_BSplineCurve)::DownCast(toBSpline(m.curve, m.first, m.last));
        if (b.IsNull())
            return failedOp(Code::failed, "transform: the curve has no B-spline form");
        // An affine map of a B-spline (rational or not) is the B-spline of its mapped poles.
        for (int i = 1; i <= b->NbPoles(); ++i) {
            const gp_Pnt p = b->Pole(i);
            const double x = p.X(), y = p.Y(), z = p.Z();
            double out[3];
            for (int r = 0; r < 3; ++r)
                out[r] = map.m[r][0] * x + map.m[r][1] * y + map.m[r][2] * z + map.m[r][3];
            if (!std::isfinite(out[0]) || !std::isfinite(out[1]) || !std::isfinite(out[2]))
                return failedOp(Code::invalidArgument, "transform: the map is not finite");
            b->SetPole(i, gp_Pnt(out[0], out[1], out[2]));
        }
        return edgeBody(b, b->FirstParameter(), b->LastParameter(), "transform");
    });
}

OpResult reverseCurve(const CurveEdge& curve) {
    const CurveEdge::Impl& m = curve.impl();
    return guardedOp("reverse", Fault::transform, [&] {
        Handle(Geom_Curve) reversed = m.curve->Reversed();
        const double a = m.curve->ReversedParameter(m.last);
        const double b = m.curve->ReversedParameter(m.first);
        return edgeBody(reversed, a, b, "reverse");
    });
}

OpResult arcLengthEdge(const CurveEdge& curve, double tolerance) {
    const CurveEdge::Impl& m = curve.impl();
    return guardedOp("arc-length curve", [&]() -> OpResult {
        if (!(tolerance > 0.0))
            return failedOp(Code::invalidArgument, "arc-length curve: the tolerance is not above 0");
        if (!(curve.totalLength() > kLengthFloor))
            return failedOp(Code::invalidArgument, "arc-length curve: the curve has no length");
        Handle(GeomAdaptor_Curve) adaptor = new GeomAdaptor_Curve(m.curve, m.first, m.last);
        Approx_CurvilinearParameter approx(adaptor, tolerance, GeomAbs_C2, kArcLengthDegree,
                                           kArcLengthSegments);
        if (!approx.IsDone() || !approx.HasResult() || approx.MaxError3d() > tolerance)
            return failedOp(Code::failed,
                            "arc-length curve: the kernel could not follow the curve closely enough");
        // The kernel runs the copy over [0, 1]; its knots are stretched to the length.
        BSplineRecord record;
        toRecord(approx.Curve3d(), record);
        const double length = curve.totalLength();
        const double low = record.knots.front(), high = record.knots.back();
        for (double& k : record.knots)
            k = (k - low) / (high - low) * length;
        const Handle(Geom_BSplineCurve) made = toGeomBSpline(record, nullptr);
        if (made.IsNull())
            return failedOp(Code::failed, "arc-length curve: the kernel's copy is no B-spline");
        return edgeBody(made, made->FirstParameter(), made->LastParameter(), "arc-length curve");
    });
}

}  // namespace tvk::geom
