// Checks of single faces and edges.
#include "platform/kernel/shape_check.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include "platform/kernel/body_occt.h"

namespace tvk {
namespace {

// A shape without faults carries the single entry BRepCheck_NoError, which is dropped so that an
// empty list means no fault. The cast goes by number, so CheckStatus must keep the same values as
// the kernel's enumeration.
void append(const BRepCheck_ListOfStatus& list, std::vector<CheckStatus>& out) {
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
        if (it.Value() != BRepCheck_NoError)
            out.push_back(static_cast<CheckStatus>(static_cast<int>(it.Value())));
    }
}

// The statuses of one shape's result: its own, then those within each context.
void appendResult(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& shape,
                  std::vector<CheckStatus>& out) {
    const Handle(BRepCheck_Result) result = analyzer.Result(shape);
    if (result.IsNull())
        return;
    append(result->Status(), out);
    // A context is a larger shape that this one was checked in, such as a face for an edge. The
    // same status found in two contexts is appended twice.
    for (result->InitContextIterator(); result->MoreShapeInContext(); result->NextShapeInContext())
        append(result->StatusOnShape(), out);
}

}  // namespace

Outcome checkEdge(const Body& body, int edge, std::vector<CheckStatus>& statuses) {
    statuses.clear();
    if (edge < 0 || edge >= body.edgeCount())
        return Outcome::failure(Code::invalidArgument, "edge check: no edge at that position");
    return guarded("edge check", [&] {
        // The whole body is analysed, not the edge alone, so that the edge's statuses within the
        // faces using it are found too.
        const BRepCheck_Analyzer analyzer(shapeOf(body));
        appendResult(analyzer, edgeAt(body, edge), statuses);
        return Outcome::success();
    });
}

// Collects the statuses of the face, then of its wires, edges and vertices. Only the face is
// analysed, so faults that show up just in a neighbouring face are not reported.
Outcome checkFace(const Body& body, int face, std::vector<CheckStatus>& statuses) {
    statuses.clear();
    if (face < 0 || face >= body.faceCount())
        return Outcome::failure(Code::invalidArgument, "face check: no face at that position");
    return guarded("face check", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        const BRepCheck_Analyzer analyzer(f);
        appendResult(analyzer, f, statuses);
        for (const TopAbs_ShapeEnum kind : {TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
            // The explorer meets a shared shape once per use: a four-sided face yields 8 vertex
            // visits for 4 vertices. The map lets each through once.
            TopTools_MapOfShape seen;
            for (TopExp_Explorer e(f, kind); e.More(); e.Next()) {
                if (seen.Add(e.Current()))
                    appendResult(analyzer, e.Current(), statuses);
            }
        }
        return Outcome::success();
    });
}

// Lists the face and edge index pairs where the edge is faulty. A fault of the edge itself is
// reported for each face using it, a fault within one face for that face only.
Outcome badEdgeUses(const Body& body, std::vector<EdgeUse>& uses) {
    uses.clear();
    if (body.faceCount() == 0)
        return Outcome::success();
    return guarded("edge use check", [&] {
        // One analysis serves all the lookups below; making it inside the loops would repeat the
        // full check for every use.
        const BRepCheck_Analyzer analyzer(shapeOf(body));
        for (int f = 0; f < body.faceCount(); ++f) {
            const TopoDS_Face& face = faceAt(body, f);
            for (int e : body.faceEdges(f)) {
                const Handle(BRepCheck_Result) result = analyzer.Result(edgeAt(body, e));
                if (result.IsNull())
                    continue;
                // A use fails with its edge, or within its face.
                std::vector<CheckStatus> found;
                append(result->Status(), found);
                // StatusOnShape may only be asked for a context the result knows, hence the test
                // first.
                if (result->IsStatusOnShape(face))
                    append(result->StatusOnShape(face), found);
                if (!found.empty())
                    uses.push_back({f, e});
            }
        }
        return Outcome::success();
    });
}

}  // namespace tvk
