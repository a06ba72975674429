// Persistent ids applied to bodies.
//
// Bodies are immutable, so each function answers a new body that shares the shape
// and carries the new id table. The rules themselves are those of ids.h; this is
// the order in which they apply to a body's faces and edges, and the steps the
// program takes when a body is replaced or read back.
#pragma once

#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/ids.h"

namespace tvk {

// Faces first, then edges, in list order: entries without an id get new ones; with
// `renumber`, every face and edge gets a new one. A body with neither faces nor edges
// gets one id on the body itself, by the same rule.
BodyPtr assignIds(const Body& body, bool renumber, IdCounter& counter);

// Repeated ids made unique, edges and faces each on their own (see uniquifyIds).
BodyPtr uniquifyIds(const Body& body);

// Ids of `old` carried to `fresh`, edges first, then faces (see transferIds).
BodyPtr transferIds(const Body& old, const Body& fresh, TransferMode mode, IdCounter& counter);

// The ids a body gets when it replaces an entity's body: with an old body, its ids
// are carried over in filling mode; without one, the new body's faces and edges are
// numbered (`renumber` as for assignIds). Repeated ids are then made unique.
BodyPtr replaceIds(const Body* old, const Body& fresh, bool renumber, IdCounter& counter);

// The ids of a body read back from a file: repeated ids made unique, missing ids
// assigned, and the counter raised above every id of the body.
BodyPtr adoptReadIds(const Body& body, IdCounter& counter);

// Raises the counter above every edge and face id of the body.
void syncIdCounter(const Body& body, IdCounter& counter);

// The body with no ids at all.
BodyPtr clearIds(const Body& body);

// The ids of the body's faces (kind face) or edges (kind edge), in list order,
// without the entries that have none.
std::vector<Id> subEntityIds(const Body& body, TopoKind kind);

// The face (edge) at position i takes values[i], for every position both have.
BodyPtr applyIdsByPosition(const Body& body, TopoKind kind, const std::vector<Id>& values);

// The ids (other than none) of all edges at every vertex lying within `tolerance` of
// `point` in each coordinate. Vertices are in the body's own coordinates.
std::vector<Id> edgeIdsAtPoint(const Body& body, const Point3& point, double tolerance = 1e-6);

// The ids an edge record of a solid or surface keeps: the edge's own and those of its
// first and second face (0 where the edge has fewer faces).
struct EdgeRecordIds {
    Id edge = kNoId;
    Id face1 = 0;
    Id face2 = 0;
    bool operator==(const EdgeRecordIds&) const = default;
};
std::vector<EdgeRecordIds> edgeRecordIds(const Body& body);

}  // namespace tvk
