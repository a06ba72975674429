// Bodies: indexing a shape into the lists the program sees, and the body's accessors.
#include "platform/kernel/body.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <utility>

#include "platform/kernel/body_occt.h"
#include "platform/kernel/ids.h"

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
    // Solid when every face belongs to a solid of the shape.
    TopTools_IndexedMapOfShape solidFaces;
    bool anySolid = false;
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
        anySolid = true;
        TopExp::MapShapes(ex.Current(), TopAbs_FACE, solidFaces);
    }
    if (anySolid && solidFaces.Extent() == t.allFaces.Extent())
        return BodyKind::solid;
    return BodyKind::sheet;
}

template <class T>
std::vector<T> fitted(std::vector<T> v, size_t n) {
    v.resize(n);
    return v;
}

// True for an edge the program does not see: degenerate, or a seam of every face it bounds.
bool isHiddenEdge(const TopoDS_Edge& edge, const std::vector<TopoDS_Face>& adjacentFaces) {
    if (BRep_Tool::Degenerated(edge))
        return true;
    if (adjacentFaces.empty())
        return false;
    for (const TopoDS_Face& f : adjacentFaces) {
        if (!BRep_Tool::IsClosed(edge, f))
            return false;
    }
    return true;
}

}  // namespace

int Body::Topology::facePositionOf(const TopoDS_Shape& face) const {
    return allFaces.FindIndex(face) - 1;
}

int Body::Topology::edgePositionOf(const TopoDS_Shape& edge) const {
    const int i = allEdges.FindIndex(edge);
    return i > 0 ? edgePosition[i - 1] : -1;
}

