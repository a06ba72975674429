// Pieces of a body's edge (see edge_piece.h).
#include "platform/kernel/geometry/edge_piece.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>

#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// The curve of an edge in world space, or null.
Handle(Geom_Curve) worldCurve(const Body& body, int edge) {
    if (edge < 0 || edge >= body.edgeCount())
        return nullptr;
    TopLoc_Location location;
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edgeAt(body, edge), location, first, last);
    if (curve.IsNull() || location.IsIdentity())
        return curve;
    return Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation()));
}

// The parameter of the curve's point nearest p.
bool nearestParameter(const Handle(Geom_Curve) & curve, const gp_Pnt& p, double& out) {
    GeomAPI_ProjectPointOnCurve projection(p, curve);
    if (projection.NbPoints() == 0)
        return false;
    out = projection.LowerDistanceParameter();
    return true;
}

// One edge on the curve from u0 to u1 (u0 < u1) with the given vertices, as a wire body;
// `reversed` makes it run from u1 to u0.
OpResult pieceBody(const Handle(Geom_Curve) & curve, double u0, double u1, bool reversed) {
    BRepBuilderAPI_MakeEdge make(curve, u0, u1);
    if (!make.IsDone())
        return failedOp(Code::failed, "edge piece: the kernel could not make the edge");
    TopoDS_Shape edge = make.Edge();
    if (reversed)
        edge.Reverse();
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, edge);
    OpResult r;
    r.body = makeBody(wire);
    return r;
}

// A piece from u0 to u1 in that direction: forwards round a periodic curve, else the
// span between them run the other way when u1 comes first.
OpResult directedPiece(const Handle(Geom_Curve) & curve, double u0, double u1) {
    if (curve->IsPeriodic()) {
        const double period = curve->Period();
        while (u1 <= u0)
            u1 += period;
        while (u1 - u0 > period)
            u1 -= period;
        return pieceBody(curve, u0, u1, false);
    }
    if (u1 < u0)
        return pieceBody(curve, u1, u0, true);
    return pieceBody(curve, u0, u1, false);
}

}  // namespace

OpResult edgePieceByPoints(const Body& body, int edge, const Point3& from, const Point3& to) {
    return guardedOp("edge piece", Fault::curve, [&]() -> OpResult {
        const Handle(Geom_Curve) curve = worldCurve(body, edge);
        if (curve.IsNull())
            return failedOp(Code::invalidArgument, "edge piece: no curve at that position");
        const gp_Pnt a = toPnt(from), b = toPnt(to);
        if (a.Distance(b) <= sessionTolerances().linear)
            return failedOp(Code::invalidArgument, "edge piece: the points coincide");
        double u0 = 0, u1 = 0;
        if (!nearestParameter(curve, a, u0) || !nearestParameter(curve, b, u1))
            return failedOp(Code::failed, "edge piece: a point could not be found on the curve");
        if (std::abs(u1 - u0) <= 1e-12 && !curve->IsPeriodic())
            return failedOp(Code::invalidArgument, "edge piece: both points fall on one curve point");
        return directedPiece(curve, u0, u1);
    });
}

OpResult edgePieceByParams(const Body& body, int edge, double from, double to) {
    return guardedOp("edge piece", Fault::curve, [&]() -> OpResult {
        const Handle(Geom_Curve) curve = worldCurve(body, edge);
        if (curve.IsNull())
            return failedOp(Code::invalidArgument, "edge piece: no curve at that position");
        const bool closed = curve->Value(from).Distance(curve->Value(to)) < sessionTolerances().linear;
        if (!closed)
            return directedPiece(curve, from, to);
        if (curve->IsPeriodic())
            return pieceBody(curve, from, from + curve->Period(), false);
        if (std::abs(to - from) <= 1e-12)
            return failedOp(Code::invalidArgument, "edge piece: a closed piece of an open curve");
        return directedPiece(curve, from, to);
    });
}

}  // namespace tvk
