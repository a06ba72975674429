// Bodies: indexing a shape into the lists the program sees, and the body's accessors.
#include "platform/kernel/bodies/body.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ids.h"

namespace tvk {
namespace {

void sortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

BodyKind classify(const TopoDS_Shape& shape, const Body::Topology& t) {
    if (shape.IsNull())
        return BodyKind::empty;
    if (t.faces.empty()) {
        if (!t.edges.empty())
            return BodyKind::wire;
        return t.vertices.empty() ? BodyKind::empty : BodyKind::point;
    }
    // Solid when every face belongs to a solid of the shape: so for a shape that is one
    // solid.
    if (shape.ShapeType() == TopAbs_SOLID)
        return BodyKind::solid;
    TopTools_IndexedMapOfShape solidFaces;
    bool anySolid = false;
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
        anySolid = true;
        TopExp::MapShapes(ex.Current(), TopAbs_FACE, solidFaces);
    }
    if (anySolid && solidFaces.Extent() == t.allFaces().Extent())
        return BodyKind::solid;
    return BodyKind::sheet;
}

template <class T>
std::vector<T> fitted(std::vector<T> v, size_t n) {
    v.resize(n);
    return v;
}

// Whether the edge has a curve or polygon on a closed surface or triangulation: only
// such an edge can be a seam of a face (BRep_Tool::IsClosed asks the same of the
// representations on that face's surface and triangulation). One pass over the edge's
// representations spares most edges the look-up of every face's surface.
bool hasClosedRepresentation(const TopoDS_Edge& edge) {
    const auto* data = static_cast<const BRep_TEdge*>(edge.TShape().get());
    for (BRep_ListIteratorOfListOfCurveRepresentation it(data->Curves()); it.More(); it.Next()) {
        const Handle(BRep_CurveRepresentation)& r = it.Value();
        if (r->IsCurveOnClosedSurface() || r->IsPolygonOnClosedTriangulation())
            return true;
    }
    return false;
}

// True for an edge the program does not see: degenerate, or a seam of every face it
// bounds (the faces by position in `faces`).
bool isHiddenEdge(const TopoDS_Edge& edge, const std::vector<int>& adjacent,
                  const std::vector<TopoDS_Face>& faces) {
    if (BRep_Tool::Degenerated(edge))
        return true;
    if (adjacent.empty() || !hasClosedRepresentation(edge))
        return false;
    for (int f : adjacent) {
        if (!BRep_Tool::IsClosed(edge, faces[f]))
            return false;
    }
    return true;
}

// The edge of a shape that is one edge, or a wire of one edge, when that edge is one
// the program sees; a null edge for any other shape.
TopoDS_Edge loneEdge(const TopoDS_Shape& shape) {
    TopoDS_Edge edge;
    if (shape.ShapeType() == TopAbs_EDGE) {
        edge = TopoDS::Edge(shape);
    } else if (shape.ShapeType() == TopAbs_WIRE) {
        TopoDS_Iterator it(shape);
        if (!it.More() || it.Value().ShapeType() != TopAbs_EDGE)
            return {};
        edge = TopoDS::Edge(it.Value());
        it.Next();
        if (it.More())
            return {};
    } else {
        return {};
    }
    return BRep_Tool::Degenerated(edge) ? TopoDS_Edge() : edge;
}

template <class S>
int positionIn(const std::vector<S>& list, const TopoDS_Shape& shape) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].IsSame(shape))
            return static_cast<int>(i);
    }
    return -1;
}

