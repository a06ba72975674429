// Edge and vertex moves with the faces around them rebuilt (see move_topology.h).
#include "platform/kernel/features/move_topology.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

constexpr double kPlanarTolerance = 1e-7;

// The new shapes of one move, keyed by the old shapes' index in the shape's maps.
struct MoveState {
    TopTools_IndexedMapOfShape vertices, edges, faces;
    TopTools_IndexedDataMapOfShapeListOfShape vertexEdges, edgeFaces;
    std::unordered_map<int, TopoDS_Vertex> newVertex;  // by vertex index
    std::unordered_map<int, TopoDS_Edge> newEdge;      // by edge index
    std::unordered_set<int> rewired;                   // faces that keep their surface, edges twinned
};

OpResult culprit(const Body& body, Code code, std::string message, const TopoDS_Shape& edge) {
    OpResult bad = failedOp(code, std::move(message));
    const int e = body.topology().edgePositionOf(edge);
    if (e >= 0) {
        bad.outcome.culpritKind = TopoKind::edge;
        bad.outcome.culpritId = body.edgeId(e);
        bad.outcome.culpritIndex = e;
    }
    return bad;
}

TopoDS_Vertex mapped(const MoveState& st, const TopoDS_Vertex& v) {
    auto it = st.newVertex.find(st.vertices.FindIndex(v));
    return it != st.newVertex.end() ? it->second : v;
}

// The edge with its shape replaced where the move changed it, in the same orientation.
TopoDS_Edge mappedEdge(const MoveState& st, const TopoDS_Edge& e) {
    auto it = st.newEdge.find(st.edges.FindIndex(e));
    if (it == st.newEdge.end())
        return e;
    return TopoDS::Edge(it->second.Oriented(e.Orientation()));
}

// A new wire: the old wire's edges (as the oriented face uses them) replaced where moved.
TopoDS_Wire mappedWire(const MoveState& st, const TopoDS_Wire& wire) {
    BRep_Builder b;
    TopoDS_Wire out;
    b.MakeWire(out);
    for (TopoDS_Iterator it(wire, Standard_True, Standard_True); it.More(); it.Next())
        b.Add(out, mappedEdge(st, TopoDS::Edge(it.Value())));
    out.Closed(wire.Closed());
    return out;
}

// A face's outward normal direction where it is planar (for the orientation of its
// replacement).
bool outwardPlaneNormal(const TopoDS_Face& face, gp_Dir& out) {
    BRepLib_FindSurface find(face, kPlanarTolerance, Standard_True);
    if (!find.Found())
        return false;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(find.Surface());
    if (plane.IsNull())
        return false;
    gp_Dir n = plane->Position().Direction();
    const Handle(Geom_Surface) own = BRep_Tool::Surface(face);
    Handle(Geom_Plane) ownPlane = Handle(Geom_Plane)::DownCast(own);
    if (!ownPlane.IsNull() && ownPlane->Position().Direction().Dot(n) < 0)
        n.Reverse();
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    out = n;
    return true;
}

// The corners of a four-sided wire in the order the oriented face runs through them, and
// its edges in that order: false for any other wire.
bool fourCorners(const TopoDS_Wire& wire, std::vector<TopoDS_Edge>& edges, gp_Pnt corners[4]) {
    edges.clear();
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next())
        edges.push_back(TopoDS::Edge(ex.Current()));
    if (edges.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        BRepAdaptor_Curve c(edges[i]);
        if (c.GetType() != GeomAbs_Line)
            return false;
        corners[i] = BRep_Tool::Pnt(TopExp::FirstVertex(edges[i], Standard_True));
    }
    return true;
}

// The ruled (bilinear) patch through the corners of a four-sided wire of straight edges.
Handle(Geom_BSplineSurface) bilinear(const gp_Pnt p[4]) {
    TColgp_Array2OfPnt poles(1, 2, 1, 2);
    poles.SetValue(1, 1, p[0]);
    poles.SetValue(2, 1, p[1]);
    poles.SetValue(2, 2, p[2]);
    poles.SetValue(1, 2, p[3]);
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 2);
    mults.SetValue(2, 2);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 1, 1);
}

