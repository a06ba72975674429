// Checks of single faces and edges.
#include "platform/kernel/bodies/shape_check.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>

#include "platform/kernel/bodies/body_occt.h"

namespace tvk {
namespace {

// Collects the statuses that OpenCASCADE's checker gives for an edge, a face or each edge use, and
// tests whether a wire touches itself. The three status checks build an analyzer over the whole
// body or one face and read its results through the helpers here, which append without removing
// repeats. The wire test samples the edges into straight pieces, discards pairs that are too far
// apart, and measures the remaining pairs on the curves. Each entry point resets its output first,
// so an early failure leaves no stale answer.
void append(const BRepCheck_ListOfStatus& list, std::vector<CheckStatus>& out) {
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
        // Dropping the no-error status is what lets callers read an empty vector as a sound shape.
        if (it.Value() != BRepCheck_NoError)
            out.push_back(static_cast<CheckStatus>(static_cast<int>(it.Value())));
    }
}

// The statuses of one shape's result: its own, then those within each context.
void appendResult(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& shape,
                  std::vector<CheckStatus>& out) {
    const Handle(BRepCheck_Result) result = analyzer.Result(shape);
    // A shape the analyzer has no result for adds nothing, so it reads the same as a sound one.
    if (result.IsNull())
        return;
    append(result->Status(), out);
    for (result->InitContextIterator(); result->MoreShapeInContext(); result->NextShapeInContext())
        append(result->StatusOnShape(), out);
}

}  // namespace

Outcome checkEdge(const Body& body, int edge, std::vector<CheckStatus>& statuses) {
    statuses.clear();
    if (edge < 0 || edge >= body.edgeCount())
        return Outcome::failure(Code::invalidArgument, "edge check: no edge at that position");
    return guarded("edge check", [&] {
        // The analyzer covers the whole body, not the edge alone, because the faults of the edge
        // within its faces exist only when those faces are analysed too. Each call therefore pays
        // for a full body check.
        const BRepCheck_Analyzer analyzer(shapeOf(body));
        appendResult(analyzer, edgeAt(body, edge), statuses);
        return Outcome::success();
    });
}

Outcome checkFace(const Body& body, int face, std::vector<CheckStatus>& statuses) {
    statuses.clear();
    if (face < 0 || face >= body.faceCount())
        return Outcome::failure(Code::invalidArgument, "face check: no face at that position");
    return guarded("face check", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        // Built on the face alone, so faults that arise only between this face and its neighbours
        // do not show up here.
        const BRepCheck_Analyzer analyzer(f);
        appendResult(analyzer, f, statuses);
        for (const TopAbs_ShapeEnum kind : {TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
            // The explorer meets a seam edge twice and a shared vertex once per edge. The map
            // ignores orientation, so each is reported once.
            TopTools_MapOfShape seen;
            for (TopExp_Explorer e(f, kind); e.More(); e.Next()) {
                if (seen.Add(e.Current()))
                    appendResult(analyzer, e.Current(), statuses);
            }
        }
        return Outcome::success();
    });
}

Outcome badEdgeUses(const Body& body, std::vector<EdgeUse>& uses) {
    uses.clear();
    if (body.faceCount() == 0)
        return Outcome::success();
    return guarded("edge use check", [&] {
        const BRepCheck_Analyzer analyzer(shapeOf(body));
        for (int f = 0; f < body.faceCount(); ++f) {
            const TopoDS_Face& face = faceAt(body, f);
            for (int e : body.faceEdges(f)) {
                const Handle(BRepCheck_Result) result = analyzer.Result(edgeAt(body, e));
                if (result.IsNull())
                    continue;
                // A use fails with its edge, or within its face.
                std::vector<CheckStatus> found;
                // A fault of the edge itself counts in every face that lists the edge: a bad edge
                // shared by faces 0 and 3 gives two uses.
                append(result->Status(), found);
                // The status lookup by face needs an entry for that face, hence the test before
                // it.
                if (result->IsStatusOnShape(face))
                    append(result->StatusOnShape(face), found);
                if (!found.empty())
                    uses.push_back({f, e});
            }
        }
        return Outcome::success();
    });
}