// Lists a body of one visible edge straight from the shape: its vertices are the
// edge's own, in the order the maps would hold them, and nothing is hidden. The
// edge's vertices carry their orientation composed with the edge's: the forward one
// starts it, the reversed one ends it.
void listLoneEdge(const TopoDS_Edge& edge, Body::Topology& t) {
    t.edges.push_back(edge);
    t.vertices.reserve(2);
    std::array<int, 2> ends{-1, -1};
    for (TopoDS_Iterator it(edge); it.More(); it.Next()) {
        const TopoDS_Shape& vertex = it.Value();
        int v = positionIn(t.vertices, vertex);
        if (v < 0) {
            v = static_cast<int>(t.vertices.size());
            t.vertices.push_back(TopoDS::Vertex(vertex));
        }
        if (vertex.Orientation() == TopAbs_FORWARD)
            ends[0] = v;
        else if (vertex.Orientation() == TopAbs_REVERSED)
            ends[1] = v;
    }
    t.kind = BodyKind::wire;
    // Almost every curve's edge runs from one vertex to another, or starts and ends at
    // one: their adjacency is the same for every such body and is shared.
    auto lone = [](std::array<int, 2> ends, size_t vertexCount) {
        auto a = std::make_shared<Body::Topology::Adjacency>();
        a->edgeFaces.add({});
        a->edgeVertices.push_back(ends);
        const int onEdge[] = {0};
        for (size_t v = 0; v < vertexCount; ++v) {
            const bool end = ends[0] == static_cast<int>(v) || ends[1] == static_cast<int>(v);
            a->vertexEdges.add(end ? std::span<const int>(onEdge) : std::span<const int>());
        }
        return a;
    };
    static const std::shared_ptr<const Body::Topology::Adjacency> open = lone({0, 1}, 2);
    static const std::shared_ptr<const Body::Topology::Adjacency> closed = lone({0, 0}, 1);
    if (ends == std::array<int, 2>{0, 1} && t.vertices.size() == 2)
        t.adjacency = open;
    else if (ends == std::array<int, 2>{0, 0} && t.vertices.size() == 1)
        t.adjacency = closed;
    else
        t.adjacency = lone(ends, t.vertices.size());
}

// The most edges a shape may have to be listed by searching its lists instead of
// hashing its sub-shapes: below it (the primitives, most features) a search of the
// lists costs less than making and freeing three hash maps.
constexpr size_t kListedBySearch = 48;

// The faces, edges and vertices of a shape in the order TopExp::MapShapes gives
// them (the first occurrence of each, orientation ignored), found in one walk of
// the shape, with the faces around each edge and the vertices of each edge.
struct Walk {
    std::vector<TopoDS_Face> faces;
    std::vector<TopoDS_Shape> edges;
    std::vector<TopoDS_Shape> vertices;
    std::vector<std::pair<int, int>> edgeFaces;     // (edge, face) of every edge of a face
    std::vector<std::pair<int, int>> edgeVertices;  // (edge, vertex) of every vertex of an edge
    std::vector<char> visibleEdge, onVisibleEdge, onAnyEdge;
    bool tooMany = false;

    // Empties the lists, keeping their room, and lets go of the shapes they held.
    void clear() {
        faces.clear();
        edges.clear();
        vertices.clear();
        edgeFaces.clear();
        edgeVertices.clear();
        tooMany = false;
    }

    // A depth-first walk in the order of the shapes' iterators, which is the order
    // of TopExp_Explorer; a shape met again (a face of two shells, an edge of two
    // faces) is not walked again: what lies below it is known.
    void visit(const TopoDS_Shape& shape, int face) {
        if (tooMany)
            return;
        switch (shape.ShapeType()) {
            case TopAbs_FACE: {
                if (positionIn(faces, shape) >= 0)
                    return;
                faces.push_back(TopoDS::Face(shape));
                const int f = static_cast<int>(faces.size()) - 1;
                for (TopoDS_Iterator it(shape); it.More(); it.Next())
                    visit(it.Value(), f);
                return;
            }
            case TopAbs_EDGE: {
                int e = positionIn(edges, shape);
                if (e < 0) {
                    if (edges.size() == kListedBySearch) {
                        tooMany = true;
                        return;
                    }
                    edges.push_back(shape);
                    e = static_cast<int>(edges.size()) - 1;
                    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
                        const int v = vertex(it.Value());
                        if (v >= 0)
                            edgeVertices.emplace_back(e, v);
                    }
                }
                if (face >= 0)
                    edgeFaces.emplace_back(e, face);
                return;
            }
            case TopAbs_VERTEX:
                vertex(shape);
                return;
            default:
                for (TopoDS_Iterator it(shape); it.More(); it.Next())
                    visit(it.Value(), face);
                return;
        }
    }

    int vertex(const TopoDS_Shape& shape) {
        if (shape.ShapeType() != TopAbs_VERTEX)
            return -1;
        const int v = positionIn(vertices, shape);
        if (v >= 0)
            return v;
        vertices.push_back(shape);
        return static_cast<int>(vertices.size()) - 1;
    }
};