// Gives every edge of the face that the move keeps a twin: the face's new surface needs the
// edges' curves on it, and the input's own edges must gain nothing. The twin carries the
// curves on the other faces the edge bounds, which then take the twin too.
void makeTwins(MoveState& st, const TopoDS_Face& old) {
    BRep_Builder b;
    for (TopExp_Explorer ex(old, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge forward = TopoDS::Edge(ex.Current().Oriented(TopAbs_FORWARD));
        const int index = st.edges.FindIndex(forward);
        if (st.newEdge.count(index) != 0)
            continue;
        double f = 0, l = 0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(forward, f, l);
        if (curve.IsNull())
            continue;
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(forward, v1, v2);
        TopoDS_Edge twin = BRepBuilderAPI_MakeEdge(curve, v1, v2, f, l).Edge();
        b.UpdateEdge(twin, BRep_Tool::Tolerance(forward));
        for (TopTools_ListOfShape::Iterator it(st.edgeFaces.FindFromKey(forward)); it.More(); it.Next()) {
            const TopoDS_Face& neighbour = TopoDS::Face(it.Value());
            if (neighbour.IsSame(old))
                continue;
            st.rewired.insert(st.faces.FindIndex(neighbour));
            double pf = 0, pl = 0;
            Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(forward, neighbour, pf, pl);
            if (!pc.IsNull())
                b.UpdateEdge(twin, pc, neighbour, BRep_Tool::Tolerance(forward));
        }
        st.newEdge[index] = twin;
    }
}

// The ruled face on the four-sided wire (edges already mapped), each edge's curve on it
// straight between the corners it joins.
bool ruledFace(const TopoDS_Face& old, const TopoDS_Wire& wire, TopoDS_Face& out) {
    std::vector<TopoDS_Edge> edges;
    gp_Pnt p[4];
    if (!fourCorners(wire, edges, p))
        return false;
    const gp_Pnt2d uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    BRep_Builder b;
    b.MakeFace(out, bilinear(p), BRep_Tool::Tolerance(old));
    TopoDS_Wire w;
    b.MakeWire(w);
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 2);
    mults.SetValue(2, 2);
    for (int i = 0; i < 4; ++i) {
        const TopoDS_Edge& e = edges[i];
        double f = 0, l = 0;
        BRep_Tool::Range(e, f, l);
        const bool forward = e.Orientation() == TopAbs_FORWARD;
        TColgp_Array1OfPnt2d cp(1, 2);
        cp.SetValue(1, forward ? uv[i] : uv[(i + 1) % 4]);
        cp.SetValue(2, forward ? uv[(i + 1) % 4] : uv[i]);
        TColStd_Array1OfReal ck(1, 2);
        ck.SetValue(1, f);
        ck.SetValue(2, l);
        b.UpdateEdge(e, new Geom2d_BSplineCurve(cp, ck, mults, 1), out, BRep_Tool::Tolerance(e));
        b.Add(w, e);
    }
    w.Closed(Standard_True);
    b.Add(out, w);
    return true;
}

// The face on its own surface with the move's edges in place of the old ones.
TopoDS_Face rewiredFace(const MoveState& st, const TopoDS_Face& old) {
    BRep_Builder b;
    TopLoc_Location loc;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(old, loc);
    TopoDS_Face out;
    b.MakeFace(out, surface, loc, BRep_Tool::Tolerance(old));
    const TopoDS_Face forward = TopoDS::Face(old.Oriented(TopAbs_FORWARD));
    for (TopoDS_Iterator it(forward, Standard_False, Standard_False); it.More(); it.Next())
        b.Add(out, mappedWire(st, TopoDS::Wire(it.Value())));
    out.Orientation(old.Orientation());
    return out;
}

// The wires of the face as its oriented self runs through them, with the move's edges.
std::vector<TopoDS_Wire> orientedWires(const MoveState& st, const TopoDS_Face& old) {
    std::vector<TopoDS_Wire> wires;
    for (TopoDS_Iterator it(old, Standard_True, Standard_True); it.More(); it.Next())
        wires.push_back(mappedWire(st, TopoDS::Wire(it.Value())));
    return wires;
}

