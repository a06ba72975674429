// The offset of a planar wire of curve edges: the edges joined end to end into one
// wire and offset in its plane, the corner gaps closed by arcs or by the edges'
// natural extension (see wire_offset.h).
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomAbs_JoinType.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomLib_Tool.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "platform/kernel/geometry/wire_offset.h"

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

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

// The piece's end nearer to `at` moved onto it.
void snapNearerEnd(const gp_Pnt& at, gp_Pnt& start, gp_Pnt& end) {
    (at.Distance(start) < at.Distance(end) ? start : end) = at;
}

// The offset by `distance` (its size) of a line or circle edge as an exact line or arc:
// the piece's ends taken onto the exact offset curve, and where the wire ends at a
// vertex of the source (`wireEnds`, the open wire's end vertices on that edge) the
// offset of that vertex as the piece's end. The kernel's piece as it is for any other
// source, and for an arc whose offset collapses.
Handle(Geom_Curve) exactPiece(const Handle(Geom_Curve) & piece, const TopoDS_Edge& source, double distance,
                              const std::vector<gp_Pnt>& wireEnds) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) basis = BRep_Tool::Curve(source, first, last);
    while (!basis.IsNull() && basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    if (basis.IsNull())
        return piece;
    const double u0 = piece->FirstParameter(), u1 = piece->LastParameter();
    gp_Pnt a = piece->Value(u0), b = piece->Value(u1);
    const gp_Pnt middle = piece->Value(0.5 * (u0 + u1));
    const double tolerance = 10 * Precision::Confusion();
    if (Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(basis)) {
        const gp_Lin l = line->Lin();
        const gp_Lin moved = l.Translated(gp_Vec(ElCLib::Value(ElCLib::Parameter(l, middle), l), middle));
        auto onto = [&](const gp_Pnt& p) { return ElCLib::Value(ElCLib::Parameter(moved, p), moved); };
        a = onto(a);
        b = onto(b);
        for (const gp_Pnt& v : wireEnds)
            snapNearerEnd(onto(v), a, b);
        if (a.Distance(b) < tolerance)
            return piece;
        Handle(Geom_Line) straight = new Geom_Line(a, gp_Dir(gp_Vec(a, b)));
        return new Geom_TrimmedCurve(straight, 0.0, a.Distance(b));
    }
    Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(basis);
    if (circle.IsNull())
        return piece;
    const gp_Circ c = circle->Circ();
    const double radius = c.Location().Distance(middle) > c.Radius() ? c.Radius() + std::abs(distance)
                                                                     : c.Radius() - std::abs(distance);
    if (radius <= tolerance)
        return piece;
    const gp_Circ moved(c.Position(), radius);
    auto onto = [&](const gp_Pnt& p) { return ElCLib::Value(ElCLib::Parameter(moved, p), moved); };
    a = onto(a);
    b = onto(b);
    for (const gp_Pnt& v : wireEnds)
        snapNearerEnd(onto(v), a, b);
    double from = ElCLib::Parameter(moved, a), to = ElCLib::Parameter(moved, b);
    gp_Pnt p;
    gp_Vec along, round;
    piece->D1(u0, p, along);
    ElCLib::D1(from, moved, p, round);
    Handle(Geom_Circle) exact = new Geom_Circle(moved);
    const double period = 2.0 * M_PI;
    if (along.Dot(round) >= 0.0) {
        while (to <= from + 1e-12)
            to += period;
        return new Geom_TrimmedCurve(exact, from, to);
    }
    // The piece runs against the circle's own sense.
    while (from <= to + 1e-12)
        from += period;
    Handle(Geom_Curve) backwards = new Geom_TrimmedCurve(exact, to, from);
    return backwards->Reversed();
}

// One piece as a one-edge wire body.
Outcome appendPiece(const Handle(Geom_Curve) & piece, std::vector<BodyPtr>& pieces) {
    const OpResult body = edgeBody(piece, piece->FirstParameter(), piece->LastParameter(), "wire offset");
    if (!body.ok())
        return body.outcome;
    pieces.push_back(body.body);
    return Outcome::success();
}