// Lists a shape of few edges in the same order and with the same adjacency as
// the maps would, without making them (they are made on first use): false, with
// nothing listed, for a shape of more edges. The walk's lists are kept from one
// body to the next (per thread), so that listing a body allocates only what the
// body keeps.
bool listBySearch(const TopoDS_Shape& shape, Body::Topology& t, Body::Topology::Adjacency& a) {
    thread_local Walk walk;
    walk.clear();
    walk.visit(shape, -1);
    if (walk.tooMany) {
        walk.clear();
        return false;
    }
    t.faces.assign(walk.faces.begin(), walk.faces.end());
    // The faces around each edge, in ascending order and each once.
    std::sort(walk.edgeFaces.begin(), walk.edgeFaces.end());
    walk.edgeFaces.erase(std::unique(walk.edgeFaces.begin(), walk.edgeFaces.end()), walk.edgeFaces.end());
    std::vector<int> around;
    walk.visibleEdge.assign(walk.edges.size(), 0);
    size_t at = 0;
    for (size_t i = 0; i < walk.edges.size(); ++i) {
        around.clear();
        for (; at < walk.edgeFaces.size() && walk.edgeFaces[at].first == static_cast<int>(i); ++at)
            around.push_back(walk.edgeFaces[at].second);
        const TopoDS_Edge& edge = TopoDS::Edge(walk.edges[i]);
        if (isHiddenEdge(edge, around, t.faces))
            continue;
        walk.visibleEdge[i] = 1;
        t.edges.push_back(edge);
        a.edgeFaces.add(around);
    }
    // Vertices: those of visible edges, and free vertices (on no edge at all).
    walk.onVisibleEdge.assign(walk.vertices.size(), 0);
    walk.onAnyEdge.assign(walk.vertices.size(), 0);
    for (const auto& [e, v] : walk.edgeVertices) {
        walk.onAnyEdge[static_cast<size_t>(v)] = 1;
        if (walk.visibleEdge[static_cast<size_t>(e)])
            walk.onVisibleEdge[static_cast<size_t>(v)] = 1;
    }
    for (size_t i = 0; i < walk.vertices.size(); ++i) {
        if (!walk.onVisibleEdge[i] && walk.onAnyEdge[i])
            continue;
        t.vertices.push_back(TopoDS::Vertex(walk.vertices[i]));
    }
    walk.clear();
    return true;
}