// The plane through the face's new edges, or null when they do not lie in one.
Handle(Geom_Plane) planeThrough(const std::vector<TopoDS_Wire>& wires) {
    BRep_Builder b;
    TopoDS_Compound all;
    b.MakeCompound(all);
    for (const TopoDS_Wire& w : wires)
        b.Add(all, w);
    BRepLib_FindSurface find(all, kPlanarTolerance, Standard_True);
    if (!find.Found())
        return nullptr;
    return Handle(Geom_Plane)::DownCast(find.Surface());
}

// The replacement of a face around the moved piece, or false when none can be made.
bool rebuildFace(const MoveState& st, const TopoDS_Face& old, bool ruled, TopoDS_Face& out) {
    const std::vector<TopoDS_Wire> wires = orientedWires(st, old);
    if (wires.empty())
        return false;
    if (ruled)
        return wires.size() == 1 && ruledFace(old, wires.front(), out);
    gp_Dir outward;
    Handle(Geom_Plane) plane = planeThrough(wires);
    if (plane.IsNull() || !outwardPlaneNormal(old, outward))
        return false;
    // The plane turned as the old face faced, so the wires run round it as they did.
    gp_Ax3 axes = plane->Position();
    if (axes.Direction().Dot(outward) < 0)
        axes = gp_Ax3(axes.Location(), axes.Direction().Reversed(), axes.XDirection());
    BRep_Builder b;
    b.MakeFace(out, new Geom_Plane(axes), BRep_Tool::Tolerance(old));
    for (const TopoDS_Wire& w : wires)
        b.Add(out, w);
    return true;
}

// A rebuilt face passes the kernel's check of its topology and of its edges' curves on the
// new surface (the edges were not moved across each other, so the search for crossing
// edges is left out). The check of a face compares every edge with every other, so a face
// of many edges (a planar face that only gained a moved corner) has its wires checked for
// closure instead.
bool faceSound(const TopoDS_Face& face) {
    constexpr int kFullCheckEdges = 32;
    int edges = 0;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More() && edges <= kFullCheckEdges; ex.Next())
        ++edges;
    if (edges <= kFullCheckEdges)
        return BRepCheck_Analyzer(face, Standard_False).IsValid();
    for (TopoDS_Iterator it(face); it.More(); it.Next()) {
        BRepCheck_Wire check(TopoDS::Wire(it.Value()));
        if (check.Closed(Standard_True) != BRepCheck_NoError)
            return false;
    }
    return true;
}

