// A ray against one triangle of a facet mesh: the hit's distance along the
// ray, its position and a normal interpolated from the corner normals. The
// facet-mesh ray casts call this for every triangle and keep the nearest hit.
//
// The ray is origin O and direction D (any length; t is in units of D). The
// triangle's edge frame is E1 = V1 - V0, E2 = V2 - V0 and the unit normal N;
// its inverse has rows R1, R2, R3 such that for a point P, (P - V0).R1 and
// (P - V0).R2 are the barycentric weights of V1 and V2 and (P - V0).R3 is the
// distance along N. Nothing here allocates.
#pragma once

#include "modeling/math/pt3d.h"

// The answer of the ray tests when there is no hit.
inline constexpr double GEOM_NO_HIT = -1.0;

// The ray parameter t of the hit of ray (O, D) on the triangle, or GEOM_NO_HIT
// when the ray is parallel to it (|D.R3| < 0.0001 |D|), the triangle is
// degenerate, the hit lies behind the origin or within 0.0001 times the
// triangle's longest edge (at most 1) of it, or outside the triangle (its edges
// and corners count as inside). The tolerances scale with the triangle and
// with |D|, so that small facets are hit as large ones are. On a hit,
// *hitOffset (hit - V0) and *normal (the interpolated corner normal) are
// written when not null.
double GEOM_RayTriangleHit(const Pt3D& origin, const Pt3D& direction, const Pt3D vertices[3],
                           const Pt3D normals[3], Pt3D* hitOffset, Pt3D* normal);
// The rows of the edge frame's inverse; always true. A degenerate triangle
// (two corners that coincide, a normal with every component below 0.0001, or
// a frame determinant below 0.00001 |E1| |E2| in magnitude: corners on one
// line) leaves the rows as they were given.
bool GEOM_TriangleInverseFrame(const Pt3D vertices[3], Pt3D rows[3]);
// *out = (1 - u - v) N0 + u N1 + v N2, normalised.
void GEOM_InterpolateNormal(const Pt3D normals[3], double u, double v, Pt3D* out);

// The solid tools' name for the ray test on corners a, b, c with corner normals
// na, nb, nc: the hit's t or -1, with the interpolated normal in *normal.
double solid_RayTriangle(const Pt3D& origin, const Pt3D& direction, const Pt3D& a, const Pt3D& b,
                         const Pt3D& c, const Pt3D& na, const Pt3D& nb, const Pt3D& nc, Pt3D* normal);