// The adjacency of faces, edges and vertices by position, from the edges' faces
// already listed. Each face's edges and each vertex's edges come in ascending
// order as the edges are passed in order.
void addAdjacency(const Body::Topology& t, Body::Topology::Adjacency& a) {
    const size_t nf = t.faces.size(), ne = t.edges.size(), nv = t.vertices.size();
    a.edgeVertices.reserve(ne);
    for (size_t e = 0; e < ne; ++e) {
        TopoDS_Vertex first, last;
        TopExp::Vertices(t.edges[e], first, last, /*CumOri=*/true);
        a.edgeVertices.push_back(
            {first.IsNull() ? -1 : t.vertexPositionOf(first), last.IsNull() ? -1 : t.vertexPositionOf(last)});
    }
    // Counted first, then filled: each list in one pass over the edges. While
    // filling, start[i + 1] is where list i continues; it ends where list i + 1 starts.
    auto fill = [ne](Body::Topology::Adjacency::Lists& lists, size_t count, auto&& each) {
        if (count == 0)
            return;
        lists.start.assign(count + 2, 0);
        for (size_t e = 0; e < ne; ++e)
            each(e, [&](int i) { ++lists.start[static_cast<size_t>(i) + 2]; });
        for (size_t i = 2; i < count + 2; ++i)
            lists.start[i] += lists.start[i - 1];
        lists.items.resize(static_cast<size_t>(lists.start[count + 1]));
        for (size_t e = 0; e < ne; ++e)
            each(e, [&](int i) {
                lists.items[static_cast<size_t>(lists.start[static_cast<size_t>(i) + 1]++)] =
                    static_cast<int>(e);
            });
        lists.start.pop_back();
    };
    fill(a.faceEdges, nf, [&](size_t e, auto&& put) {
        for (int f : a.edgeFaces[e])
            put(f);
    });
    fill(a.vertexEdges, nv, [&](size_t e, auto&& put) {
        const std::array<int, 2>& ends = a.edgeVertices[e];
        if (ends[0] >= 0)
            put(ends[0]);
        if (ends[1] >= 0 && ends[1] != ends[0])
            put(ends[1]);
    });
}

}  // namespace

int Body::Topology::facePositionOf(const TopoDS_Shape& face) const {
    if (listsHoldAll_)
        return positionIn(faces, face);
    return maps().faces.FindIndex(face) - 1;
}

int Body::Topology::edgePositionOf(const TopoDS_Shape& edge) const {
    if (listsHoldAll_)
        return positionIn(edges, edge);
    const int i = maps().edges.FindIndex(edge);
    return i > 0 ? maps().edgePosition[i - 1] : -1;
}

int Body::Topology::vertexPositionOf(const TopoDS_Shape& vertex) const {
    if (listsHoldAll_)
        return positionIn(vertices, vertex);
    const int i = maps().vertices.FindIndex(vertex);
    return i > 0 ? maps().vertexPosition[i - 1] : -1;
}

void Body::Topology::keepMaps(std::unique_ptr<Maps> maps) {
    std::call_once(mapsMade_, [&] { maps_ = std::move(maps); });
}

const Body::Topology::Maps& Body::Topology::maps() const {
    std::call_once(mapsMade_, [this] {
        if (base_) {
            // A located copy: the base's maps in the same order, each shape moved.
            const Maps& from = base_->maps();
            auto m = std::make_unique<Maps>();
            for (int i = 1; i <= from.faces.Extent(); ++i)
                m->faces.Add(from.faces(i).Moved(location_));
            for (int i = 1; i <= from.edges.Extent(); ++i)
                m->edges.Add(from.edges(i).Moved(location_));
            for (int i = 1; i <= from.vertices.Extent(); ++i)
                m->vertices.Add(from.vertices(i).Moved(location_));
            m->edgePosition = from.edgePosition;
            m->vertexPosition = from.vertexPosition;
            maps_ = std::move(m);
            return;
        }
        // Only a body listed without maps comes here: every shape of the maps is in
        // the lists, so its position is found there.
        auto m = std::make_unique<Maps>();
        if (!shape.IsNull()) {
            TopExp::MapShapes(shape, TopAbs_FACE, m->faces);
            TopExp::MapShapes(shape, TopAbs_EDGE, m->edges);
            TopExp::MapShapes(shape, TopAbs_VERTEX, m->vertices);
        }
        for (int i = 1; i <= m->edges.Extent(); ++i)
            m->edgePosition.push_back(positionIn(edges, m->edges(i)));
        for (int i = 1; i <= m->vertices.Extent(); ++i)
            m->vertexPosition.push_back(positionIn(vertices, m->vertices(i)));
        maps_ = std::move(m);
    });
    return *maps_;
}

