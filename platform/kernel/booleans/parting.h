// Parting lines on solids: curves imprinted on a solid's faces, and the plane they lie in.
//
// A mould's parting line is a set of edges on the solid that separates the faces drafted
// one way from those drafted the other. It is made by imprinting: each face an edge lies
// on is split along it. The history's input 1 is the imprinted curves, so the new edges of
// the line are the result edges that continue an edge of input 1.
#pragma once

#include <span>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The body with the edges of the wires imprinted on the faces they lie on. Fails when the
// kernel cannot split the faces; edges off the body leave it as it was.
OpResult imprintEdges(const Body& body, std::span<const BodyPtr> wires);

// The same imprint for callers that only want the faces: a part of an edge that runs
// inside a solid is not kept as an internal edge of it, which spares the kernel the
// classification of the edges against the volume. The faces are those of imprintEdges.
OpResult splitFacesAlongEdges(const Body& body, std::span<const BodyPtr> wires);

// The body with the curves where the sheet meets it imprinted. Fails when they do not meet.
OpResult imprintSection(const Body& body, const Body& sheet);

// The result edges (positions) that continue an edge of input 1 in the history.
std::vector<int> imprintedEdges(const OpResult& imprint);

// The plane the edges lie in (within `tolerance`): a point on it and its unit normal.
// False when they do not lie in one plane (or are all on one line).
bool edgesPlane(const Body& body, const std::vector<int>& edges, Point3& point, Point3& normal,
                double tolerance = 1e-6);

}  // namespace tvk
