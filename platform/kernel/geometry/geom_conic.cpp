// Ellipse and arc edges, circle data of edges, B-spline records trimmed and reversed,
// and planar wires covered by a face (see geom.h).
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// An ellipse whose radius ratio lies this close to 1 is a circle.
constexpr double kCircleRatioTolerance = 1e-5;
// End points this close make a closed edge.
constexpr double kClosedEdgeTolerance = 0.0001;

}  // namespace

OpResult makeEllipseEdge(const Point3& centre, const Point3& normal, const Point3& majorAxis, double ratio,
                         double startAngle, double endAngle) {
    if (!inModelRange(centre) || !inModelRange(majorAxis) ||
        !finite({ratio, startAngle, endAngle, normal.x, normal.y, normal.z}))
        return failedOp(Code::invalidArgument, "ellipse: a value is not a number within the model's range");
    if (!(ratio > 0.0))
        return failedOp(Code::invalidArgument, "ellipse: the radius ratio must be above 0");
    const gp_Vec n = toVec(normal);
    const gp_Vec a = toVec(majorAxis);
    if (n.Magnitude() < 1e-14 || a.Magnitude() < 1e-14)
        return failedOp(Code::invalidArgument, "ellipse: the normal or the major axis is zero");
    // Only the part of the axis in the plane counts; an axis along the normal has none.
    const gp_Dir nd(n);
    const gp_Vec inPlane = a - gp_Vec(nd) * a.Dot(gp_Vec(nd));
    if (inPlane.Magnitude() < 1e-9 * a.Magnitude())
        return failedOp(Code::invalidArgument, "ellipse: the major axis lies along the normal");
    const gp_Dir xd(inPlane);
    const gp_Dir yd = nd.Crossed(xd);
    const double major = a.Magnitude();
    const bool whole = endAngle - startAngle >= kTwoPi - 1e-12;
    if (!whole && !(endAngle > startAngle))
        return failedOp(Code::invalidArgument, "ellipse: the end angle must lie above the start angle");
    if (std::abs(ratio - 1.0) <= 1e-12) {
        // A circle starts at its X axis: turn the axis to the start angle.
        CircleRecord circle;
        circle.center = centre;
        circle.normal = toPoint3(gp_Vec(nd));
        circle.xAxis = whole
                           ? toPoint3(gp_Vec(xd))
                           : toPoint3(gp_Vec(xd) * std::cos(startAngle) + gp_Vec(yd) * std::sin(startAngle));
        circle.radius = major;
        circle.sweep = whole ? kTwoPi : endAngle - startAngle;
        return makeCircleEdge(circle);
    }
    EllipseRecord ellipse;
    ellipse.center = centre;
    ellipse.normal = toPoint3(gp_Vec(nd));
    ellipse.full = whole;
    ellipse.first = startAngle;
    ellipse.last = endAngle;
    if (ratio < 1.0) {
        ellipse.majorAxis = toPoint3(gp_Vec(xd));
        ellipse.major = major;
        ellipse.minor = ratio * major;
    } else {
        // The kernel's ellipse wants its longer radius first: measure from the minor
        // axis instead, a quarter turn on.
        ellipse.majorAxis = toPoint3(gp_Vec(yd));
        ellipse.major = ratio * major;
        ellipse.minor = major;
        ellipse.first -= std::numbers::pi / 2.0;
        ellipse.last -= std::numbers::pi / 2.0;
    }
    return makeEllipseEdge(ellipse);
}

bool arcData(const Body& body, int edge, ArcData& out) {
    if (edge < 0 || edge >= body.edgeCount())
        return false;
    bool ok = false;
    guarded("arc data", [&] {
        const TopoDS_Edge& e = edgeAt(body, edge);
        if (BRep_Tool::Degenerated(e) || !BRep_Tool::IsGeometric(e))
            return Outcome::success();
        BRepAdaptor_Curve c(e);
        gp_Pnt centre;
        gp_Dir axis;
        double radius = 0.0;
        if (c.GetType() == GeomAbs_Circle) {
            const gp_Circ circle = c.Circle();
            centre = circle.Location();
            axis = circle.Axis().Direction();
            radius = circle.Radius();
        } else if (c.GetType() == GeomAbs_Ellipse) {
            const gp_Elips ellipse = c.Ellipse();
            if (std::abs(ellipse.MinorRadius() / ellipse.MajorRadius() - 1.0) > kCircleRatioTolerance)
                return Outcome::success();
            centre = ellipse.Location();
            axis = ellipse.Axis().Direction();
            radius = ellipse.MajorRadius();
        } else {
            return Outcome::success();
        }
        out.centre = tvk::toPoint3(centre.XYZ());
        out.normal = tvk::toPoint3(axis.XYZ());
        out.radius = radius;
        const double first = c.FirstParameter(), last = c.LastParameter();
        out.sweep = c.Value(first).Distance(c.Value(last)) <= kClosedEdgeTolerance ? 360.0 : last - first;
        ok = true;
        return Outcome::success();
    });
    return ok;
}

bool bsplineRange(const BSplineRecord& record, double* low, double* high) {
    const size_t poles = record.poles.size();
    if (record.degree < 1 || record.knots.size() != poles + static_cast<size_t>(record.degree) + 1)
        return false;
    if (low != nullptr)
        *low = record.knots[static_cast<size_t>(record.degree)];
    if (high != nullptr)
        *high = record.knots[poles];
    return true;
}