const std::vector<Bnd_Box>& Body::Topology::faceBoxes() const {
    std::call_once(boxesMade_, [this] {
        faceBoxes_.resize(faces.size());
        for (size_t f = 0; f < faces.size(); ++f) {
            try {
                BRepBndLib::Add(faces[f], faceBoxes_[f], /*useTriangulation=*/false);
            } catch (const Standard_Failure&) {
                faceBoxes_[f].SetWhole();  // no bound known: the face is always searched
            }
        }
    });
    return faceBoxes_;
}

namespace {

// Samples along one parameter direction: two a span of a B-spline or Bezier surface
// (at least 9, at most 41), 17 for another surface.
int gridSamples(const BRepAdaptor_Surface& surface, bool alongU) {
    int spans = 8;
    const GeomAbs_SurfaceType type = surface.GetType();
    if (type == GeomAbs_BSplineSurface) {
        spans = alongU ? surface.NbUKnots() - 1 : surface.NbVKnots() - 1;
        spans *= std::max(1, (alongU ? surface.UDegree() : surface.VDegree()) / 2);
    } else if (type == GeomAbs_BezierSurface) {
        spans = std::max(1, (alongU ? surface.UDegree() : surface.VDegree()) / 2);
    }
    return std::clamp(2 * spans + 1, 9, 41);
}

}  // namespace

void Body::Topology::keepFaceNodes(int face, std::shared_ptr<const FaceNodes> nodes) const {
    if (face < 0 || static_cast<size_t>(face) >= faces.size())
        return;
    std::lock_guard<std::mutex> hold(nodesLock_);
    if (faceNodes_.size() != faces.size())
        faceNodes_.resize(faces.size());
    faceNodes_[static_cast<size_t>(face)] = std::move(nodes);
}

std::shared_ptr<const Body::Topology::FaceNodes> Body::Topology::faceNodes(int face) const {
    std::lock_guard<std::mutex> hold(nodesLock_);
    if (face < 0 || static_cast<size_t>(face) >= faceNodes_.size())
        return nullptr;
    return faceNodes_[static_cast<size_t>(face)];
}

const Body::Topology::FaceGrid& Body::Topology::faceGrid(int face) const {
    std::lock_guard<std::mutex> hold(gridsLock_);
    if (faceGrids_.size() != faces.size())
        faceGrids_.resize(faces.size());
    std::unique_ptr<FaceGrid>& slot = faceGrids_[static_cast<size_t>(face)];
    if (slot)
        return *slot;
    slot = std::make_unique<FaceGrid>();
    FaceGrid& grid = *slot;
    try {
        const TopoDS_Face& f = faces[static_cast<size_t>(face)];
        const BRepAdaptor_Surface surface(f, Standard_False);
        switch (surface.GetType()) {
            case GeomAbs_Plane:
            case GeomAbs_Cylinder:
            case GeomAbs_Cone:
            case GeomAbs_Sphere:
            case GeomAbs_Torus:
                return grid;  // the general query solves these directly
            default:
                break;
        }
        BRepTools::UVBounds(f, grid.u0, grid.u1, grid.v0, grid.v1);
        const double limit = 1e50;
        if (!(std::abs(grid.u0) < limit && std::abs(grid.u1) < limit && std::abs(grid.v0) < limit &&
              std::abs(grid.v1) < limit) ||
            !(grid.u1 > grid.u0) || !(grid.v1 > grid.v0))
            return grid;
        grid.nu = gridSamples(surface, true);
        grid.nv = gridSamples(surface, false);
        grid.points.reserve(static_cast<size_t>(grid.nu * grid.nv));
        for (int i = 0; i < grid.nu; ++i)
            for (int j = 0; j < grid.nv; ++j)
                grid.points.push_back(surface.Value(grid.u(i), grid.v(j)));
        grid.usable = true;
    } catch (const Standard_Failure&) {
        grid.points.clear();
        grid.usable = false;
    }
    return grid;
}

