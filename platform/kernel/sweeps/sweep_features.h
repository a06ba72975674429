// Solid features made from sweeps: an extrusion that runs up to a body, the sheets of a
// rib and the pieces of a cut rib that hold its profile, the path of a lip along a
// solid's edges, and the relation of an edge to a face or a body.
//
// Every operation answers a new body (or a plain query result) and leaves its inputs
// as they are; nothing it makes on the way outlives the call.
#pragma once

#include <span>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The face at position `face` swept along `vector` (with the draft, radians) until it
// reaches `target`: a sweep long enough to pass the target is split by the target's
// faces and the piece that starts at the profile is kept, so the extrusion ends where
// it first meets the body. Fails when the sweep never meets the target.
OpResult sweepFaceToBody(const Body& body, int face, const Point3& vector, double draftRadians,
                         const Body& target);

// The edges of the wire bodies, in order, joined into as few wires as their ends allow
// (edges that meet end to end make one wire, in any order); at most `maxEdges` edges
// are taken, the rest are left out. One wire body per wire; empty without edges.
std::vector<BodyPtr> joinEdgesIntoWires(std::span<const BodyPtr> wires, int maxEdges);

// The sheet of a rib: the wire swept along `vector`. When the wire lies in a plane
// that holds `vector`, the sweep is tilted a little out of that plane (by 1/10000 of
// the vector's length along the plane's normal and 100 times that across), so that it
// still makes faces. With a draft (radians) the sheet leans by that angle from the
// vector.
OpResult ribSheet(const Body& wire, const Point3& vector, double draftRadians);

// How an edge lies against a face or a body, as two codes.
//   first:  0 when no sample point of the edge lies outside the entity (the edge lies in
//           or on it), 1 when some do and some do not, 2 when all lie outside;
//   second: 0 the edge lies on the entity's boundary (the face itself, or the body's
//           faces), 1 it lies inside a body without touching its faces, 2 it lies
//           outside, 3 it crosses the entity (sample points on both sides, or points
//           where it pierces the face).
struct EdgeRelation {
    int first = 2;
    int second = 2;
};
// The relation of the edge at position `edge` of `edgeBody` to the face at position
// `face` of `entity` (face -1: the whole body, its solids when it has any). Fails for
// a position out of range. A pure query: nothing is written anywhere.
Outcome edgeRelation(const Body& edgeBody, int edge, const Body& entity, int face, EdgeRelation& out);

// The pieces (solids) of `body` that hold any of the curves (wire bodies; a curve is
// held when its first edge lies in or on the piece), put together in one body in the
// order of the body's solids. Pieces are found for each curve through a hash of the
// pieces' boxes, so the work grows with pieces plus curves. With a single piece, or
// when no piece holds a curve, the whole body. `kept` (when given) receives how many
// pieces were kept (0 for the whole body).
OpResult piecesHoldingCurves(const Body& body, std::span<const BodyPtr> curves, int* kept = nullptr);

// One wire from the edges at the positions given of `body`, each copied, joined in any
// order they connect; fails when they do not make one connected wire, or for a
// position out of range.
OpResult edgePathWire(const Body& body, const std::vector<int>& edges);

}  // namespace tvk
