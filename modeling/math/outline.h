// Flat outlines given as point sequences: the normal of a point sequence, of a
// chain of curves and of any flat entity; triangle areas and point-in-triangle
// tests; the point-in-polygon test used to pick inside regions; the signed area
// and centroid of an outline in its own plane; turning an outline to run one
// way around; and joining an outer outline and a hole through a bridge.
//
// A closed outline repeats its first point at the end unless stated otherwise.
// Signed area: the outline is turned so that its normal becomes +z, then the
// area is the sum over its edges of (x1 - x0)(y0 + y1) / 2, so an outline that
// runs counter-clockwise about its normal has a negative area.
// Where no normal is given, the outline's own normal is turned to the side of a
// reference normal (+z unless the caller names another, such as a work plane's
// stored normal), so that area and orientation keep their sign whichever way
// the outline runs. Outlines are copied into scratch storage sized to them;
// there is no size limit.
#pragma once

#include "modeling/math/pt3d.h"

class GeomEntity;

// Classification of the triangle tests.
inline constexpr int GEOM_OUTSIDE = 0;
inline constexpr int GEOM_INSIDE = 1;
inline constexpr int GEOM_ON_EDGE = 2;

// True with a unit normal of the point sequence: the first non-zero edge
// crossed with the first later edge that is not parallel to it. Fewer than
// three points: false, *out untouched; all edges parallel: false.
bool GEOM_PolylineNormal(const Pt3D* points, int count, Pt3D* out);
// The normal of the plane that holds the entities: the first polygon or text
// decides; otherwise the curves are sampled at five parameters each and the
// samples' normal is taken. A normal along z is turned so that its sign follows
// the samples' winding seen from +z (+1 counter-clockwise, -1 clockwise).
bool GEOM_CurvesPlaneNormal(const GeomEntity* const* entities, int count, Pt3D* out);
// The normal of the entity's plane, normalised: 0 for a null entity or
// output; for a curve the answer of its curve_GetPlane (1, or 2 when the
// work plane's normal stood in); otherwise 1 ((0, 0, 1) for kinds with no plane).
int CURVE_GetPlaneNormal(const GeomEntity* entity, Pt3D* out);

// Unsigned area of the triangle.
double GEOM_TriangleArea(const Pt3D& a, const Pt3D& b, const Pt3D& c);
// Signed area of the triangle's projection on XY.
double GEOM_TriangleAreaXY(const Pt3D& a, const Pt3D& b, const Pt3D& c);
// 3D test with tolerance 0.0001: GEOM_INSIDE, GEOM_ON_EDGE (strictly between
// the ends of an edge; a corner is GEOM_OUTSIDE) or GEOM_OUTSIDE. A triangle of
// area below 0.0001 contains nothing.
int GEOM_PointInTriangle(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c);
// The same in XY with tolerance 1e-6.
int GEOM_PointInTriangleXY(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c);
// Whether p lies inside the polygon. With a normal, p and the polygon are
// turned so that the normal becomes +z; without one, the polygon is carried
// into the current view and p is taken as already in view coordinates. Rays
// through vertices are counted by the half-open rule (an edge counts when its
// ends lie on opposite sides of the ray's line, one end counting as above), so
// a ray grazing a vertex is never counted twice or once too often. A zero
// normal or fewer than three points: false.
bool GEOM_PointInPolygon(Pt3D p, const Pt3D* normal, const Pt3D* points, int count);
// out[0..4]: the closed rectangle in view coordinates with opposite corners a
// and b (both carried into the current view); true. False for a null out.
bool GEOM_ViewRectangle(const Pt3D& a, const Pt3D& b, Pt3D* out);
// The signed area of the outline in its own plane (see above), the centroid
// to *centroid. The closing edge from the last point to the first counts only
// when they lie more than 0.001 apart. An area of at most 0.001 in magnitude
// puts the first point in *centroid. With a null normal the outline's own
// normal is used, turned towards +z. 0 with *centroid untouched when no plane
// can be had (a zero normal, collinear points) or for null arguments.
double GEOM_OutlineAreaCentroid(const Pt3D* points, const Pt3D* normal, int count, Pt3D* centroid);
// Reverses the outline in place when its signed area about the reference
// normal (+z when null) has the unwanted sign: with `positive` set it must run
// clockwise about the reference (a positive area), with it clear
// counter-clockwise. A zero area always reverses. Answers true when reversed.
bool GEOM_OrientOutline(int count, Pt3D* points, short positive, const Pt3D* reference = nullptr);
// One outline running around the outer outline P (nOuter points) and the hole
// H (nHole points), both closed, joined by a bridge from the hole point nearest
// to the outer outline to its foot F there: F, P(i+1) .. P(N-1), P1 .. Pi, F,
// Hj .. H(M-1), H1 .. H(j-1), Hj, F (N + M + 2 points). P is first turned to
// run clockwise and H counter-clockwise about the reference (+z when null), in
// place. The array comes from MEM_Alloc; the caller frees it with MEM_Free.
// False (outputs null and 0) when no hole point has a foot on an outer segment,
// for outlines of fewer than two points, or when memory cannot be had.
bool GEOM_BridgeOutlines(int nOuter, Pt3D* outer, int nHole, Pt3D* hole, int* outCount, Pt3D** out,
                         const Pt3D* reference = nullptr);
