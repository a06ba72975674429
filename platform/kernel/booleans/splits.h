// Cutting solids apart: by a plane, into the cells two solids make together, and the
// sheet a wire sweeps out to serve as a cutter.
//
// Every piece is a body of its own (one solid each) whose faces and edges continue
// those of the input through the operation's history, so a face the cut leaves whole
// keeps its id and attributes, a face it divides continues in every piece, and the
// faces the cut makes carry none. Pieces never share a solid; inputs never change.
#pragma once

#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// A body cut by a plane. `missed` is set when the plane leaves the whole body on one
// side: it does not meet the body, or only touches it (a face lying in the plane, an
// edge or a vertex on it). The pieces are listed in the order of the split's solids.
struct PlaneSplit {
    Outcome outcome;
    bool missed = false;
    std::vector<BodyPtr> behind;  // the pieces behind the plane (against its normal)
    std::vector<BodyPtr> front;   // the pieces in front of it
    std::vector<History> behindHistories, frontHistories;
    bool ok() const { return outcome.ok(); }
};

// The body cut by the plane through `point` with normal `normal` (any length but
// zero). The cutting face reaches ten times the body's box diagonal from the box
// centre, so it crosses the whole body. A body the plane misses fails nothing: the
// answer is `missed` with no pieces. Fails for an empty body or a zero normal, and
// when the kernel cannot cut (Code::failed): a failure is never reported as a miss.
PlaneSplit splitByPlane(const Body& body, const Point3& point, const Point3& normal);

// What remains of the body once the side of the plane that `keepFront` does not name
// is taken away: one body holding every piece on the kept side. A body the plane misses
// answers a success with `missed` set and no body; so does a body that lies wholly on the
// removed side, with `emptied` set instead.
struct HalfSpaceCut {
    OpResult result;
    bool missed = false;
    bool emptied = false;
};
HalfSpaceCut cutHalfSpace(const Body& body, const Point3& point, const Point3& normal, bool keepFront);

// The number of edges where the plane meets the body's faces (0 when apart). Fails,
// with *edges -1, when the section cannot be made.
Outcome planeSectionEdges(const Body& body, const Point3& point, const Point3& normal, int* edges);

// One region of the space two solids divide.
struct Cell {
    BodyPtr body;
    History history;  // input 0 the first solid, input 1 the second
    bool inFirst = false;
    bool inSecond = false;
};
struct CellsResult {
    Outcome outcome;
    std::vector<Cell> cells;
    bool ok() const { return outcome.ok(); }
};

// The regions of the two solids' union, each lump its own cell: first those of the
// first solid outside the second, then those inside both, then those of the second
// outside the first. Solids apart give each its own cells. Fails for an empty input
// or when the kernel cannot divide them.
CellsResult splitIntoCells(const Body& first, const Body& second);

// The sheet the wire sweeps out along `vector` (one face per edge of the wire). The
// faces' normals point along (edge tangent) x vector. Fails for a body without edges or
// a zero vector.
OpResult sheetFromWire(const Body& wire, const Point3& vector);

}  // namespace tvk
