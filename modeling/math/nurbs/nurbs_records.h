// Plain NURBS work records for the B-spline work layer: a tensor-product surface
// and a curve held as arrays of numbers, the homogeneous point, the parameter pair,
// the four sides of a surface domain, and the knot-vector utilities every routine
// of the layer uses (span search, multiplicities, stripping and restoring the end
// knots). Records own their arrays; nothing here touches entities or the kernel.
#pragma once

#include "modeling/math/pt3d.h"

#include <functional>
#include <vector>

// Floors denominators, weights and widths throughout the layer. 10 * NURBS_EPSILON
// is the knot tolerance after a knot vector has been edited and the smallest knot
// span that may be split.
inline constexpr double NURBS_EPSILON = 0.00005;
inline constexpr double NURBS_KNOT_TOL = 10.0 * NURBS_EPSILON;

// A homogeneous point or derivative: (x*w, y*w, z*w, w).
struct HPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};

// A surface parameter pair.
struct SurfParam {
    double u = 0.0;
    double v = 0.0;
};

// The four boundaries of a surface's parameter domain:
// 0 v = v_min (column 0), 1 v = v_max (last column), 2 u = u_min (row 0), 3 u = u_max (last row).
enum SurfaceSide : int { SideVMin = 0, SideVMax = 1, SideUMin = 2, SideUMax = 3 };

// A tensor-product NURBS surface. Row i (u index) holds vCount points; element
// (i, j) is row i, column j. Points are Cartesian (not multiplied by weights).
// Knot vectors are in the reduced form (n + p - 1 knots) inside the work layer and
// in the full form (n + p + 1) when exchanged with entities.
struct NurbsSurface {
    int uDegree = 0;
    int uCount = 0;
    int vDegree = 0;
    int vCount = 0;
    std::vector<std::vector<Pt3D>> points;
    std::vector<std::vector<double>> weights;
    int uKnotCount = 0;
    std::vector<double> uKnots;
    std::vector<int> uMult;
    int vKnotCount = 0;
    std::vector<double> vKnots;
    std::vector<int> vMult;
    int rational = 0;
    int reserved = 0;
};

// A NURBS curve. In the matching a curve holds a boundary in a surface's
// parameter space: x is u, y is v.
struct NurbsCurve {
    int dataTag1 = 0;
    int dataTag2 = 0;
    int degree = 0;
    int rational = 0;
    int count = 0;
    std::vector<Pt3D> points;
    std::vector<double> weights;
    int knotCount = 0;
    std::vector<double> knots;
    std::vector<int> mult;
};

// What a matching run keeps for its whole length: the iteration limits, the log of
// knots inserted during the run, the end-knot strip flags of its six knot vectors
// and the progress report. One context per run; the layer has no module-wide state.
struct NurbsContext {
    short g1Limit = 0;
    short g2Limit = 0;
    // While active every successful surface knot insertion appends its value. The
    // log grows as needed: one run may insert degree - 1 clamping knots plus
    // limit - 1 knots in each of its two phases.
    bool knotLogActive = false;
    std::vector<double> knotLog;
    int stripFlags[6] = {0, 0, 0, 0, 0, 0};
    // Receives the counter text of each iteration ("g1 counter (i / limit)\n").
    std::function<void(const char*)> progress;
};

// Copies every field and array of source into destination. 0, or 1 when memory runs out.
int NurbsSurface_Copy(const NurbsSurface& source, NurbsSurface& destination);
// Releases every array the record holds, multiplicities included, and zeroes its counts.
void NurbsSurface_Free(NurbsSurface& surface);
void NurbsCurve_Free(NurbsCurve& curve);
// Makes room for two more knots in both knot and multiplicity arrays.
void NurbsSurface_ReserveEndKnots(NurbsSurface& surface);

// Fills mult: the first knot of every group of knots closer than tol to the group's
// first knot holds the group size, the others 0.
void Knots_Multiplicities(int count, const double* knots, double tol, int* mult);
void Knots_Multiplicities(const std::vector<double>& knots, double tol, std::vector<int>& mult);

// Index i ends a group: mult[i] is 0 or 1 and knot i + 1 starts the next group.
bool Knots_IsGroupEnd(const int* mult, int count, int i);

// The span index of t in a reduced knot vector of degree p over n control points:
// the largest group end j in the domain with k[j] <= t. outOfRange is set to 1 when
// t lies outside the domain [k[p - 1], k[n - 1]], else 0; a span of the domain (the
// first or the last) is returned in either case.
int Knots_FindSpan(double t, const double* knots, const int* mult, int p, int n, int& outOfRange);

// span of t on the curve; 1 when t is out of range (multiplicity not set), else 0
// with the multiplicity t already has (within 10 * NURBS_EPSILON of a knot).
int NurbsCurve_SpanAndMultiplicity(const NurbsCurve& curve, double t, int& span, int& multiplicity);

// Moves span to the next non-empty span, wrapping to the first after the last.
// 0 on success, 1 when there is none.
int Knots_NextSpan(int& span, const int* mult, int p, int knotCount);

// Full form to reduced form in place (drops the first and the last knot).
// stripped = 1 when knots were removed, 0 when the vector was already reduced.
void Knots_StripEnds(int p, int n, int& knotCount, std::vector<double>& knots, std::vector<int>& mult,
                     int& stripped);
// Reduced form back to full form when stripped is non-zero: the first and the last
// knot are doubled.
void Knots_RestoreEnds(int& knotCount, std::vector<double>& knots, std::vector<int>& mult, int stripped);

// Why a record cannot be worked on, checked before any work starts.
enum NurbsFault : int {
    NurbsFaultNone = 0,
    NurbsFaultShape = 1,      // a degree below 1, fewer than two points, arrays shorter than the counts
    NurbsFaultPoint = 2,      // a control point that is not finite
    NurbsFaultWeight = 3,     // a weight that is not above 0 or not finite
    NurbsFaultKnotOrder = 4,  // knots that decrease or are not finite
    NurbsFaultKnotCount = 5,  // a knot count other than points + degree + 1 (full form)
};

// The first fault of a record whose knot vectors are in the full form.
NurbsFault NurbsSurface_Fault(const NurbsSurface& surface);
// The first fault of a curve; reducedForm says which knot count is expected
// (points + degree - 1 when set, points + degree + 1 otherwise).
NurbsFault NurbsCurve_Fault(const NurbsCurve& curve, bool reducedForm);