std::shared_ptr<const Body::Topology> makeTopology(const TopoDS_Shape& shape) {
    auto t = std::make_shared<Body::Topology>();
    t->shape = shape;
    if (shape.IsNull()) {
        static const auto none = std::make_shared<const Body::Topology::Adjacency>();
        t->adjacency = none;
        t->listsHoldAll_ = true;
        return t;
    }
    if (const TopoDS_Edge edge = loneEdge(shape); !edge.IsNull()) {
        listLoneEdge(edge, *t);
        t->listsHoldAll_ = true;
        return t;
    }
    auto adjacency = std::make_shared<Body::Topology::Adjacency>();
    t->adjacency = adjacency;
    if (listBySearch(shape, *t, *adjacency)) {
        t->listsHoldAll_ = true;
        addAdjacency(*t, *adjacency);
        t->kind = classify(shape, *t);
        return t;
    }

    auto maps = std::make_unique<Body::Topology::Maps>();
    TopTools_IndexedMapOfShape& allFaces = maps->faces;
    TopTools_IndexedMapOfShape& allEdges = maps->edges;
    TopTools_IndexedMapOfShape& allVertices = maps->vertices;
    TopExp::MapShapes(shape, TopAbs_FACE, allFaces);
    TopExp::MapShapes(shape, TopAbs_EDGE, allEdges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, allVertices);
    for (int i = 1; i <= allFaces.Extent(); ++i)
        t->faces.push_back(TopoDS::Face(allFaces(i)));

    // Faces around each edge, by face position.
    std::vector<std::vector<int>> facesOfEdge(allEdges.Extent());
    for (size_t f = 0; f < t->faces.size(); ++f) {
        for (TopExp_Explorer ex(t->faces[f], TopAbs_EDGE); ex.More(); ex.Next()) {
            const int e = allEdges.FindIndex(ex.Current());
            if (e > 0)
                facesOfEdge[e - 1].push_back(static_cast<int>(f));
        }
    }
    std::vector<int>& edgePosition = maps->edgePosition;
    edgePosition.assign(allEdges.Extent(), -1);
    for (int i = 1; i <= allEdges.Extent(); ++i) {
        std::vector<int>& around = facesOfEdge[i - 1];
        sortUnique(around);
        const TopoDS_Edge& edge = TopoDS::Edge(allEdges(i));
        if (isHiddenEdge(edge, around, t->faces))
            continue;
        edgePosition[i - 1] = static_cast<int>(t->edges.size());
        t->edges.push_back(edge);
        adjacency->edgeFaces.add(around);
    }

    // Vertices: those of visible edges, and free vertices (on no edge at all).
    std::vector<char> onVisibleEdge(allVertices.Extent(), 0);
    std::vector<char> onAnyEdge(allVertices.Extent(), 0);
    for (int i = 1; i <= allEdges.Extent(); ++i) {
        const bool visible = edgePosition[i - 1] >= 0;
        // An edge's vertices are its direct sub-shapes.
        for (TopoDS_Iterator it(allEdges(i)); it.More(); it.Next()) {
            if (it.Value().ShapeType() != TopAbs_VERTEX)
                continue;
            const int v = allVertices.FindIndex(it.Value());
            if (v <= 0)
                continue;
            onAnyEdge[v - 1] = 1;
            if (visible)
                onVisibleEdge[v - 1] = 1;
        }
    }
    std::vector<int>& vertexPosition = maps->vertexPosition;
    vertexPosition.assign(allVertices.Extent(), -1);
    for (int i = 1; i <= allVertices.Extent(); ++i) {
        if (!onVisibleEdge[i - 1] && onAnyEdge[i - 1])
            continue;
        vertexPosition[i - 1] = static_cast<int>(t->vertices.size());
        t->vertices.push_back(TopoDS::Vertex(allVertices(i)));
    }
    t->keepMaps(std::move(maps));
    addAdjacency(*t, *adjacency);
    t->kind = classify(shape, *t);
    return t;
}

