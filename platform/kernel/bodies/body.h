// The immutable kernel body.
//
// A `Body` is one OpenCASCADE shape together with everything the program keeps on
// it: its kind, the persistent ids of its faces and edges, and its attributes.
// Bodies never change once made; an operation makes a new body, and bodies are
// shared as `std::shared_ptr<const Body>`. A body with other ids or attributes
// shares the shape and topology of the one it came from.
//
// Faces, edges and vertices are listed in one deterministic order (the order in
// which the shape's structure is explored), the same for the same input. A position
// is an index in that order. Seam edges (the edge along which a closed periodic face
// meets itself, as on a cylinder) and degenerate edges (a sphere's poles, a cone's
// apex) are not listed: they are no edges to the program. Vertices are those of the
// listed edges, plus the free vertices of a point body.
//
// This header carries no OpenCASCADE types; the kernel's own sources reach the
// shape through "platform/kernel/bodies/body_occt.h".
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/bodies/attr.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

// What a body is made of.
enum class BodyKind : int {
    empty = 0,  // nothing at all
    point,      // vertices only
    wire,       // edges, no faces
    sheet,      // faces, not all of them bounding a closed volume
    solid,      // one or more closed solids
};

class Body : public std::enable_shared_from_this<Body> {
  public:
    // The shape and its indexed topology; defined in body_occt.h.
    struct Topology;
    // The one edge of a wire body whose wire and lists are made when first asked;
    // defined in body_occt.h.
    struct PendingEdge;

    // Kernel code makes bodies (see body_occt.h). Ids and attributes shorter than the
    // lists are padded with "none"; longer ones are cut.
    Body(std::shared_ptr<const Topology> topology, std::vector<Id> faceIds, std::vector<Id> edgeIds,
         Id bodyId, Attributes attributes);
    // A wire body of one edge that is no degenerate one, without ids or attributes:
    // the wire and its topology are made when something first asks for them (a new
    // curve's edge is often made and let go unasked). Its kind and counts are known
    // without them. The edge is kept inside the body, and its one "no id" needs no
    // list of its own: such a body costs one allocation.
    explicit Body(const PendingEdge& edge);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyKind kind() const;
    int faceCount() const;
    int edgeCount() const;
    int vertexCount() const;

    // The persistent id at a position; kNoId for a position out of range.
    Id faceId(int face) const;
    Id edgeId(int edge) const;
    // The id of the body itself; only a body with neither faces nor edges has one.
    Id bodyId() const { return bodyId_; }
    const std::vector<Id>& faceIds() const { return faceIds_; }
    const std::vector<Id>& edgeIds() const { return hasPending_ ? loneEdgeIds() : edgeIds_; }

    const Attributes& attributes() const { return attributes_; }

    // The first face (edge) in list order whose id matches `id` (see idsMatch in ids.h),
    // or -1. "No id" finds nothing, even on a body whose faces carry no ids.
    int findFace(Id id, bool loose = false) const;
    int findEdge(Id id, bool loose = false) const;

    // Adjacency, by position. An edge's faces in list order (a face counts once even
    // when it meets the edge twice); a face's edges in list order; an edge's start and
    // end vertex (the same for a closed edge).
    std::vector<int> edgeFaces(int edge) const;
    std::vector<int> faceEdges(int face) const;
    std::array<int, 2> edgeVertices(int edge) const;
    std::vector<int> vertexEdges(int vertex) const;
    Point3 vertexPoint(int vertex) const;

    // A body with the same shape and another id table or other attributes.
    std::shared_ptr<const Body> withIds(std::vector<Id> faceIds, std::vector<Id> edgeIds,
                                        Id bodyId = kNoId) const;
    std::shared_ptr<const Body> withAttributes(Attributes attributes) const;

    const Topology& topology() const {
        if (const Topology* made = ready_.load(std::memory_order_acquire))
            return *made;
        return makePendingTopology();
    }
    // A weak reference to the shape and its topology, which the bodies made from this one
    // with other ids or attributes share: caches of data derived from the shape key on it
    // and see when the shape is gone.
    std::weak_ptr<const Topology> topologyRef() const {
        (void)topology();
        return topology_;
    }

  private:
    // Makes the topology of a body of a pending edge, once, whichever thread asks first.
    const Topology& makePendingTopology() const;
    // The id list of a body of one pending edge: one "no id".
    static const std::vector<Id>& loneEdgeIds();
    const PendingEdge& pendingEdge() const;
    const std::shared_ptr<const Topology>& sharedTopology() const {
        (void)topology();
        return topology_;
    }

    mutable std::shared_ptr<const Topology> topology_;
    // The topology once made (at once, or when first asked for a pending edge).
    mutable std::atomic<const Topology*> ready_{nullptr};
    // The edge of a body whose topology is made when first asked (when hasPending_);
    // kept, unchanged, for the body's life. The room fits OpenCASCADE's edge handle
    // (two handles and an orientation), checked where the edge is defined.
    alignas(void*) unsigned char pendingRoom_[3 * sizeof(void*)];
    bool hasPending_ = false;
    mutable std::once_flag pendingMade_;
    std::vector<Id> faceIds_;
    std::vector<Id> edgeIds_;
    Id bodyId_ = kNoId;
    Attributes attributes_;
};

using BodyPtr = std::shared_ptr<const Body>;

}  // namespace tvk
