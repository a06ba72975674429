// The trim loops of a face in its parameter space: for each loop of the face, in the
// face's order, the curve of each coedge on the surface (its pcurve) as an edge in the
// plane z = 0 at (u, v), mapped by an affine map of each axis, running the way the loop
// runs.
#pragma once

#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// x' = scaleU * u + shiftU, y' = scaleV * v + shiftV.
struct ParamMap {
    double scaleU = 1.0, shiftU = 0.0;
    double scaleV = 1.0, shiftV = 0.0;
};

struct FaceTrimLoops {
    Outcome outcome;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;    // the face's parameter box
    std::vector<std::vector<BodyPtr>> loops;  // wire bodies of one edge each
    bool ok() const { return outcome.ok(); }
};

// The parameter box of the face (its `u0` .. `v1`, no loops).
FaceTrimLoops faceParamBox(const Body& body, int face);

// The loops of the face at position `face`, mapped. Fails for a face out of range or a
// coedge without a curve on the surface.
FaceTrimLoops faceTrimLoops(const Body& body, int face, const ParamMap& map);

// The loops of the face at position `face` in model space: for each loop, in the face's
// order, a copy of each of its edges (the body's placement applied) running the way the
// loop runs. Fails for a face out of range.
FaceTrimLoops faceBoundaryLoops(const Body& body, int face);

// The curve on the surface of the edge at position `edge` on the first face that holds
// it, unmapped, as an edge in z = 0 at (u, v) running the way that face's loop runs
// (with the face's parameter box). Fails for an edge out of range, an edge on no face or
// one without a curve on the surface.
struct EdgeParamCurve {
    Outcome outcome;
    BodyPtr curve;
    bool ok() const { return outcome.ok(); }
};
EdgeParamCurve edgeParamCurve(const Body& body, int edge);

}  // namespace tvk
