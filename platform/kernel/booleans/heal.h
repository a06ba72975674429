// Healing and cleaning bodies: faces sewn within a tolerance, the shape fixed and a closed
// shell made a solid; faces on one surface and edges on one curve merged.
//
// Bodies made from facets or read from other systems arrive as loose faces or as shells
// with small gaps. Healing gives them the topology of a closed solid when they enclose a
// volume; cleaning takes away the topology that carries no shape of its own, such as the
// diagonal between two coplanar triangles.
#pragma once

#include <span>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// Sews the body's faces along edges that lie within `tolerance` of each other, fixes the
// result and makes a closed shell a solid. Faces keep the side they face: a shell whose
// faces all face inwards makes a solid of negative volume. A solid that is closed already
// comes back as it is. *closed tells whether the result is a closed solid.
OpResult healBody(const BodyPtr& body, double tolerance, bool* closed);

// Sews the faces of all the bodies into one body along edges within `tolerance`; when
// the sewn faces close one shell, the shell is made a solid (facing as its faces do, so an
// inward shell gives a negative volume). Faces and edges keep their ids through the
// sewing; one closed solid comes back as it is. *closed tells whether the result is a
// closed solid.
OpResult sewBodies(std::span<const BodyPtr> bodies, double tolerance, bool* closed);

// The bodies grouped by the edges their faces share within `tolerance`: two
// bodies are in one group when sewing their faces joins a face of one to a face
// of the other, directly or through others. Each group lists body positions in
// ascending order; groups come in the order of their first body. A body whose
// faces share no edge with another's is a group of its own; one without faces
// too. `closed` (when given) tells for each group whether its sewn faces close.
std::vector<std::vector<size_t>> groupByEdges(std::span<const BodyPtr> bodies, double tolerance,
                                              std::vector<bool>* closed = nullptr);

// Fixes the body's small faults (edge tolerances, gaps within `tolerance`, wire order)
// without changing its faces: the result of a step that ran at a coarser resolution is
// made consistent again. A body that needs nothing comes back as it is.
OpResult makeTolerant(const BodyPtr& body, double tolerance);

// Merges neighbouring faces that lie on one surface and edges that lie on one curve.
// A body with nothing to merge comes back as it is.
OpResult cleanBody(const BodyPtr& body);

}  // namespace tvk
