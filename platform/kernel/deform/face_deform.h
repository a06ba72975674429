// Deforming one face of a body on the deformable-surface solver (dm_solver.h).
//
// The face's surface is taken in B-spline form (of degree 3 at least), refined by knot
// insertion, and its poles displaced by the solver under the loads asked for; the new
// surface replaces the face's own with the same parameters, so its parameter curves stay.
// Edges the face shares with other faces are always held where they are (so that a solid
// stays closed); its free edges are held too when the boundary is fixed, and otherwise
// follow the new surface. Every face and edge continues itself: ids carry over.
#pragma once

#include <array>
#include <vector>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// A pull of the face's point nearest `from` through `target`.
struct FacePull {
    Point3 from;
    Point3 target;
};

// Springs that draw the face towards points sampled along a curve: each point pulls the
// face's point nearest it.
struct FaceCurveLoad {
    std::vector<Point3> points;
    double gain = 1.0;
};

struct FaceDeform {
    int face = -1;
    // Split points in the unit square of the face's spline form: each inserts a knot in u
    // at its first and in v at its second value (where there is none yet).
    std::vector<std::array<double, 2>> splits;
    double alpha = 100.0;
    double beta = 100.0;
    bool holdBoundary = false;
    // Held edges along the sides of the parameter box keep the slope across them too (the
    // next row of poles is held with theirs).
    bool holdSlopes = false;
    double pressure = 0.0;
    std::vector<FacePull> pulls;
    std::vector<FaceCurveLoad> curveLoads;
    // Only refine: the surface gains the knots and keeps its shape (no solve).
    bool refineOnly = false;
    // Faces deformed together with `face` in one system, each refined at `linkedSplits`.
    // An edge one of them shares with `face` moves on both sides as one where the two
    // faces' rows of poles along it are one curve (the edge stays shared); elsewhere it is
    // held. Every other edge of a linked face is held. The loads act on `face` alone.
    // A pressure is their only load (refineOnly, pulls and curve loads are refused).
    std::vector<int> linkedFaces;
    std::vector<std::array<double, 2>> linkedSplits;
    // The rows of poles next to a linked edge move with it on both sides, so the faces keep
    // their slopes across it.
    bool linkTangents = false;
};

struct FaceDeformResult : OpResult {
    int spansU = 0, spansV = 0;  // the refined spline form's spans
    double pinError = 0.0;       // the largest distance of a pull from its target
    int linkedEdges = 0;         // the edges moved as one with a linked face
};

// The deformed body. Fails with Code::invalidArgument for a face not in the body or a
// target that is not finite, with Code::failed when the face has no spline form or the
// solver does not converge, and Code::invalidResult when the result is not valid; the
// input is never changed.
FaceDeformResult deformFace(const Body& body, const FaceDeform& deform);

// The spans of the face's spline form as a deform starts from (before its splits); {0, 0}
// when the face has none.
std::array<int, 2> faceSplineSpans(const Body& body, int face);

// The unit-square parameters in the face's spline form of the face's point nearest p.
bool faceUnitParams(const Body& body, int face, const Point3& p, double* u, double* v);

// The points of a curve body (an edge or a wire) sampled within a chord tolerance, in order.
// Fails when the body has no edge with a curve or the curve has no B-spline form.
Outcome sampleCurveForLoad(const Body& curve, double chordTolerance, std::vector<Point3>* points);

}  // namespace tvk