OpResult moveAround(const Body& body, const std::vector<int>& movedVertices, int movedEdge,
                    const Point3& vector, const char* what) {
    const TopoDS_Shape& shape = shapeOf(body);
    MoveState st;
    TopExp::MapShapes(shape, TopAbs_VERTEX, st.vertices);
    TopExp::MapShapes(shape, TopAbs_EDGE, st.edges);
    TopExp::MapShapes(shape, TopAbs_FACE, st.faces);
    TopExp::MapShapesAndAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, st.vertexEdges);
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, st.edgeFaces);
    const gp_Vec by = toVec(vector);
    BRep_Builder b;

    for (int v : movedVertices) {
        const TopoDS_Vertex& old = vertexAt(body, v);
        TopoDS_Vertex fresh;
        b.MakeVertex(fresh, BRep_Tool::Pnt(old).Translated(by), BRep_Tool::Tolerance(old));
        st.newVertex[st.vertices.FindIndex(old)] = fresh;
    }
    // The moved edge: its curve translated between the moved vertices.
    if (movedEdge >= 0) {
        const TopoDS_Edge forward = TopoDS::Edge(edgeAt(body, movedEdge).Oriented(TopAbs_FORWARD));
        double f = 0, l = 0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(forward, f, l);
        if (curve.IsNull())
            return culprit(body, Code::failed, std::string(what) + ": the edge has no curve", forward);
        gp_Trsf t;
        t.SetTranslation(by);
        Handle(Geom_Curve) moved = Handle(Geom_Curve)::DownCast(curve->Transformed(t));
        TopoDS_Vertex v1, v2;
        TopExp::Vertices(forward, v1, v2);
        BRepBuilderAPI_MakeEdge make(moved, mapped(st, v1), mapped(st, v2), f, l);
        if (!make.IsDone())
            return culprit(body, Code::failed, std::string(what) + ": the moved edge cannot be made",
                           forward);
        st.newEdge[st.edges.FindIndex(forward)] = make.Edge();
    }
    // Every other edge at a moved vertex runs straight to its new place.
    std::vector<bool> faceRebuilt(st.faces.Extent() + 1, false);
    for (const auto& [vi, fresh] : st.newVertex) {
        const TopoDS_Shape& oldVertex = st.vertices.FindKey(vi);
        for (TopTools_ListOfShape::Iterator it(st.vertexEdges.FindFromKey(oldVertex)); it.More(); it.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(it.Value());
            const int ei = st.edges.FindIndex(edge);
            for (TopTools_ListOfShape::Iterator f(st.edgeFaces.FindFromKey(edge)); f.More(); f.Next())
                faceRebuilt[st.faces.FindIndex(f.Value())] = true;
            if (st.newEdge.count(ei) != 0)
                continue;
            if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line)
                return culprit(body, Code::failed,
                               std::string(what) + ": an edge running to a moved corner is not straight",
                               edge);
            const TopoDS_Edge forward = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
            TopoDS_Vertex v1, v2;
            TopExp::Vertices(forward, v1, v2);
            const TopoDS_Vertex n1 = mapped(st, v1), n2 = mapped(st, v2);
            if (BRep_Tool::Pnt(n1).Distance(BRep_Tool::Pnt(n2)) < 1e-7)
                return culprit(body, Code::failed, std::string(what) + ": an edge would shrink to a point",
                               edge);
            BRepBuilderAPI_MakeEdge make(n1, n2);
            if (!make.IsDone())
                return culprit(body, Code::failed, std::string(what) + ": an edge cannot follow the move",
                               edge);
            st.newEdge[ei] = make.Edge();
        }
    }
    // The faces: rebuilt around the moved piece (on a plane where their new edges lie in
    // one, else ruled), kept everywhere else; shells and solids keep their structure.
    std::vector<int> ruled;
    for (int fi = 1; fi <= st.faces.Extent(); ++fi) {
        if (!faceRebuilt[fi])
            continue;
        const TopoDS_Face& old = TopoDS::Face(st.faces.FindKey(fi));
        if (planeThrough(orientedWires(st, old)).IsNull())
            ruled.push_back(fi);
    }
    for (int fi : ruled)
        makeTwins(st, TopoDS::Face(st.faces.FindKey(fi)));
    std::unordered_map<int, TopoDS_Face> newFace;
    for (int fi = 1; fi <= st.faces.Extent(); ++fi) {
        const TopoDS_Face& old = TopoDS::Face(st.faces.FindKey(fi));
        if (!faceRebuilt[fi]) {
            if (st.rewired.count(fi) != 0)
                newFace[fi] = rewiredFace(st, old);
            continue;
        }
        TopoDS_Face made;
        const bool isRuled = std::find(ruled.begin(), ruled.end(), fi) != ruled.end();
        if (!rebuildFace(st, old, isRuled, made) || !faceSound(made)) {
            OpResult bad =
                failedOp(Code::failed, std::string(what) + ": a face around the move cannot be rebuilt");
            const int f = body.topology().facePositionOf(old);
            bad.outcome.culpritKind = TopoKind::face;
            bad.outcome.culpritIndex = f;
            bad.outcome.culpritId = body.faceId(f);
            return bad;
        }
        newFace[fi] = made;
    }
    // Every face is placed as the whole body orients it (the orientations of its solid and
    // shell folded in, as the rebuilt faces were made), in shells and solids of forward
    // orientation.
    auto rebuildShell = [&](const TopoDS_Shape& shell) {
        TopoDS_Shell out;
        b.MakeShell(out);
        for (TopoDS_Iterator it(shell, Standard_True, Standard_True); it.More(); it.Next()) {
            auto found = newFace.find(st.faces.FindIndex(it.Value()));
            b.Add(out, found != newFace.end() ? found->second : it.Value());
        }
        out.Closed(shell.Closed());
        return out;
    };
    auto rebuildSolid = [&](const TopoDS_Shape& solid) {
        TopoDS_Solid out;
        b.MakeSolid(out);
        for (TopoDS_Iterator sh(solid, Standard_True, Standard_True); sh.More(); sh.Next())
            b.Add(out, rebuildShell(sh.Value()));
        return out;
    };
    TopoDS_Shape final;
    if (shape.ShapeType() == TopAbs_SOLID) {
        final = rebuildSolid(shape);
    } else {
        TopoDS_Compound result;
        b.MakeCompound(result);
        for (TopoDS_Iterator s(shape, Standard_True, Standard_True); s.More(); s.Next()) {
            if (s.Value().ShapeType() == TopAbs_SOLID)
                b.Add(result, rebuildSolid(s.Value()));
            else if (s.Value().ShapeType() == TopAbs_SHELL)
                b.Add(result, rebuildShell(s.Value()));
            else
                b.Add(result, s.Value());
        }
        final = result;
    }
    // Each rebuilt face passed the check on its own and every other face is the body's own;
    // the body stays closed when every edge the move made bounds as many faces as the edge
    // it replaces did. (Checking the whole body again would cost a drag step on a large
    // body many times the rebuild.)
    std::unordered_map<const TopoDS_TShape*, int> uses;
    for (const auto& [fi, face] : newFace)
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
            ++uses[ex.Current().TShape().get()];
    for (const auto& [ei, edge] : st.newEdge) {
        const int before = st.edgeFaces.FindFromKey(st.edges.FindKey(ei)).Extent();
        auto it = uses.find(edge.TShape().get());
        // An edge that bounds one face twice (a seam) is met twice in that face.
        if (it == uses.end() || it->second < before)
            return failedOp(Code::invalidResult, std::string(what) + ": the moved body is not closed");
    }

    auto topology = makeTopology(final);
    TopTools_ListOfShape one;
    auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
        one.Clear();
        if (s.ShapeType() == TopAbs_FACE) {
            auto it = newFace.find(st.faces.FindIndex(s));
            if (it != newFace.end())
                one.Append(it->second);
        } else if (s.ShapeType() == TopAbs_EDGE) {
            auto it = st.newEdge.find(st.edges.FindIndex(s));
            if (it != st.newEdge.end())
                one.Append(it->second);
        }
        return one;
    };
    const std::vector<const Body*> inputs{&body};
    OpResult r;
    r.history = buildHistory(inputs, *topology, modified, nullptr);
    r.body = carryOver(inputs, topology, r.history);
    return r;
}

}  // namespace

OpResult moveEdge(const Body& body, int edge, const Point3& vector) {
    return guardedOp("move edge", Fault::moveTopology, [&]() -> OpResult {
        if (edge < 0 || edge >= body.edgeCount())
            return failedOp(Code::invalidArgument, "move edge: the body has no such edge");
        if (!finite({vector.x, vector.y, vector.z}))
            return failedOp(Code::invalidArgument, "move edge: the move is not a number");
        const std::array<int, 2> ends = body.edgeVertices(edge);
        std::vector<int> moved{ends[0]};
        if (ends[1] != ends[0])
            moved.push_back(ends[1]);
        return moveAround(body, moved, edge, vector, "move edge");
    });
}

OpResult moveVertex(const Body& body, int vertex, const Point3& vector) {
    return guardedOp("move vertex", Fault::moveTopology, [&]() -> OpResult {
        if (vertex < 0 || vertex >= body.vertexCount())
            return failedOp(Code::invalidArgument, "move vertex: the body has no such vertex");
        if (!finite({vector.x, vector.y, vector.z}))
            return failedOp(Code::invalidArgument, "move vertex: the move is not a number");
        return moveAround(body, {vertex}, -1, vector, "move vertex");
    });
}

}  // namespace tvk
