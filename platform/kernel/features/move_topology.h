// Moving one edge or one vertex of a solid, the faces around it rebuilt.
//
// The edge (with its two vertices) or the vertex moves by a vector. Every straight edge
// that runs to a moved vertex becomes the straight edge to the vertex's new place; every
// face that meets a moved vertex is rebuilt from its new edges, on the plane through them
// or, for a four-sided face whose corners no longer lie in one plane, on the ruled surface
// between them. All other faces and edges are kept as they are, so a drag step costs the
// faces around the moved piece, not the whole body. Rebuilt faces and edges continue the
// ones they replace (their ids carry over).
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The edge at position `edge` moved by the vector. Fails (Code::failed, the culprit named)
// when a curved edge runs to one of its vertices, or when a face around it cannot be rebuilt.
OpResult moveEdge(const Body& body, int edge, const Point3& vector);

// The vertex at position `vertex` moved by the vector; fails as moveEdge does.
OpResult moveVertex(const Body& body, int vertex, const Point3& vector);

}  // namespace tvk