std::shared_ptr<const Body::Topology> locatedTopology(std::shared_ptr<const Body::Topology> base,
                                                      const TopLoc_Location& location) {
    auto t = std::make_shared<Body::Topology>();
    t->shape = base->shape.Moved(location);
    t->kind = base->kind;
    t->outward = base->outward;
    // The sub-shapes of a body share a few locations: each product with the
    // placement is formed once (a product allocates), then only assigned. The
    // shapes are copied into their lists once and relocated there.
    std::vector<std::pair<TopLoc_Location, TopLoc_Location>> products;
    auto relocate = [&](TopoDS_Shape& shape) {
        const TopLoc_Location& own = shape.Location();
        if (own.IsIdentity()) {
            shape.Location(location, Standard_False);
            return;
        }
        for (const auto& [from, to] : products) {
            if (from == own) {
                shape.Location(to, Standard_False);
                return;
            }
        }
        const TopLoc_Location to = location * own;
        if (products.size() < 16)
            products.emplace_back(own, to);
        shape.Location(to, Standard_False);
    };
    auto placeAll = [&](auto& into, const auto& from) {
        into.reserve(from.size());
        for (const auto& shape : from) {
            into.push_back(shape);
            relocate(into.back());
        }
    };
    placeAll(t->faces, base->faces);
    placeAll(t->edges, base->edges);
    placeAll(t->vertices, base->vertices);
    t->adjacency = base->adjacency;
    t->listsHoldAll_ = base->listsHoldAll_;
    if (!t->listsHoldAll_) {
        t->location_ = location;
        t->base_ = std::move(base);
    }
    return t;
}

std::shared_ptr<const Body::Topology> oneEdgeWireTopology(const TopoDS_Edge& edge) {
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, edge);
    // The wire's one edge, listed as makeTopology lists a lone edge, without
    // looking for it in the wire first; the edge's listed ends tell whether it
    // starts and ends at one vertex.
    auto t = std::make_shared<Body::Topology>();
    listLoneEdge(edge, *t);
    t->listsHoldAll_ = true;
    const std::array<int, 2> ends = t->adjacency->edgeVertices.front();
    wire.Closed(ends[0] >= 0 && ends[0] == ends[1]);
    t->shape = wire;
    return t;
}

BodyPtr makeOneEdgeWireBody(const TopoDS_Edge& edge) {
    if (!edge.IsNull() && !BRep_Tool::Degenerated(edge))
        return std::make_shared<const Body>(Body::PendingEdge{edge});
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    if (!edge.IsNull()) {
        // Listed as any other shape (a degenerate edge is no edge to the program).
        builder.Add(wire, edge);
        TopoDS_Vertex first, last;
        TopExp::Vertices(edge, first, last);
        wire.Closed(!first.IsNull() && first.IsSame(last));
    }
    return makeBody(wire);
}

BodyPtr makeBody(const TopoDS_Shape& shape, std::vector<Id> faceIds, std::vector<Id> edgeIds, Id bodyId,
                 Attributes attributes) {
    return std::make_shared<const Body>(makeTopology(shape), std::move(faceIds), std::move(edgeIds), bodyId,
                                        std::move(attributes));
}

Body::Body(std::shared_ptr<const Topology> topology, std::vector<Id> faceIds, std::vector<Id> edgeIds,
           Id bodyId, Attributes attributes)
    : topology_(std::move(topology)), bodyId_(bodyId), attributes_(std::move(attributes)) {
    const size_t nf = topology_->faces.size();
    const size_t ne = topology_->edges.size();
    faceIds.resize(nf, kNoId);
    edgeIds.resize(ne, kNoId);
    faceIds_ = std::move(faceIds);
    edgeIds_ = std::move(edgeIds);
    if (!attributes_.faces.empty())
        attributes_.faces = fitted(std::move(attributes_.faces), nf);
    if (!attributes_.edges.empty())
        attributes_.edges = fitted(std::move(attributes_.edges), ne);
    // Only a body without faces and edges carries an id of its own.
    if (nf != 0 || ne != 0)
        bodyId_ = kNoId;
    ready_.store(topology_.get(), std::memory_order_release);
}

static_assert(sizeof(Body::PendingEdge) <= 3 * sizeof(void*) && alignof(Body::PendingEdge) <= alignof(void*),
              "a pending edge fits the room a body keeps for it");

