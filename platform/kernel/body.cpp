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
#include <TopoDS_Iterator.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <utility>

#include "platform/kernel/body_occt.h"
#include "platform/kernel/ids.h"

namespace tvk {
namespace {

// Turns a shape into position lists of the faces, edges and vertices the program sees, and serves
// a body's ids, adjacency and points by those positions. makeTopology indexes the shape once: a
// lone edge is listed directly, any other shape goes through shape maps that hide seams and
// degenerate edges. locatedTopology derives a moved copy from such a listing without indexing
// again. Body pairs a shared Topology with ids and attributes, so withIds and withAttributes make
// new bodies over the same lists. The maps and face boxes are made on first demand under
// call_once, which lets several threads read one body.
void sortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Reads the finished lists, so makeTopology calls it last. A shape with no visible edge but a free
// vertex is a point.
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
    // Both maps count distinct faces, so a face shared by two solids counts once. A compound of a
    // six-faced solid and one loose face gives 6 against 7 and is a sheet.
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

// Cuts or pads a list to n entries; the added ones are default-constructed, so a list of 2 fitted
// to 5 gains three blank entries.
template <class T>
std::vector<T> fitted(std::vector<T> v, size_t n) {
    v.resize(n);
    return v;
}

// True for an edge the program does not see: degenerate, or a seam of every face it
// bounds (the faces by position in `faces`).
bool isHiddenEdge(const TopoDS_Edge& edge, const std::vector<int>& adjacent,
                  const std::vector<TopoDS_Face>& faces) {
    if (BRep_Tool::Degenerated(edge))
        return true;
    // An edge on no face at all is a wire edge and stays visible; without this test the loop below
    // would pass over nothing and hide it.
    if (adjacent.empty())
        return false;
    // One face on which the edge is no seam is enough to show it. The seam of a cylinder's side
    // bounds that side alone and is hidden; an edge that also borders another, ordinary face is
    // kept.
    for (int f : adjacent) {
        if (!BRep_Tool::IsClosed(edge, faces[f]))
            return false;
    }
    return true;
}

// The edge of a shape that is one edge, or a wire of one edge, when that edge is one
// the program sees; a null edge for any other shape.
TopoDS_Edge loneEdge(const TopoDS_Shape& shape) {
    // The shape must not be null, since its type is read at once; makeTopology deals with null
    // first.
    TopoDS_Edge edge;
    if (shape.ShapeType() == TopAbs_EDGE) {
        edge = TopoDS::Edge(shape);
    } else if (shape.ShapeType() == TopAbs_WIRE) {
        // The iterator applies the wire's own location and orientation to the edge, so the edge
        // comes out as it lies in the wire. A second child of any type sends the shape to the
        // general indexing.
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
    // A degenerate edge is refused here, so that it goes through the general indexing and is
    // hidden there.
    return BRep_Tool::Degenerated(edge) ? TopoDS_Edge() : edge;
}

// Linear search by IsSame, which compares the underlying shape and its location but not the
// orientation: a reversed face is still found. Gives -1 when absent.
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
    // One empty entry, because the edge bounds no face; edgeFaces must stay as long as the edge
    // list.
    t.adjacency->edgeFaces.resize(1);
    t.vertices.reserve(2);
    std::array<int, 2> ends{-1, -1};
    for (TopoDS_Iterator it(edge); it.More(); it.Next()) {
        const TopoDS_Shape& vertex = it.Value();
        // A closed edge meets the same vertex twice, forward and reversed. It is listed once,
        // giving ends {0, 0}; an edge without an end there keeps -1.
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
    t.adjacency->edgeVertices.push_back(ends);
    t.adjacency->vertexEdges.resize(t.vertices.size());
    for (int v : ends) {
        // The empty test stops a closed edge from being entered twice at its one vertex.
        if (v >= 0 && t.adjacency->vertexEdges[v].empty())
            t.adjacency->vertexEdges[v].push_back(0);
    }
    t.kind = BodyKind::wire;
}

}  // namespace

// Every face is listed, in map order, so the map's index less one is the position. FindIndex
// counts from 1 and gives 0 for an unknown face, which becomes -1.
int Body::Topology::facePositionOf(const TopoDS_Shape& face) const {
    if (listsHoldAll_)
        return positionIn(faces, face);
    return maps().faces.FindIndex(face) - 1;
}

// Hidden edges leave gaps between map index and list position, so edgePosition translates. With a
// circle, a seam and a circle in the map it holds {0, -1, 1}: index 3 gives position 1, and the
// seam gives -1 like an unknown edge.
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

// Shares its once-flag with maps(), so whichever runs first decides the maps and a later call here
// changes nothing.
void Body::Topology::keepMaps(std::unique_ptr<Maps> maps) {
    std::call_once(mapsMade_, [&] { maps_ = std::move(maps); });
}

// Made on first use for bodies that were listed without maps or placed from another; makeTopology
// hands over its own maps through keepMaps.
const Body::Topology::Maps& Body::Topology::maps() const {
    std::call_once(mapsMade_, [this] {
        if (base_) {
            // A located copy: the base's maps in the same order, each shape moved.
            const Maps& from = base_->maps();
            // Moving every shape by one location keeps distinct shapes distinct, so each gets the
            // index it has in the base. That is why the base's position tables can be copied
            // unchanged.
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

// Computed once from the geometry and not from any mesh, so a later meshing does not alter the
// boxes. Entry f belongs to face f.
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

// The steps depend on each other: faces first, then edges, whose visibility needs their faces,
// then vertices, whose visibility needs the edges, then adjacency and kind. A full sphere with one
// seam and two degenerate edges ends up with one face, no edges and no vertices.
std::shared_ptr<const Body::Topology> makeTopology(const TopoDS_Shape& shape) {
    auto t = std::make_shared<Body::Topology>();
    t->shape = shape;
    if (shape.IsNull()) {
        t->listsHoldAll_ = true;
        return t;
    }
    if (const TopoDS_Edge edge = loneEdge(shape); !edge.IsNull()) {
        listLoneEdge(edge, *t);
        t->listsHoldAll_ = true;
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
    // The explorer meets a seam twice in its face, which leaves {0, 0} for face 0 until sortUnique
    // reduces it to {0}.
    for (size_t f = 0; f < t->faces.size(); ++f) {
        for (TopExp_Explorer ex(t->faces[f], TopAbs_EDGE); ex.More(); ex.Next()) {
            const int e = allEdges.FindIndex(ex.Current());
            if (e > 0)
                facesOfEdge[e - 1].push_back(static_cast<int>(f));
        }
    }
    std::vector<int>& edgePosition = maps->edgePosition;
    // -1 marks a hidden edge; visible ones are overwritten below with their place in the list.
    edgePosition.assign(allEdges.Extent(), -1);
    for (int i = 1; i <= allEdges.Extent(); ++i) {
        std::vector<int>& around = facesOfEdge[i - 1];
        sortUnique(around);
        const TopoDS_Edge& edge = TopoDS::Edge(allEdges(i));
        if (isHiddenEdge(edge, around, t->faces))
            continue;
        edgePosition[i - 1] = static_cast<int>(t->edges.size());
        t->edges.push_back(edge);
        t->adjacency->edgeFaces.push_back(around);
    }

    // Vertices: those of visible edges, and free vertices (on no edge at all).
    std::vector<char> onVisibleEdge(allVertices.Extent(), 0);
    // Two marks are needed to tell a free vertex, which is kept, from one that lies on hidden
    // edges alone, such as the pole of a sphere, which is dropped.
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
    // Must come before the first vertexPositionOf below: that calls maps(), which would otherwise
    // build a second set by linear search and leave this one unused.
    t->keepMaps(std::move(maps));

    // Remaining adjacency by position.
    t->adjacency->faceEdges.resize(t->faces.size());
    t->adjacency->vertexEdges.resize(t->vertices.size());
    for (size_t e = 0; e < t->edges.size(); ++e) {
        for (int f : t->adjacency->edgeFaces[e])
            t->adjacency->faceEdges[f].push_back(static_cast<int>(e));
        TopoDS_Vertex first, last;
        // With CumOri the ends follow the edge's orientation, so a reversed edge starts at its
        // geometric end. listLoneEdge orders its ends the same way.
        TopExp::Vertices(t->edges[e], first, last, /*CumOri=*/true);
        std::array<int, 2> ends{first.IsNull() ? -1 : t->vertexPositionOf(first),
                                last.IsNull() ? -1 : t->vertexPositionOf(last)};
        t->adjacency->edgeVertices.push_back(ends);
        for (int v : ends) {
            if (v >= 0)
                t->adjacency->vertexEdges[v].push_back(static_cast<int>(e));
        }
    }
    for (auto& list : t->adjacency->faceEdges)
        sortUnique(list);
    // A closed edge has entered itself twice at its vertex, once for each end; this leaves one
    // entry.
    for (auto& list : t->adjacency->vertexEdges)
        sortUnique(list);

    t->kind = classify(shape, *t);
    return t;
}

// Keeps the order of all lists, so a position means the same face, edge or vertex in the base and
// in the copy, and the ids of one fit the other. The location should be a rigid placement, as the
// check for scaling and mirroring is switched off in the Location calls.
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
        // The placement goes on the left so that it acts after the shape's own location. If own
        // shifts by 5 along x and location turns 90 degrees about z, the origin goes to (5, 0, 0)
        // and then to (0, 5, 0); the other order would leave it at (5, 0, 0).
        const TopLoc_Location to = location * own;
        // Keeps the linear search short; a seventeenth location is simply multiplied each time.
        // The pair is stored before the shape is relocated, because own refers to the location
        // inside the shape.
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
    // Adjacency holds positions and no geometry, so base and copy share one object; changing it
    // through one would change both.
    t->adjacency = base->adjacency;
    t->listsHoldAll_ = base->listsHoldAll_;
    // The base is kept alive just where maps() may later need its maps; a body whose lists hold
    // everything searches those instead.
    if (!t->listsHoldAll_) {
        t->location_ = location;
        t->base_ = std::move(base);
    }
    return t;
}

// The ids are matched to faces and edges by position in the new lists, and the Body constructor
// fits their number.
BodyPtr makeBody(const TopoDS_Shape& shape, std::vector<Id> faceIds, std::vector<Id> edgeIds, Id bodyId,
                 Attributes attributes) {
    return std::make_shared<const Body>(makeTopology(shape), std::move(faceIds), std::move(edgeIds), bodyId,
                                        std::move(attributes));
}

Body::Body(std::shared_ptr<const Topology> topology, std::vector<Id> faceIds, std::vector<Id> edgeIds,
           Id bodyId, Attributes attributes)
    : topology_(std::move(topology)), bodyId_(bodyId), attributes_(std::move(attributes)) {
    // Counted through the member, because the parameter has already been moved from.
    const size_t nf = topology_->faces.size();
    const size_t ne = topology_->edges.size();
    // Too few ids are filled up with kNoId and surplus ones are cut: 4 ids for 6 faces leave faces
    // 4 and 5 without one. The accessors rely on these equal lengths.
    faceIds.resize(nf, kNoId);
    edgeIds.resize(ne, kNoId);
    faceIds_ = std::move(faceIds);
    edgeIds_ = std::move(edgeIds);
    // An empty list is left empty and stands for no attributes on any face, which saves an entry
    // per face.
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

// Returns the lowest position that matches when several faces do. kNoId is refused first, or it
// could find a face that has no id.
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

// An empty list means either a position out of range or an edge that bounds no face.
std::vector<int> Body::edgeFaces(int edge) const {
    return edge >= 0 && edge < edgeCount() ? topology_->adjacency->edgeFaces[edge] : std::vector<int>{};
}

std::vector<int> Body::faceEdges(int face) const {
    return face >= 0 && face < faceCount() ? topology_->adjacency->faceEdges[face] : std::vector<int>{};
}

// Start and end along the edge's orientation; both are the same vertex for a closed edge, and -1
// stands for a missing end.
std::array<int, 2> Body::edgeVertices(int edge) const {
    return edge >= 0 && edge < edgeCount() ? topology_->adjacency->edgeVertices[edge]
                                           : std::array<int, 2>{-1, -1};
}

std::vector<int> Body::vertexEdges(int vertex) const {
    return vertex >= 0 && vertex < vertexCount() ? topology_->adjacency->vertexEdges[vertex]
                                                 : std::vector<int>{};
}

// The point includes the vertex's location, so a placed copy answers with its moved position. An
// unknown vertex gives a default Point3.
Point3 Body::vertexPoint(int vertex) const {
    if (vertex < 0 || vertex >= vertexCount())
        return {};
    return toPoint3(BRep_Tool::Pnt(topology_->vertices[vertex]).XYZ());
}

// Shares the topology, so nothing is indexed again and positions stay valid; the attributes are
// carried along.
BodyPtr Body::withIds(std::vector<Id> faceIds, std::vector<Id> edgeIds, Id bodyId) const {
    return std::make_shared<const Body>(topology_, std::move(faceIds), std::move(edgeIds), bodyId,
                                        attributes_);
}

BodyPtr Body::withAttributes(Attributes attributes) const {
    return std::make_shared<const Body>(topology_, faceIds_, edgeIds_, bodyId_, std::move(attributes));
}

}  // namespace tvk