// The edges joined into one wire straight away when they already run end to end
// in order: every edge forward, unplaced, with two vertices of its own, each one
// starting where the one before ends (within both vertices' tolerances), and no
// other two of the chain's vertices coincident. The vertices are then merged as
// the general wire maker merges them: an edge that starts on a vertex of the wire
// takes that vertex, and a last edge that ends on the first one's start closes
// the wire. The joined edges come out in wire order. False, with nothing made,
// for any other chain, which the general maker then joins (it orders, turns and
// connects edges wherever they meet, at the price of a vertex search per edge).
bool joinInOrder(const std::vector<TopoDS_Edge>& edges, TopoDS_Wire& wire, std::vector<TopoDS_Edge>& joined) {
    const std::size_t n = edges.size();
    std::vector<TopoDS_Vertex> starts(n), ends(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TopoDS_Edge& edge = edges[i];
        if (edge.Orientation() != TopAbs_FORWARD || !edge.Location().IsIdentity() ||
            BRep_Tool::Degenerated(edge))
            return false;
        TopExp::Vertices(edge, starts[i], ends[i]);
        if (starts[i].IsNull() || ends[i].IsNull() || starts[i].IsSame(ends[i]))
            return false;
    }
    auto meet = [](const TopoDS_Vertex& a, const TopoDS_Vertex& b) {
        if (a.IsSame(b))
            return true;
        const double tolerance = std::min(BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b));
        return BRep_Tool::Pnt(a).Distance(BRep_Tool::Pnt(b)) <= tolerance;
    };
    for (std::size_t i = 1; i < n; ++i) {
        if (!meet(ends[i - 1], starts[i]))
            return false;
    }
    const bool closed = n > 1 && meet(ends[n - 1], starts[0]);
    // The wire's vertices: the first edge's start and every edge's end (the last
    // one's left out when it closes the wire). Two of them that coincide would be
    // merged by the general maker: sorted along x, each is compared with those
    // within the largest tolerance of it.
    std::vector<TopoDS_Vertex> joints;
    joints.reserve(n + 1);
    joints.push_back(starts[0]);
    for (std::size_t i = 0; i + (closed ? 1 : 0) < n; ++i)
        joints.push_back(ends[i]);
    std::vector<gp_Pnt> at(joints.size());
    double reach = 0.0;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        at[i] = BRep_Tool::Pnt(joints[i]);
        reach = std::max(reach, BRep_Tool::Tolerance(joints[i]));
    }
    std::vector<std::size_t> order(joints.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return at[a].X() < at[b].X(); });
    for (std::size_t k = 0; k < order.size(); ++k) {
        for (std::size_t m = k + 1; m < order.size() && at[order[m]].X() - at[order[k]].X() <= reach; ++m) {
            const TopoDS_Vertex& a = joints[order[k]];
            const TopoDS_Vertex& b = joints[order[m]];
            if (a.IsSame(b) || at[order[k]].Distance(at[order[m]]) <=
                                   std::max(BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b)))
                return false;
        }
    }
    BRep_Builder builder;
    builder.MakeWire(wire);
    joined.clear();
    joined.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TopoDS_Vertex& start = i == 0 ? starts[0] : ends[i - 1];
        const TopoDS_Vertex& end = closed && i + 1 == n ? starts[0] : ends[i];
        TopoDS_Edge edge = edges[i];
        if (!start.IsSame(starts[i]) || !end.IsSame(ends[i])) {
            // The same curves and range between the wire's vertices.
            edge = TopoDS::Edge(edges[i].EmptyCopied());
            builder.Add(edge, start.Oriented(TopAbs_FORWARD));
            builder.Add(edge, end.Oriented(TopAbs_REVERSED));
        }
        builder.Add(wire, edge);
        joined.push_back(edge);
    }
    wire.Closed(closed);
    return true;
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
        std::vector<TopoDS_Edge> chain;
        for (const BodyPtr& body : edges) {
            if (body == nullptr)
                return failedOp(Code::invalidArgument, "wire offset: an edge is missing");
            for (int i = 0; i < body->edgeCount(); ++i)
                chain.push_back(edgeAt(*body, i));
        }
        TopoDS_Wire wire;
        // The wire's edges in order, the same edges the offset reports as its sources.
        std::vector<TopoDS_Edge> inOrder;
        if (chain.empty() || !joinInOrder(chain, wire, inOrder)) {
            BRepBuilderAPI_MakeWire joined;
            for (const TopoDS_Edge& edge : chain) {
                joined.Add(edge);
                if (joined.Error() != BRepBuilderAPI_WireDone)
                    return failedOp(Code::failed, Fault::pathNotJoined,
                                    "wire offset: the edges do not join end to end");
            }
            if (!joined.IsDone())
                return failedOp(Code::failed, "wire offset: the edges do not make a wire");
            wire = joined.Wire();
            inOrder.clear();
            for (BRepTools_WireExplorer in(wire); in.More(); in.Next())
                inOrder.push_back(in.Current());
        }
        const bool open = !wire.Closed();
        BRepOffsetAPI_MakeOffset offset(wire, joinOf(gap), open ? Standard_True : Standard_False);
        offset.Perform(distance);
        if (!offset.IsDone() || offset.Shape().IsNull())
            return failedOp(Code::failed, "wire offset: the kernel could not offset the wire");
        // Which edge of the chain each result edge is the offset of. To offset an
        // open wire the kernel splits it, and an edge cut by the split comes back
        // as two edges one after the other: those are joined again, so that each
        // edge of the chain gives one piece (the corner arcs come from no edge).
        TopTools_DataMapOfShapeInteger source(static_cast<int>(2 * inOrder.size() + 1));
        for (std::size_t index = 0; index < inOrder.size(); ++index) {
            for (const TopoDS_Shape& made : offset.Generated(inOrder[index]))
                source.Bind(made, static_cast<int>(index));
        }
        // An open wire's end vertices, with the edges they lie on.
        TopoDS_Vertex wireStart, wireEnd;
        if (open)
            TopExp::Vertices(wire, wireStart, wireEnd);
        auto endsOn = [&](int index) {
            std::vector<gp_Pnt> ends;
            for (const TopoDS_Vertex& v : {wireStart, wireEnd}) {
                if (v.IsNull())
                    continue;
                TopoDS_Vertex s, e;
                TopExp::Vertices(inOrder[static_cast<std::size_t>(index)], s, e);
                if (v.IsSame(s) || v.IsSame(e))
                    ends.push_back(BRep_Tool::Pnt(v));
            }
            return ends;
        };
        std::vector<Handle(Geom_Curve)> run;
        int runSource = -1;
        auto flush = [&]() -> Outcome {
            if (run.empty())
                return Outcome::success();
            Handle(Geom_Curve) joined = run.size() == 1 ? run.front() : joinedCurve(run);
            // The offsets of lines and arcs are exact lines and arcs, whatever form the
            // kernel gave them.
            if (!joined.IsNull() && runSource >= 0)
                joined = exactPiece(joined, inOrder[static_cast<std::size_t>(runSource)], distance,
                                    endsOn(runSource));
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