Body::Body(const PendingEdge& edge) : hasPending_(true) {
    new (pendingRoom_) PendingEdge(edge);
}

Body::~Body() {
    if (hasPending_)
        std::launder(reinterpret_cast<PendingEdge*>(pendingRoom_))->~PendingEdge();
}

const Body::PendingEdge& Body::pendingEdge() const {
    return *std::launder(reinterpret_cast<const PendingEdge*>(pendingRoom_));
}

const std::vector<Id>& Body::loneEdgeIds() {
    static const std::vector<Id> ids(1, kNoId);
    return ids;
}

const Body::Topology& Body::makePendingTopology() const {
    std::call_once(pendingMade_, [this] {
        topology_ = oneEdgeWireTopology(pendingEdge().edge);
        ready_.store(topology_.get(), std::memory_order_release);
    });
    return *ready_.load(std::memory_order_acquire);
}

// A pending edge's body is a wire of that one edge: its kind and its face and
// edge counts need no topology.
BodyKind Body::kind() const {
    if (hasPending_)
        return BodyKind::wire;
    return topology_->kind;
}
int Body::faceCount() const {
    if (hasPending_)
        return 0;
    return static_cast<int>(topology_->faces.size());
}
int Body::edgeCount() const {
    if (hasPending_)
        return 1;
    return static_cast<int>(topology_->edges.size());
}
int Body::vertexCount() const {
    return static_cast<int>(topology().vertices.size());
}

Id Body::faceId(int face) const {
    return face >= 0 && face < faceCount() ? faceIds_[face] : kNoId;
}

Id Body::edgeId(int edge) const {
    return edge >= 0 && edge < edgeCount() ? edgeIds()[edge] : kNoId;
}

int Body::findFace(Id id, bool loose) const {
    if (id == kNoId)
        return -1;
    for (size_t i = 0; i < faceIds_.size(); ++i) {
        if (idsMatch(faceIds_[i], id, loose))
            return static_cast<int>(i);
    }
    return -1;
}

int Body::findEdge(Id id, bool loose) const {
    if (id == kNoId)
        return -1;
    const std::vector<Id>& ids = edgeIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (idsMatch(ids[i], id, loose))
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

std::vector<int> listOf(std::span<const int> list) {
    return {list.begin(), list.end()};
}

}  // namespace

std::vector<int> Body::edgeFaces(int edge) const {
    return edge >= 0 && edge < edgeCount() ? listOf(topology().adjacency->edgeFaces[edge])
                                           : std::vector<int>{};
}

std::vector<int> Body::faceEdges(int face) const {
    return face >= 0 && face < faceCount() ? listOf(topology().adjacency->faceEdges[face])
                                           : std::vector<int>{};
}

std::array<int, 2> Body::edgeVertices(int edge) const {
    return edge >= 0 && edge < edgeCount() ? topology().adjacency->edgeVertices[edge]
                                           : std::array<int, 2>{-1, -1};
}

std::vector<int> Body::vertexEdges(int vertex) const {
    return vertex >= 0 && vertex < vertexCount() ? listOf(topology().adjacency->vertexEdges[vertex])
                                                 : std::vector<int>{};
}

Point3 Body::vertexPoint(int vertex) const {
    if (vertex < 0 || vertex >= vertexCount())
        return {};
    return toPoint3(BRep_Tool::Pnt(topology().vertices[vertex]).XYZ());
}

BodyPtr Body::withIds(std::vector<Id> faceIds, std::vector<Id> edgeIds, Id bodyId) const {
    return std::make_shared<const Body>(sharedTopology(), std::move(faceIds), std::move(edgeIds), bodyId,
                                        attributes_);
}

BodyPtr Body::withAttributes(Attributes attributes) const {
    return std::make_shared<const Body>(sharedTopology(), faceIds_, edgeIds(), bodyId_,
                                        std::move(attributes));
}

}  // namespace tvk
