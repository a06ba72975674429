// The OpenCASCADE side of a body, for the kernel's own sources only.
//
// Modules outside platform/kernel never include this header: it exposes the
// TopoDS shape behind a `Body` and the indexed lists of its faces, edges and
// vertices, in the order the program sees them.
#pragma once

#include <Bnd_Box.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>
#include <gp_XYZ.hxx>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"

namespace tvk {

struct Body::Topology {
    TopoDS_Shape shape;
    BodyKind kind = BodyKind::empty;
    // Set by the operation that made the shape when every solid of it is known to face
    // outward (a prism or revolution of a face is made so): the orientation test then
    // answers without classifying.
    bool outward = false;
    // The bytes of OpenCASCADE's binary form that the shape was read from, when it
    // was read from a kernel block (empty for a shape an operation made): the block
    // writer writes them back as they are (see io.h).
    std::vector<uint8_t> readForm;

    // The lists the program sees.
    std::vector<TopoDS_Face> faces;
    std::vector<TopoDS_Edge> edges;
    std::vector<TopoDS_Vertex> vertices;

    // Adjacency by position, every list in ascending order; a located copy shares
    // its base's, and bodies of one open or closed edge share one of each.
    struct Adjacency {
        // Lists of positions kept in one array: list i is items[start[i], start[i + 1]),
        // so that a body's adjacency costs a few allocations, not one per list.
        // No list at all keeps both arrays empty.
        struct Lists {
            std::vector<int> start;
            std::vector<int> items;
            std::span<const int> operator[](size_t i) const {
                return {items.data() + start[i], items.data() + start[i + 1]};
            }
            size_t size() const { return start.empty() ? 0 : start.size() - 1; }
            void add(std::span<const int> list) {
                if (start.empty())
                    start.push_back(0);
                items.insert(items.end(), list.begin(), list.end());
                start.push_back(static_cast<int>(items.size()));
            }
        };
        Lists edgeFaces;
        Lists faceEdges;
        std::vector<std::array<int, 2>> edgeVertices;
        Lists vertexEdges;
    };
    std::shared_ptr<const Adjacency> adjacency;

    // Every face, edge and vertex of the shape in exploration order (seam and degenerate
    // edges included), as OpenCASCADE indexes them (1-based), and for every edge and
    // vertex of those maps its position in the lists above (-1 for a hidden one),
    // indexed by map index - 1. A body of few edges (a curve, a primitive solid) is
    // listed without them (a body rebuilt on every edit would otherwise pay for three
    // hash maps it rarely asks); they are then made on first use.
    const TopTools_IndexedMapOfShape& allFaces() const { return maps().faces; }
    const TopTools_IndexedMapOfShape& allEdges() const { return maps().edges; }
    const TopTools_IndexedMapOfShape& allVertices() const { return maps().vertices; }
    const std::vector<int>& edgePosition() const { return maps().edgePosition; }
    const std::vector<int>& vertexPosition() const { return maps().vertexPosition; }

    // The box of every face (by position), made on first use: the nearest-point
    // search passes over faces whose box lies farther than the best answer so far.
    const std::vector<Bnd_Box>& faceBoxes() const;

    // A grid of points over the parameter box of a curved face (not a plane, cylinder,
    // cone, sphere or torus), made on first use and kept with the topology: the
    // nearest-point search starts its local refinement from the grid's nearest
    // samples, where a general distance query samples the surface anew on every call
    // (at a density that follows the knots, slow on a dense B-spline). A face of
    // another surface, or one whose parameter box is unbounded, has an unusable grid.
    struct FaceGrid {
        bool usable = false;
        int nu = 0, nv = 0;
        double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
        std::vector<gp_Pnt> points;  // nu rows of nv points, u the row
        double u(int i) const { return u0 + (u1 - u0) * i / (nu - 1); }
        double v(int j) const { return v0 + (v1 - v0) * j / (nv - 1); }
    };
    const FaceGrid& faceGrid(int face) const;

    // The points of a curved face as the last faceting of the shape made them, each
    // with its surface parameters: the curvature plot reads a facet point's
    // parameters here instead of projecting the point back onto its face. Only the
    // general mesher's faces (not planes or cylinders, whose projection is cheap)
    // are kept; a later faceting of the face replaces them. Null when none is kept.
    struct FaceNodes {
        std::vector<Point3> points;
        std::vector<gp_Pnt2d> params;
    };
    void keepFaceNodes(int face, std::shared_ptr<const FaceNodes> nodes) const;
    std::shared_ptr<const FaceNodes> faceNodes(int face) const;

