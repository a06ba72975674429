// Checks of single faces and edges.
//
// The validity query (query.h) judges a whole body. The program also asks about
// one edge of a curve, one face of a body, and every edge use (an edge within
// one of its faces, a coedge) that fails, and turns the checker's findings into
// its own problem codes. The findings are the statuses of OpenCASCADE's shape
// checker (BRepCheck), listed here under our own names with the checker's own
// numbers, so that callers can keep tables of them without its headers.
#pragma once

#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

// The checker's statuses, numbered as the checker numbers them.
enum class CheckStatus : int {
    noError = 0,
    invalidPointOnCurve = 1,
    invalidPointOnCurveOnSurface = 2,
    invalidPointOnSurface = 3,
    no3DCurve = 4,
    multiple3DCurve = 5,
    invalid3DCurve = 6,
    noCurveOnSurface = 7,
    invalidCurveOnSurface = 8,
    invalidCurveOnClosedSurface = 9,
    invalidSameRangeFlag = 10,
    invalidSameParameterFlag = 11,
    invalidDegeneratedFlag = 12,
    freeEdge = 13,
    invalidMultiConnexity = 14,
    invalidRange = 15,
    emptyWire = 16,
    redundantEdge = 17,
    selfIntersectingWire = 18,
    noSurface = 19,
    invalidWire = 20,
    redundantWire = 21,
    intersectingWires = 22,
    invalidImbricationOfWires = 23,
    emptyShell = 24,
    redundantFace = 25,
    invalidImbricationOfShells = 26,
    unorientableShape = 27,
    notClosed = 28,
    notConnected = 29,
    subshapeNotInShape = 30,
    badOrientation = 31,
    badOrientationOfSubshape = 32,
    invalidPolygonOnTriangulation = 33,
    invalidToleranceValue = 34,
    enclosedRegion = 35,
    checkFail = 36,
};

// The faults the checker finds on one edge of the body (by position): on the edge
// itself, then within each face it bounds, in the checker's order. Empty when the
// edge is sound. Code::invalidArgument for a position the body does not have.
Outcome checkEdge(const Body& body, int edge, std::vector<CheckStatus>& statuses);

// The faults on one face (by position) checked on its own: the face's, then those
// of its wires, edges and vertices within it.
Outcome checkFace(const Body& body, int face, std::vector<CheckStatus>& statuses);

// An edge within one of its faces.
struct EdgeUse {
    int face = -1;
    int edge = -1;
    bool operator==(const EdgeUse&) const = default;
};
// Every edge use of the body that fails (its edge fails, or the edge fails within
// the face), face by face in list order and within a face in the face's edge order.
Outcome badEdgeUses(const Body& body, std::vector<EdgeUse>& uses);

// Whether the edges of a wire body, taken end to end, pass within `tolerance` of
// themselves anywhere but where neighbouring pieces meet (and, for a closed wire,
// where the last meets the first). Code::invalidArgument for a body without edges.
Outcome wireSelfIntersects(const Body& wire, double tolerance, bool& crosses);

}  // namespace tvk
