// Curves on bodies: where two bodies meet (with the faces the curves lie on), a body
// split by a list of tool bodies at once, and wires projected onto a body along a
// direction or onto one face along its normals.
//
// The split continues the body's faces and edges through its history, so a face it
// leaves whole keeps its id and attributes and a face it divides continues in every
// piece. Section curves and projected wires are new bodies of edges without ids.
#pragma once

#include <span>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The curves where two bodies meet: a body of the section edges and, for each of its
// edges in order, the position of the face of the first body the edge lies on (-1
// when the kernel names none).
struct BodySection {
    Outcome outcome;
    BodyPtr edges;
    std::vector<int> firstFaces;
    bool ok() const { return outcome.ok() && edges != nullptr; }
};

// The section of `a` by `b` (solids, sheets or wires). Bodies that do not meet answer a
// success with no edges; fails for an empty body or when the kernel cannot cut.
BodySection sectionBodies(const Body& a, const Body& b);

// The same for the plane through `point` with `normal` (not zero).
BodySection planeSectionFaces(const Body& body, const Point3& point, const Point3& normal);

// The body with its faces split by every tool at once: wires split the faces they lie
// on, sheets and solids along the curves where they meet the body. The history's
// input 0 is the body, inputs 1.. the tools in order. Tools that miss the body leave
// it as it was (a success). Fails for a body without faces or no tools.
OpResult splitFacesByTools(const Body& body, std::span<const BodyPtr> tools);

// Whether every point lies on the body: within `tolerance` of a face's surface, at a
// place inside the face or on its boundary. Each face's boundary is prepared once for
// all the points, so that many points cost little more than their projections.
bool pointsOnBody(const Body& body, std::span<const Point3> points, double tolerance);

// pointsOnBody for several sets of points at once, one answer per set: the faces'
// boundaries are prepared once for all the sets, so that testing many curves against
// one body does not prepare a face again for each curve. An empty set is not on the
// body.
std::vector<bool> pointSetsOnBody(const Body& body, std::span<const std::vector<Point3>> sets,
                                  double tolerance);

// Every face of the body as a sheet of its own (one shell of one face with its own
// faces, edges and vertices, so that the sheet shares no topology with the body or the
// other sheets; the surfaces and curves, which no operation changes in place, are
// shared), in the body's face order,
// without ids: the caller numbers them afresh. Fails for a body without faces.
struct FaceSheets {
    Outcome outcome;
    std::vector<BodyPtr> sheets;
    bool ok() const { return outcome.ok(); }
};
FaceSheets faceSheets(const Body& body);

// The body with every closed face (closed in u or v, as a cylinder's or a torus's)
// divided at the middle of each closed direction, so that no face meets itself along
// a seam: a torus then has four faces. A body without closed faces comes back as it is.
OpResult divideClosedFaces(const Body& body);

// The wire projected onto the body's faces along `direction` (any length but zero),
// onto the faces it meets first going that way (not those behind them, nor those
// behind the wire): a body of the projected edges; fails when it misses the body.
OpResult projectWireAlong(const Body& body, const Body& wire, const Point3& direction);

// The wire projected onto the face at position `face` along the face's normals: a
// body of the projected edges; fails when nothing of the wire lands on the face.
OpResult projectWireOnFace(const Body& body, int face, const Body& wire);

}  // namespace tvk