    // The position of a face, edge or vertex (orientation ignored), or -1.
    int facePositionOf(const TopoDS_Shape& face) const;
    int edgePositionOf(const TopoDS_Shape& edge) const;
    int vertexPositionOf(const TopoDS_Shape& vertex) const;

  private:
    friend std::shared_ptr<const Topology> makeTopology(const TopoDS_Shape& shape);
    friend std::shared_ptr<const Topology> oneEdgeWireTopology(const TopoDS_Edge& edge);
    friend std::shared_ptr<const Topology> locatedTopology(std::shared_ptr<const Topology> base,
                                                           const TopLoc_Location& location);

    struct Maps {
        TopTools_IndexedMapOfShape faces;
        TopTools_IndexedMapOfShape edges;
        TopTools_IndexedMapOfShape vertices;
        std::vector<int> edgePosition;
        std::vector<int> vertexPosition;
    };
    // Hands over maps made while listing the shape.
    void keepMaps(std::unique_ptr<Maps> maps);
    const Maps& maps() const;

    // Set for a shape of few edges (no shape, one visible edge and its vertices, a
    // primitive solid): positions are then found by comparison with the lists (a
    // hidden edge or vertex is in none of them), and the maps are made only when
    // asked for.
    bool listsHoldAll_ = false;
    // A topology placed elsewhere by a location (locatedTopology): its maps are
    // those of the base, each shape moved, made when first asked.
    std::shared_ptr<const Topology> base_;
    TopLoc_Location location_;
    mutable std::once_flag mapsMade_;
    mutable std::unique_ptr<Maps> maps_;
    mutable std::once_flag boxesMade_;
    mutable std::vector<Bnd_Box> faceBoxes_;
    mutable std::mutex gridsLock_;
    mutable std::vector<std::unique_ptr<FaceGrid>> faceGrids_;
    mutable std::mutex nodesLock_;
    mutable std::vector<std::shared_ptr<const FaceNodes>> faceNodes_;
};

// Indexes a shape. The shape is kept as given (the caller hands over a result nobody
// else changes).
std::shared_ptr<const Body::Topology> makeTopology(const TopoDS_Shape& shape);

// The same topology placed by a location: every listed face, edge and vertex is
// the base's own shape moved (sharing its geometry and any triangulation), the
// adjacency is the base's, and the maps are made from the base's when first asked.
std::shared_ptr<const Body::Topology> locatedTopology(std::shared_ptr<const Body::Topology> base,
                                                      const TopLoc_Location& location);

struct Body::PendingEdge {
    TopoDS_Edge edge;
};

// The topology of a wire of the one edge (not a degenerate one), closed when the
// edge starts and ends at one vertex: what makeTopology makes of that wire,
// listed straight from the edge.
std::shared_ptr<const Body::Topology> oneEdgeWireTopology(const TopoDS_Edge& edge);

// The body of a wire of the one edge, closed when the edge starts and ends at one
// vertex, without ids: the body makeBody makes of that wire (an empty wire for a
// null edge). The wire and its lists are made when first asked (a degenerate
// edge's at once, by the general listing).
BodyPtr makeOneEdgeWireBody(const TopoDS_Edge& edge);

// A new body on a shape, with ids and attributes (empty ones: none set).
BodyPtr makeBody(const TopoDS_Shape& shape, std::vector<Id> faceIds = {}, std::vector<Id> edgeIds = {},
                 Id bodyId = kNoId, Attributes attributes = {});

inline const TopoDS_Shape& shapeOf(const Body& body) {
    return body.topology().shape;
}
inline const TopoDS_Face& faceAt(const Body& body, int face) {
    return body.topology().faces.at(face);
}
inline const TopoDS_Edge& edgeAt(const Body& body, int edge) {
    return body.topology().edges.at(edge);
}
inline const TopoDS_Vertex& vertexAt(const Body& body, int vertex) {
    return body.topology().vertices.at(vertex);
}

// Conversions between our plain points and OpenCASCADE's.
inline gp_Pnt toPnt(const Point3& p) {
    return gp_Pnt(p.x, p.y, p.z);
}
inline gp_Vec toVec(const Point3& p) {
    return gp_Vec(p.x, p.y, p.z);
}
inline Point3 toPoint3(const gp_XYZ& p) {
    return {p.X(), p.Y(), p.Z()};
}

}  // namespace tvk