bool trimBSpline(const BSplineRecord& record, double t0, double t1, BSplineRecord& out) {
    bool ok = false;
    guarded("B-spline trim", [&] {
        Handle(Geom_BSplineCurve) curve = toGeomBSpline(record, nullptr);
        if (curve.IsNull() || !(t1 > t0) || t0 < curve->FirstParameter() - 1e-12 ||
            t1 > curve->LastParameter() + 1e-12)
            return Outcome::success();
        curve->Segment(std::max(t0, curve->FirstParameter()), std::min(t1, curve->LastParameter()));
        toRecord(curve, out);
        ok = true;
        return Outcome::success();
    });
    return ok;
}

bool reverseBSpline(const BSplineRecord& record, BSplineRecord& out) {
    bool ok = false;
    guarded("B-spline reversal", [&] {
        Handle(Geom_BSplineCurve) curve = toGeomBSpline(record, nullptr);
        if (curve.IsNull())
            return Outcome::success();
        // The kernel keeps the range when it reverses; the reversed parameter is the
        // old one negated, so the range [a, b] becomes [-b, -a].
        const double shift = curve->FirstParameter() + curve->LastParameter();
        curve->Reverse();
        toRecord(curve, out);
        for (double& k : out.knots)
            k -= shift;
        ok = true;
        return Outcome::success();
    });
    return ok;
}

namespace {

// The body's boundary as one closed wire without joining its edges anew (joining searches
// every edge's ends against the others): the body's own wire when it is closed, or for a
// chain of straight edges whose last end lies on its first, the polygon through its
// corners. Null when neither applies; the caller then joins the edges.
TopoDS_Wire closedWireOf(const Body& body) {
    const TopoDS_Shape& shape = shapeOf(body);
    TopoDS_Wire wire;
    int wires = 0;
    for (TopExp_Explorer ex(shape, TopAbs_WIRE); ex.More(); ex.Next()) {
        wire = TopoDS::Wire(ex.Current());
        ++wires;
    }
    if (wires != 1 || wire.IsNull())
        return {};
    int edges = 0;
    for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next())
        ++edges;
    if (edges != body.edgeCount())
        return {};  // edges outside the wire
    if (BRep_Tool::IsClosed(wire))
        return wire;
    std::vector<gp_Pnt> corners;
    double tolerance = 0.0;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = ex.Current();
        if (BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line)
            return {};
        tolerance = std::max(tolerance, BRep_Tool::Tolerance(edge));
        if (corners.empty())
            corners.push_back(BRep_Tool::Pnt(ex.CurrentVertex()));
        TopoDS_Vertex first, last;
        TopExp::Vertices(edge, first, last, /*CumOri=*/Standard_True);
        corners.push_back(BRep_Tool::Pnt(last));
        --edges;
    }
    // Every edge walked in one chain of at least three sides, ending where it began.
    if (edges != 0 || corners.size() < 4 ||
        corners.front().Distance(corners.back()) > std::max(tolerance, Precision::Confusion()))
        return {};
    BRepBuilderAPI_MakePolygon polygon;
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        polygon.Add(corners[i]);
    polygon.Close();
    if (!polygon.IsDone())
        return {};
    const TopoDS_Wire closed = polygon.Wire();
    int sides = 0;
    for (TopExp_Explorer ex(closed, TopAbs_EDGE); ex.More(); ex.Next())
        ++sides;
    // Corners the polygon merged would change the profile's edges: join them instead.
    return sides == static_cast<int>(corners.size()) - 1 ? closed : TopoDS_Wire();
}

}  // namespace

OpResult coverPlanarWire(const Body& wire, const Point3& normal) {
    return guardedOp("planar cover", Fault::sheetMaking, [&]() -> OpResult {
        if (wire.edgeCount() == 0)
            return failedOp(Code::invalidArgument, "planar cover: the wire has no edges");
        if (toVec(normal).Magnitude() < 1e-14)
            return failedOp(Code::invalidArgument, "planar cover: the normal is zero");
        TopoDS_Wire boundary = closedWireOf(wire);
        if (boundary.IsNull()) {
            TopTools_ListOfShape edges;
            for (int i = 0; i < wire.edgeCount(); ++i)
                edges.Append(edgeAt(wire, i));
            BRepBuilderAPI_MakeWire joined;
            joined.Add(edges);
            if (!joined.IsDone() || !joined.Wire().Closed())
                return failedOp(Code::failed, "planar cover: the wire is not closed");
            boundary = joined.Wire();
        }
        BRepBuilderAPI_MakeFace face(boundary, /*OnlyPlane=*/Standard_True);
        if (!face.IsDone())
            return failedOp(Code::failed, "planar cover: the wire does not lie in a plane");
        TopoDS_Face f = face.Face();
        // The plane alone: the face's parameter bounds are not needed.
        BRepAdaptor_Surface surface(f, Standard_False);
        gp_Dir n = surface.Plane().Axis().Direction();
        if (f.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        const double along = gp_Vec(n).Dot(toVec(normal));
        if (std::abs(along) < 1e-12)
            return failedOp(Code::invalidArgument, "planar cover: the normal lies in the wire's plane");
        if (along < 0.0)
            f.Reverse();
        OpResult r;
        r.body = makeBody(f);
        return r;
    });
}

}  // namespace tvk::geom
