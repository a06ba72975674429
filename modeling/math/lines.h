// Lines, planes and intersections on Pt3D values: projections, signed
// distances, normals, collinearity, segment/line/plane intersections, a 2D
// orientation test in a principal plane, three-plane points, perpendicular
// axes and a 3x3 Cramer solver.
//
// A line or segment is two points (a, b); the point at parameter t is
// a + t (b - a) and the segment is t in [0, 1]. A plane is a point and a normal
// (not necessarily unit) or an equation (n.x, n.y, n.z, d) meaning n.X + d = 0.
// A principal-plane code picks the two coordinates a 3D problem is solved in:
// 1 uses y and z, 2 uses x and z, 3 uses x and y, 4 uses x and y after the
// current view's world-to-view transform, 0 chooses from the points.
// Degenerate input is reported through the result (false, t = 0, a zero normal,
// a fixed substitute); nothing divides by a value below its guard, nothing logs.
#pragma once

#include "modeling/math/pt3d.h"

// Principal-plane codes.
inline constexpr int GEOM_PLANE_CHOOSE = 0;
inline constexpr int GEOM_PLANE_YZ = 1;
inline constexpr int GEOM_PLANE_XZ = 2;
inline constexpr int GEOM_PLANE_XY = 3;
inline constexpr int GEOM_PLANE_VIEW = 4;

// Plane code 4 maps points to the current view through the geometry context
// (geom_context.h); without a view installed it uses world x and y.

// Parameter t of the foot of p on the line through a and b (not clamped), the
// foot to *out. p within 1e-6 of a (every coordinate) gives exactly 0 and a;
// within 1e-6 of b, exactly 1 and b; |b - a|^2 <= 1e-9 gives 0 and a.
double Pt3D_ProjectOnSegment(const Pt3D& p, const Pt3D& a, const Pt3D& b, Pt3D* out);
// p moved along n onto the plane through o with normal n: p minus n rescaled to
// length (p - o).n. Orthogonal projection when n is unit length. Returns *out.
Pt3D& Pt3D_ProjectOnPlane(Pt3D* out, const Pt3D& p, const Pt3D& n, const Pt3D& o);
// Signed distance of p from the plane through a, b, c (normal (a-b) x (c-b));
// 0 for a degenerate plane.
double Pt3D_PlaneDistance(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c);
// Normalised (b - a) x (c - a); (0, 0, 0) for a degenerate triangle. Returns *out.
Pt3D& Pt3D_TriangleNormal(Pt3D* out, const Pt3D& a, const Pt3D& b, const Pt3D& c);
// A normal of the quadrilateral a, b, c, d from the first triangle of it whose
// leading edges are not degenerate (a b c, else b c d, else c d a). Returns *out.
Pt3D& Pt3D_QuadNormal(Pt3D* out, const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d);
// Whether b lies within 1e-6 of the line through a and c; b within 1e-6 of a or
// of c makes any three points collinear.
bool Pt3D_Collinear(const Pt3D& a, const Pt3D& b, const Pt3D& c);

// True with the crossing point in *out when the segment a b crosses the plane
// through P with normal n; an end lying exactly in the plane is the crossing.
// Both ends on one side, or both in the plane: false, *out untouched.
bool GEOM_SegmentPlaneIntersect(const Pt3D& a, const Pt3D& b, const Pt3D& P, const Pt3D& n, Pt3D* out);
// True with the point where the line L + t d meets the plane through P with
// normal n in *out. False (*out untouched) for a zero normal or direction, or a
// line parallel to the plane (|n.d| <= 1e-6 with n and d made unit length):
// such a line has no single point on the plane.
bool GEOM_LinePlaneIntersect(Pt3D* out, const Pt3D& L, const Pt3D& d, const Pt3D& n, const Pt3D& P);
// 1, 2 or 3: the coordinate of largest magnitude; ties go to the later axis.
int GEOM_DominantAxis(Pt3D v);
// 1, -1 or 0: the turn from p to q about o in the plane of the code (0 chooses
// from the normal of the three points). For code 3, 1 means q lies
// counter-clockwise from p seen from +z. Codes other than 0 to 3 give 0.
int GEOM_Orientation(const Pt3D& p, const Pt3D& o, const Pt3D& q, int planeCode);
// Whether line P0P1 meets line P2P3, solved in the two coordinates of the plane
// code. *out is set to P0 first and keeps it when the answer is false. Parallel
// lines (2D determinant within 1e-5, times the product of the two lengths when
// that is below 1), four points on one line (code 0) or an
// unknown code: false. Unless unbounded is non-zero each parameter must lie in
// [-1e-6, 1.000001]. On success *out is the point of the first line (also for
// lines skew in 3D) and params, when not null, receives the parameter on the
// first line and on the second (from P2 towards P3). tol is accepted for
// callers' sake; the bounds are fixed.
bool GEOM_IntersectLines(const Pt3D& P0, const Pt3D& P1, const Pt3D& P2, const Pt3D& P3, Pt3D* out,
                         double* params, int planeCode, short unbounded, double tol);
// The point common to three planes given as equations; false when they have no
// single common point.
bool GEOM_ThreePlanesPoint(const double plane1[4], const double plane2[4], const double plane3[4], Pt3D* out);
// out = (n.x, n.y, n.z, -n.P); true.
bool GEOM_PlaneEquation(const Pt3D& P, const Pt3D& n, double out[4]);
// Weights of p towards the corners a, b, c from the unsigned areas of the
// sub-triangles, summing to 1 (positive also outside the triangle). A
// degenerate triangle gives 1/3 each and false.
bool GEOM_TriangleWeights(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c, double* wa, double* wb,
                          double* wc);
// Two unit axes X, Y completing n (normalised first) to a right-handed frame;
// X is horizontal whenever n is not vertical, world X when it is. True; false
// for a zero n, which has no frame (the axes are left untouched).
bool Pt3D_MakeFrameAxes(Pt3D n, Pt3D* xAxis, Pt3D* yAxis);
// A vector perpendicular to (a, b, c), not normalised; (1, 0, 0) for a zero vector.
Pt3D& Pt3D_AnyPerpendicular(Pt3D* out, double a, double b, double c);
// The determinant of the 3x3 matrix with rows a, b, c.
double NUM_Det3(const Pt3D& a, const Pt3D& b, const Pt3D& c);
// Solves X a + Y b + Z c + d = 0 by Cramer's rule: 1 with the solution in *out;
// 0 when there is no solution; -1 when there are infinitely many (*out untouched).
int NUM_SolveCramer3(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d, Pt3D* out);
