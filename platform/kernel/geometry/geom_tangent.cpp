// Tangent lines and fillets of plane curves (see geom_tangent.h).
#include "platform/kernel/geometry/geom_tangent.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <ChFi2d_FilletAPI.hxx>
#include <ElSLib.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dGcc_Lin2d2Tan.hxx>
#include <Geom2dGcc_QualifiedCurve.hxx>
#include <GeomAPI.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ProjLib.hxx>
#include <gp_Lin2d.hxx>

#include <cmath>
#include <limits>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// A curve flagged periodic is returned whole, with first and last not applied, and it is the
// shared handle itself, so callers must not modify it. Any other curve is cut to first .. last,
// which keeps a tangent point or a fillet off the part of the curve beyond the edge.
Handle(Geom_Curve) rangeOf(const CurveEdge::Impl& m) {
    if (m.periodic)
        return m.curve;
    return new Geom_TrimmedCurve(m.curve, m.first, m.last);
}

}  // namespace

Outcome tangentLineThroughPoint(const CurveEdge& curve, const Point3& pick, const Point3& through,
                                Point3 out[2]) {
    if (!std::isfinite(through.x) || !std::isfinite(through.y) || !std::isfinite(through.z))
        return Outcome::failure(Code::invalidArgument, "tangent line: the point is not a number");
    return guarded("tangent line", Fault::curve, [&] {
        const CurveEdge::Impl& m = curve.impl();
        const CurveEdge* const curves[1] = {&curve};
        const gp_Pnt p = toPnt(through);
        const gp_Pnt extra[1] = {p};
        gp_Pln plane;
        // Filled by curvesPlane together with the plane; it scales the coincidence test after the
        // loop.
        double size = 0.0;
        if (!curvesPlane(curves, extra, plane, &size))
            return Outcome::failure(Code::invalidArgument,
                                    "tangent line: the curve and the point do not lie in one plane");
        // From here the work is in the plane's own two coordinates. The curve, the projected point
        // and the way back through ElSLib::Value must all use this same plane, or the touching
        // points land elsewhere in space.
        Handle(Geom2d_Curve) flat = GeomAPI::To2d(rangeOf(m), plane);
        if (flat.IsNull())
            return Outcome::failure(Code::failed, "tangent line: the curve has no plane form");
        Geom2dAdaptor_Curve adaptor(flat);
        // Unqualified sets no condition on the side of the curve the line passes, so each tangent
        // stays a candidate and the pick decides.
        const Geom2dGcc_QualifiedCurve qualified(adaptor, GccEnt_unqualified);
        // The last argument is an angular tolerance, not a distance.
        Geom2dGcc_Lin2d2Tan solver(qualified, ProjLib::Project(plane, p), 1e-9);
        if (!solver.IsDone() || solver.NbSolutions() < 1)
            return Outcome::failure(Code::failed,
                                    "tangent line: no line through the point touches the curve");
        const gp_Pnt at = toPnt(pick);
        double best = std::numeric_limits<double>::infinity();
        gp_Pnt touch;
        // Solutions count from 1. For a circle of radius 3 about the origin and a point at (5, 0),
        // the lines touch at (1.8, 2.4) and (1.8, -2.4); a pick at (2, 2) takes the first. On a
        // tie the earlier solution stays.
        for (int i = 1; i <= solver.NbSolutions(); ++i) {
            double onLine = 0.0, onCurve = 0.0;
            gp_Pnt2d where;
            solver.Tangency1(i, onLine, onCurve, where);
            const gp_Pnt q = ElSLib::Value(where.X(), where.Y(), plane);
            if (q.Distance(at) < best) {
                best = q.Distance(at);
                touch = q;
            }
        }
        // A touching point on the given point would leave a line of no length. The limit grows
        // with size: 1e-9 up to size 1, 2e-7 at size 200.
        if (touch.Distance(p) <= 1e-9 * std::max(1.0, size))
            return Outcome::failure(Code::failed, "tangent line: the point lies on the curve");
        out[0] = toPoint3(touch);
        out[1] = through;
        return Outcome::success();
    });
}

OpResult filletCurves(const CurveEdge& a, const CurveEdge& b, double radius, const Point3& pickA,
                      const Point3& pickB) {
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(radius > 0.0) || !std::isfinite(radius))
        return failedOp(Code::invalidArgument, "fillet: the radius is not above 0");
    return guardedOp("fillet", Fault::curve, [&]() -> OpResult {
        const CurveEdge* const curves[2] = {&a, &b};
        gp_Pln plane;
        if (!curvesPlane(curves, {}, plane, nullptr))
            return failedOp(Code::invalidArgument, "fillet: the curves do not lie in one plane");
        // Fresh edges of the curves: the fillet trims the edges it is given.
        BRepBuilderAPI_MakeEdge first(rangeOf(a.impl()));
        BRepBuilderAPI_MakeEdge second(rangeOf(b.impl()));
        if (!first.IsDone() || !second.IsDone())
            return failedOp(Code::failed, "fillet: a curve makes no edge");
        ChFi2d_FilletAPI fillet(first.Edge(), second.Edge(), plane);
        if (!fillet.Perform(radius))
            return failedOp(Code::failed, "fillet: no arc of that radius touches both curves");
        // Only the middle of the picks counts, so exchanging them changes nothing: (0, 0, 0) and
        // (4, 2, 0) give (2, 1, 0).
        const gp_Pnt near((toPnt(pickA).XYZ() + toPnt(pickB).XYZ()) * 0.5);
        if (fillet.NbResults(near) < 1)
            return failedOp(Code::failed, "fillet: no arc of that radius touches both curves");
        TopoDS_Edge trimmedA, trimmedB;
        // Result also hands back both edges shortened to the arc; they are dropped, and only the
        // arc goes into the new body.
        const TopoDS_Edge arc = fillet.Result(near, trimmedA, trimmedB);
        if (arc.IsNull())
            return failedOp(Code::failed, "fillet: no arc of that radius touches both curves");
        double u0 = 0.0, u1 = 0.0;
        Handle(Geom_Curve) circle = BRep_Tool::Curve(arc, u0, u1);
        if (circle.IsNull())
            return failedOp(Code::failed, "fillet: the arc has no curve");
        return edgeBody(circle, u0, u1, "fillet");
    });
}

}  // namespace tvk::geom
