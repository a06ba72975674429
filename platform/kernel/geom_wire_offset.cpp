// The offset of a planar wire of curve edges: the edges joined end to end into one
// wire and offset in its plane, the corner gaps closed by arcs or by the edges'
// natural extension (see wire_offset.h).
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_JoinType.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <string>

#include "platform/kernel/wire_offset.h"

#include "platform/kernel/geom_occt.h"
#include "platform/kernel/ops_occt.h"

namespace tvk::geom {
namespace {

GeomAbs_JoinType joinOf(WireGap gap) {
    switch (gap) {
        case WireGap::natural:
            return GeomAbs_Intersection;
        case WireGap::arc:
        default:
            return GeomAbs_Arc;
    }
}

// One result edge as a one-edge wire body that runs the way the offset wire does.
Outcome appendPiece(const TopoDS_Edge& edge, std::vector<BodyPtr>& pieces) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || !(last > first))
        return Outcome::success();  // a degenerate edge carries no curve
    Handle(Geom_Curve) piece = new Geom_TrimmedCurve(curve, first, last);
    if (edge.Orientation() == TopAbs_REVERSED)
        piece = piece->Reversed();
    const OpResult body = edgeBody(piece, piece->FirstParameter(), piece->LastParameter(), "wire offset");
    if (!body.ok())
        return body.outcome;
    pieces.push_back(body.body);
    return Outcome::success();
}

}  // namespace

Outcome offsetPlanarWire(const std::vector<BodyPtr>& edges, double distance, WireGap gap,
                         std::vector<BodyPtr>& pieces) {
    pieces.clear();
    const OpResult r = guardedOp("wire offset", Fault::wireOffset, [&]() -> OpResult {
        if (edges.empty())
            return failedOp(Code::invalidArgument, "wire offset: no edges");
        if (!std::isfinite(distance) || distance == 0.0)
            return failedOp(Code::invalidArgument, Fault::distanceZero, "wire offset: the distance is zero");
        BRepBuilderAPI_MakeWire joined;
        for (const BodyPtr& body : edges) {
            if (body == nullptr)
                return failedOp(Code::invalidArgument, "wire offset: an edge is missing");
            for (int i = 0; i < body->edgeCount(); ++i) {
                joined.Add(edgeAt(*body, i));
                if (joined.Error() != BRepBuilderAPI_WireDone)
                    return failedOp(Code::failed, Fault::pathNotJoined,
                                    "wire offset: the edges do not join end to end");
            }
        }
        if (!joined.IsDone())
            return failedOp(Code::failed, "wire offset: the edges do not make a wire");
        const TopoDS_Wire wire = joined.Wire();
        const bool open = !wire.Closed();
        BRepOffsetAPI_MakeOffset offset(wire, joinOf(gap), open ? Standard_True : Standard_False);
        offset.Perform(distance);
        if (!offset.IsDone() || offset.Shape().IsNull())
            return failedOp(Code::failed, "wire offset: the kernel could not offset the wire");
        for (TopExp_Explorer w(offset.Shape(), TopAbs_WIRE); w.More(); w.Next()) {
            for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current())); e.More(); e.Next()) {
                const Outcome added = appendPiece(e.Current(), pieces);
                if (!added.ok())
                    return failedOp(added.code, added.message);
            }
        }
        if (pieces.empty())
            return failedOp(Code::failed, "wire offset: the offset has no edges");
        OpResult ok;
        ok.body = pieces.front();
        return ok;
    });
    if (!r.ok())
        pieces.clear();
    return r.outcome;
}

}  // namespace tvk::geom
