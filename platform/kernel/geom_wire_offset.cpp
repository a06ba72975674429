// The offset of a planar wire of curve edges: the edges joined end to end into one
// wire and offset in its plane, the corner gaps closed by arcs or by the edges'
// natural extension (see wire_offset.h).
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_JoinType.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomLib_Tool.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <string>
#include <vector>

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

// A result edge's curve trimmed to its range and running the way the offset
// wire does; null for a degenerate edge, which carries no curve.
Handle(Geom_Curve) orientedCurve(const TopoDS_Edge& edge) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || !(last > first))
        return nullptr;
    Handle(Geom_Curve) piece = new Geom_TrimmedCurve(curve, first, last);
    if (edge.Orientation() == TopAbs_REVERSED)
        piece = piece->Reversed();
    return piece;
}

// The run of curves, which follow one another end to end on one offset curve,
// as one curve: the first one's underlying curve from its start to the end of
// the last, when every piece lies on it; else the pieces joined into one
// B-spline. Null when they cannot be joined.
Handle(Geom_Curve) joinedCurve(const std::vector<Handle(Geom_Curve)>& run) {
    const Handle(Geom_Curve)& head = run.front();
    // Split pieces of one offset curve meet it to within the kernel's resolution.
    const double tolerance = 10 * Precision::Confusion();
    Handle(Geom_Curve) basis = head;
    if (Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(head))
        basis = trimmed->BasisCurve();
    const double start = head->FirstParameter();
    double end = 0.0;
    bool onBasis =
        GeomLib_Tool::Parameter(basis, run.back()->Value(run.back()->LastParameter()), tolerance, end);
    for (std::size_t i = 1; onBasis && i < run.size(); ++i) {
        double u = 0.0;
        const Handle(Geom_Curve)& c = run[i];
        onBasis = GeomLib_Tool::Parameter(basis, c->Value(0.5 * (c->FirstParameter() + c->LastParameter())),
                                          tolerance, u);
    }
    if (onBasis && basis->IsPeriodic()) {
        while (end <= start)
            end += basis->Period();
    }
    if (onBasis && end > start)
        return new Geom_TrimmedCurve(basis, start, end);
    GeomConvert_CompCurveToBSplineCurve joined(Handle(Geom_BoundedCurve)::DownCast(head));
    for (std::size_t i = 1; i < run.size(); ++i) {
        Handle(Geom_BoundedCurve) next = Handle(Geom_BoundedCurve)::DownCast(run[i]);
        if (next.IsNull() || !joined.Add(next, tolerance))
            return nullptr;
    }
    return joined.BSplineCurve();
}

// One piece as a one-edge wire body.
Outcome appendPiece(const Handle(Geom_Curve) & piece, std::vector<BodyPtr>& pieces) {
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
    const OpResult r = guardedOp("wire offset", [&]() -> OpResult {
        if (edges.empty())
            return failedOp(Code::invalidArgument, "wire offset: no edges");
        if (!std::isfinite(distance) || distance == 0.0)
            return failedOp(Code::invalidArgument, "wire offset: the distance is zero");
        BRepBuilderAPI_MakeWire joined;
        for (const BodyPtr& body : edges) {
            if (body == nullptr)
                return failedOp(Code::invalidArgument, "wire offset: an edge is missing");
            for (int i = 0; i < body->edgeCount(); ++i) {
                joined.Add(edgeAt(*body, i));
                if (joined.Error() != BRepBuilderAPI_WireDone)
                    return failedOp(Code::failed, "wire offset: the edges do not join end to end");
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
        // Which edge of the chain each result edge is the offset of. To offset an
        // open wire the kernel splits it, and an edge cut by the split comes back
        // as two edges one after the other: those are joined again, so that each
        // edge of the chain gives one piece (the corner arcs come from no edge).
        TopTools_DataMapOfShapeInteger source;
        int index = 0;
        for (BRepTools_WireExplorer in(wire); in.More(); in.Next(), ++index) {
            for (const TopoDS_Shape& made : offset.Generated(in.Current()))
                source.Bind(made, index);
        }
        std::vector<Handle(Geom_Curve)> run;
        int runSource = -1;
        auto flush = [&]() -> Outcome {
            if (run.empty())
                return Outcome::success();
            Handle(Geom_Curve) joined = run.size() == 1 ? run.front() : joinedCurve(run);
            Outcome added = Outcome::success();
            if (joined.IsNull()) {
                for (const Handle(Geom_Curve) & c : run)
                    if (added.ok())
                        added = appendPiece(c, pieces);
            } else {
                added = appendPiece(joined, pieces);
            }
            run.clear();
            return added;
        };
        for (TopExp_Explorer w(offset.Shape(), TopAbs_WIRE); w.More(); w.Next()) {
            for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current())); e.More(); e.Next()) {
                const Handle(Geom_Curve) curve = orientedCurve(e.Current());
                if (curve.IsNull())
                    continue;
                const int from = source.IsBound(e.Current()) ? source.Find(e.Current()) : -1;
                if (from < 0 || from != runSource) {
                    const Outcome added = flush();
                    if (!added.ok())
                        return failedOp(added.code, added.message);
                }
                run.push_back(curve);
                runSource = from;
            }
            const Outcome added = flush();
            if (!added.ok())
                return failedOp(added.code, added.message);
            runSource = -1;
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
