// The deformable-surface solver: an energy-minimising displacement of a B-spline
// surface's poles.
//
// A face to deform is handed over as a (possibly rational) B-spline surface. The solver
// finds displacements D of its poles that minimise
//
//     alpha * stretch + beta * bend + delta * |d|^2 - work of the loads
//
// over the surface's parameter box scaled to the unit square, where d(u, v) is the
// displacement field in the surface's own basis (so the displaced surface is the same
// B-spline with its poles moved). Loads are a pressure along the surface normal and
// springs that pull surface points towards targets; pins are points that must reach
// their targets (met by a method of multipliers on one factorisation); held poles do
// not move at all. The three coordinates share one sparse matrix, factorised once per
// solve and reused for every right-hand side and every multiplier round.
//
// The module knows nothing of OpenCASCADE or of bodies: it works on plain arrays.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/bodies/core.h"

namespace tvk::dm {

// A tensor-product B-spline surface. Knot vectors are full (every knot repeated by its
// multiplicity); pole (i, j), i along u and j along v, is poles[i * nv + j]. No weights
// means a polynomial surface.
struct SplineSurface {
    int degreeU = 3, degreeV = 3;
    int nu = 0, nv = 0;
    std::vector<double> knotsU, knotsV;
    std::vector<Point3> poles;
    std::vector<double> weights;

    // The parameter box: u from knotsU[degreeU] to knotsU[nu], v likewise.
    double u0() const { return knotsU[degreeU]; }
    double u1() const { return knotsU[nu]; }
    double v0() const { return knotsV[degreeV]; }
    double v1() const { return knotsV[nv]; }
    bool wellFormed() const;
};

// The point and first derivatives at unit-square parameters (u, v).
struct SurfacePoint {
    Point3 point, du, dv;
};
SurfacePoint evaluate(const SplineSurface& s, double u, double v);

// The number of non-empty knot spans along u and along v.
int spanCount(const std::vector<double>& knots, int degree, int count);

// A point that must be reached (a pin) or is drawn towards its target (a spring with
// its gain), at unit-square parameters.
struct Target {
    double u = 0.0, v = 0.0;
    Point3 target;
    double gain = 1.0;
};

struct Problem {
    double alpha = 100.0;  // resistance to stretching
    double beta = 100.0;   // resistance to bending
    // A pressure along the surface normal (flipped when flipNormal), per unit of the unit
    // square, times `scale` (a length of the face, so that the same gain gives the same
    // shape at any size).
    double pressure = 0.0;
    double scale = 1.0;
    bool flipNormal = false;
    // The poles that do not move (indices into poles).
    std::vector<int> heldPoles;
    std::vector<Target> pins;
    std::vector<Target> springs;
};

struct Result {
    bool ok = false;
    std::string message;
    std::vector<Point3> poles;  // the displaced poles
    double pinError = 0.0;      // the largest distance of a pin from its target
    int rounds = 0;             // multiplier rounds used
};

// The displaced surface's poles. Fails (with a message) on a malformed surface, a load or
// target that is not finite, a system the factorisation cannot solve, or pins that do
// not come within `pinTolerance` of their targets.
Result solve(const SplineSurface& surface, const Problem& problem, double pinTolerance = 1e-7);

// Poles that move by one and the same displacement: pole poleA of patch patchA and pole
// poleB of patch patchB (indices as in SplineSurface::poles). Two coincident poles linked
// stay coincident; a pole linked to its neighbour keeps the step between them.
struct PoleLink {
    int patchA = 0, poleA = 0;
    int patchB = 0, poleB = 0;
};

struct JointResult {
    bool ok = false;
    std::string message;
    std::vector<std::vector<Point3>> poles;  // the displaced poles of every patch
    double pinError = 0.0;
    int rounds = 0;
};

// Several patches solved as one system: each with its own stiffness, loads, pins and held
// poles, their linked poles sharing one displacement (a group with a held pole is held).
// One factorisation serves every coordinate and every multiplier round, as in solve().
JointResult solveJoint(const std::vector<SplineSurface>& surfaces, const std::vector<Problem>& problems,
                       const std::vector<PoleLink>& links, double pinTolerance = 1e-7);

// The poles of a quintic Bezier bridge from p0 to p1 that leaves p0 along t0 with the
// curvature vector k0 and arrives at p1 along t1 with the curvature vector k1 (t0 and t1
// need not be unit length; k0 and k1 are taken square to them). The two tangent lengths
// are chosen to keep the bridge's bending energy least. Six poles, or none when a
// tangent is zero.
std::vector<Point3> fairBridgeG2(const Point3& p0, const Point3& t0, const Point3& k0, const Point3& p1,
                                 const Point3& t1, const Point3& k1);

}  // namespace tvk::dm