namespace {

// One straight piece of a wire's polyline: its ends, and the span of its edge's curve
// it stands for.
struct Piece {
    gp_Pnt a, b;
    int edge = 0;
    // Parameters at a and b. They follow the direction of travel, so t0 is greater than t1 on a
    // reversed edge.
    double t0 = 0.0, t1 = 0.0;
};

// Example: p from (0,0,0) to (2,0,0) and q from (1,1,0) to (1,3,0) give s = 0.5 and t = -0.5; t is
// clamped to 0, s comes out as 0.5 again, and the result is 1.
double squaredSegmentDistance(const Piece& p, const Piece& q) {
    // The closest points of two segments, clamped to both (the standard construction).
    const gp_Vec d1(p.a, p.b), d2(q.a, q.b), r(q.a, p.a);
    const double a = d1.SquareMagnitude(), e = d2.SquareMagnitude(), f = d2.Dot(r);
    double s = 0.0, t = 0.0;
    // Segments of no length are treated as points, which keeps the divisions by a and e below away
    // from zero.
    if (a <= 1e-300 && e <= 1e-300)
        return p.a.SquareDistance(q.a);
    if (a <= 1e-300) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = d1.Dot(r);
        if (e <= 1e-300) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = d1.Dot(d2), denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and t follows from
            // it.
            s = denom > 1e-300 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // Once t is clamped to an end of q, the earlier s no longer fits and is solved again
            // for that end.
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const gp_Pnt x = p.a.Translated(d1 * s), y = q.a.Translated(d2 * t);
    return x.SquareDistance(y);
}

TopoDS_Edge spanEdge(const std::vector<TopoDS_Edge>& edges, const Piece& p) {
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edges[static_cast<size_t>(p.edge)], first, last);
    // The sorted parameters give an edge that runs along the curve whatever the direction of
    // travel; distance does not depend on it.
    return BRepBuilderAPI_MakeEdge(curve, std::min(p.t0, p.t1), std::max(p.t0, p.t1)).Edge();
}

}  // namespace

Outcome wireSelfIntersects(const Body& wire, double tolerance, bool& crosses) {
    crosses = false;
    if (wire.edgeCount() == 0)
        return Outcome::failure(Code::invalidArgument, "self-intersection: the wire has no edges");
    return guarded("self-intersection", [&] {
        // The edges end to end, as the wire explorer orders them when the body is one wire.
        std::vector<TopoDS_Edge> edges;
        TopExp_Explorer w(shapeOf(wire), TopAbs_WIRE);
        if (w.More()) {
            for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current())); e.More(); e.Next())
                edges.push_back(e.Current());
        } else {
            for (TopExp_Explorer e(shapeOf(wire), TopAbs_EDGE); e.More(); e.Next())
                edges.push_back(TopoDS::Edge(e.Current()));
        }
        // A fine polyline of every edge: pieces that come near each other are then
        // measured on the curves themselves.
        double length = 0.0;
        std::vector<BRepAdaptor_Curve> curves;
        for (const TopoDS_Edge& e : edges)
            curves.emplace_back(e);
        Bnd_Box box;
        for (const TopoDS_Edge& e : edges)
            BRepBndLib::Add(e, box);
        length = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        // For a box diagonal of 100 and a tolerance of 0.001 this is max(0.1, 0.01) = 0.1, and
        // reach below becomes 0.201.
        const double deflection = std::max(1e-3 * length, 10 * tolerance);
        std::vector<Piece> pieces;
        for (size_t i = 0; i < edges.size(); ++i) {
            GCPnts_QuasiUniformDeflection sample(curves[i], deflection);
            if (!sample.IsDone() || sample.NbPoints() < 2)
                return Outcome::failure(Code::failed, "self-intersection: an edge cannot be sampled");
            const bool reversed = edges[i].Orientation() == TopAbs_REVERSED;
            const int n = sample.NbPoints();
            for (int k = 1; k < n; ++k) {
                // Samples ascend in curve parameter, so a reversed edge is read backwards to keep
                // the pieces end to end. With n = 4 the pairs are 4-3, 3-2, 2-1.
                const int from = reversed ? n - k + 1 : k, to = reversed ? n - k : k + 1;
                pieces.push_back({sample.Value(from), sample.Value(to), static_cast<int>(i),
                                  sample.Parameter(from), sample.Parameter(to)});
            }
        }
        const bool closed = pieces.size() > 2 && pieces.front().a.Distance(pieces.back().b) <= tolerance;
        // Each polyline may stray from its curve by about the deflection, so curves within
        // tolerance can have pieces this far apart.
        const double reach = 2 * deflection + tolerance;
        // Pairs start two apart because neighbouring pieces share an end and would measure 0.
        for (size_t i = 0; i < pieces.size() && !crosses; ++i)
            for (size_t j = i + 2; j < pieces.size() && !crosses; ++j) {
                if (closed && i == 0 && j == pieces.size() - 1)
                    continue;  // the last piece meets the first
                if (squaredSegmentDistance(pieces[i], pieces[j]) > reach * reach)
                    continue;
                // Near pieces prove nothing by themselves; only the distance between the two curve
                // spans decides.
                BRepExtrema_DistShapeShape d(spanEdge(edges, pieces[i]), spanEdge(edges, pieces[j]));
                crosses = d.IsDone() && d.Value() <= tolerance;
            }
        return Outcome::success();
    });
}

}  // namespace tvk