int Body::Topology::vertexPositionOf(const TopoDS_Shape& vertex) const {
    const int i = allVertices.FindIndex(vertex);
    return i > 0 ? vertexPosition[i - 1] : -1;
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

std::shared_ptr<const Body::Topology> makeTopology(const TopoDS_Shape& shape) {
    auto t = std::make_shared<Body::Topology>();
    t->shape = shape;
    if (!shape.IsNull()) {
        TopExp::MapShapes(shape, TopAbs_FACE, t->allFaces);
        TopExp::MapShapes(shape, TopAbs_EDGE, t->allEdges);
        TopExp::MapShapes(shape, TopAbs_VERTEX, t->allVertices);
    }
    for (int i = 1; i <= t->allFaces.Extent(); ++i)
        t->faces.push_back(TopoDS::Face(t->allFaces(i)));

    // Faces around each edge, by face position.
    std::vector<std::vector<int>> facesOfEdge(t->allEdges.Extent());
    for (size_t f = 0; f < t->faces.size(); ++f) {
        for (TopExp_Explorer ex(t->faces[f], TopAbs_EDGE); ex.More(); ex.Next()) {
            const int e = t->allEdges.FindIndex(ex.Current());
            if (e > 0)
                facesOfEdge[e - 1].push_back(static_cast<int>(f));
        }
    }
    t->edgePosition.assign(t->allEdges.Extent(), -1);
    for (int i = 1; i <= t->allEdges.Extent(); ++i) {
        std::vector<int>& around = facesOfEdge[i - 1];
        sortUnique(around);
        std::vector<TopoDS_Face> adjacent;
        for (int f : around)
            adjacent.push_back(t->faces[f]);
        const TopoDS_Edge& edge = TopoDS::Edge(t->allEdges(i));
        if (isHiddenEdge(edge, adjacent))
            continue;
        t->edgePosition[i - 1] = static_cast<int>(t->edges.size());
        t->edges.push_back(edge);
        t->edgeFaces.push_back(around);
    }

    // Vertices: those of visible edges, and free vertices (on no edge at all).
    std::vector<char> onVisibleEdge(t->allVertices.Extent(), 0);
    std::vector<char> onAnyEdge(t->allVertices.Extent(), 0);
    for (int i = 1; i <= t->allEdges.Extent(); ++i) {
        const bool visible = t->edgePosition[i - 1] >= 0;
        for (TopExp_Explorer ex(t->allEdges(i), TopAbs_VERTEX); ex.More(); ex.Next()) {
            const int v = t->allVertices.FindIndex(ex.Current());
            if (v <= 0)
                continue;
            onAnyEdge[v - 1] = 1;
            if (visible)
                onVisibleEdge[v - 1] = 1;
        }
    }
    t->vertexPosition.assign(t->allVertices.Extent(), -1);
    for (int i = 1; i <= t->allVertices.Extent(); ++i) {
        if (!onVisibleEdge[i - 1] && onAnyEdge[i - 1])
            continue;
        t->vertexPosition[i - 1] = static_cast<int>(t->vertices.size());
        t->vertices.push_back(TopoDS::Vertex(t->allVertices(i)));
    }

    // Remaining adjacency by position.
    t->faceEdges.resize(t->faces.size());
    t->vertexEdges.resize(t->vertices.size());
    for (size_t e = 0; e < t->edges.size(); ++e) {
        for (int f : t->edgeFaces[e])
            t->faceEdges[f].push_back(static_cast<int>(e));
        TopoDS_Vertex first, last;
        TopExp::Vertices(t->edges[e], first, last, /*CumOri=*/true);
        std::array<int, 2> ends{first.IsNull() ? -1 : t->vertexPositionOf(first),
                                last.IsNull() ? -1 : t->vertexPositionOf(last)};
        t->edgeVertices.push_back(ends);
        for (int v : ends) {
            if (v >= 0)
                t->vertexEdges[v].push_back(static_cast<int>(e));
        }
    }
    for (auto& list : t->faceEdges)
        sortUnique(list);
    for (auto& list : t->vertexEdges)
        sortUnique(list);

    t->kind = classify(shape, *t);
    return t;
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
}

BodyKind Body::kind() const {
    return topology_->kind;
}
int Body::faceCount() const {
    return static_cast<int>(topology_->faces.size());
}
int Body::edgeCount() const {
    return static_cast<int>(topology_->edges.size());
}
int Body::vertexCount() const {
    return static_cast<int>(topology_->vertices.size());
}

Id Body::faceId(int face) const {
    return face >= 0 && face < faceCount() ? faceIds_[face] : kNoId;
}

Id Body::edgeId(int edge) const {
    return edge >= 0 && edge < edgeCount() ? edgeIds_[edge] : kNoId;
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
    for (size_t i = 0; i < edgeIds_.size(); ++i) {
        if (idsMatch(edgeIds_[i], id, loose))
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> Body::edgeFaces(int edge) const {
    return edge >= 0 && edge < edgeCount() ? topology_->edgeFaces[edge] : std::vector<int>{};
}

std::vector<int> Body::faceEdges(int face) const {
    return face >= 0 && face < faceCount() ? topology_->faceEdges[face] : std::vector<int>{};
}

std::array<int, 2> Body::edgeVertices(int edge) const {
    return edge >= 0 && edge < edgeCount() ? topology_->edgeVertices[edge] : std::array<int, 2>{-1, -1};
}

std::vector<int> Body::vertexEdges(int vertex) const {
    return vertex >= 0 && vertex < vertexCount() ? topology_->vertexEdges[vertex] : std::vector<int>{};
}

Point3 Body::vertexPoint(int vertex) const {
    if (vertex < 0 || vertex >= vertexCount())
        return {};
    return toPoint3(BRep_Tool::Pnt(topology_->vertices[vertex]).XYZ());
}

BodyPtr Body::withIds(std::vector<Id> faceIds, std::vector<Id> edgeIds, Id bodyId) const {
    return std::make_shared<const Body>(topology_, std::move(faceIds), std::move(edgeIds), bodyId,
                                        attributes_);
}

BodyPtr Body::withAttributes(Attributes attributes) const {
    return std::make_shared<const Body>(topology_, faceIds_, edgeIds_, bodyId_, std::move(attributes));
}

}  // namespace tvk
