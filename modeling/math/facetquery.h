// Queries that tools run against curves and facet meshes: the tangent points
// from a point to a circle or an ellipse; the point of an entity's drawn shape
// nearest to a pick; the circle touching three curves, found by iteration; and
// on facet meshes the nearest hit of a ray, the section of a mesh by a plane,
// the points where a segment pierces a mesh and the lines where two meshes
// cross.
//
// A facet mesh is a FacetRecord array with a vertex array (double or float)
// and, for the ray casts, a normal array. A record whose k4 is -1 is a
// triangle; any other is the quadrilateral k1 k2 k3 k4, handled as the
// triangles (k1, k2, k3) and (k3, k4, k1) with normals (m1, m2, m3) and
// (m3, m4, m1). Every index is checked against its array's count: a facet
// with a vertex index outside it is passed over, and a normal index outside
// the normal array (or no normal array) gives the triangle's own normal.
// Arrays handed to the caller come from MEM_Alloc and are freed with MEM_Free.
#pragma once

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"
#include "modeling/math/triangulate.h"

class GeomEntity;

// Ray-cast modes: 1 passes over facets whose screen rectangle does not hold
// the pointer; a negative mode stops at the first hit in record order.
inline constexpr int GEOM_RAY_ALL = 0;
inline constexpr int GEOM_RAY_UNDER_POINTER = 1;
inline constexpr int GEOM_RAY_FIRST_HIT = -1;
// The hit count that asks GEOM_SegmentFacetHits for the first hit only.
inline constexpr int GEOM_FIRST_HIT_ONLY = -1;

// ---- tangents, nearest points ----

// The two points where lines from p touch the circle (in the plane through
// centre with the normal; p is taken in that plane). A point on the circle
// gives itself twice. False for a zero normal, p within 0.01 of the centre or
// inside the circle.
bool GEOM_CircleTangentPoints(const Pt3D& normal, const Pt3D& centre, double radius, Pt3D p, Pt3D out[2]);
// The two points where lines from p touch the ellipse with the given X axis
// (the direction of the x radius, within the plane) and radii. False for a
// zero normal, an X axis with no direction in the plane, a zero radius, or p
// inside the ellipse.
bool GEOM_EllipseTangentPoints(const Pt3D& normal, const Pt3D& centre, const Pt3D& xAxis, double xRadius,
                               double yRadius, Pt3D p, Pt3D out[2]);
// The world point of the entity's drawn shape nearest to p as seen in the
// current view (depth ignored). Circles give the point moved onto the exact
// circle; lines use their definition points; point entities their point.
// A segment seen end-on counts with its first end. False when nothing counted.
bool GEOM_NearestOnEntity(const GeomEntity* entity, Pt3D p, Pt3D* out);
// Iterates towards the circle touching the three curves, from starting points
// on them (updated in place on every iteration); the best centre and touching
// points go to *centre and touch[]. True when successive centres come within
// 1e-6 (1e-7 for three lines) or, after 50 iterations, the best step is below
// 1e-5. False for a null entity or collinear starting points.
bool GEOM_CircleTangentToThree(const GeomEntity* const entities[3], Pt3D points[3], Pt3D* centre,
                               Pt3D touch[3]);

// ---- facet meshes ----

// The nearest hit (0 < t) of the ray on the mesh, with the normal
// interpolated there; true when something was hit.
bool GEOM_RayFacets(const Pt3D& origin, const Pt3D& direction, int mode, const FacetRecord* facets,
                    const Pt3D* vertices, int vertexCount, const Pt3D* normals, int normalCount,
                    int facetCount, Pt3D* hit, Pt3D* normal);
bool GEOM_RayFacetsFloat(const Pt3D& origin, const Pt3D& direction, int mode, const FacetRecord* facets,
                         const DPt3D* vertices, int vertexCount, const DPt3D* normals, int normalCount,
                         int facetCount, Pt3D* hit, Pt3D* normal);
// The section of the mesh by the plane: one segment (two points) per facet
// that the plane crosses. True with the array (room for two points per facet)
// and its point count; false (outputs null and 0) for a zero normal or when
// memory cannot be had.
bool GEOM_PlaneSectionOfFacets(const FacetRecord* facets, const DPt3D* vertices, int vertexCount,
                               int facetCount, const Pt3D& planePoint, const Pt3D& planeNormal, Pt3D** out,
                               int* outCount);
// The points where segment[0] -> segment[1] pierces the mesh (0 < t <= its
// length), appended to hits[*hitCount ..] up to hitCapacity. With *hitCount
// GEOM_FIRST_HIT_ONLY on entry, the first hit goes to hits[0] and *hitCount
// becomes 1. A segment wholly beyond one face of the vertices' box is false at
// once. True when *hitCount is at least 1 afterwards.
bool GEOM_SegmentFacetHits(const Pt3D segment[2], const FacetRecord* facets, const DPt3D* vertices,
                           int vertexCount, int facetCount, int* hitCount, Pt3D* hits, int hitCapacity);
// The segments where the facets of mesh A cross mesh B: for each facet of A
// whose edges pierce B at least twice, the first two hits, drawn as they are
// found. True with the array and its point count; false (outputs null and 0)
// when memory cannot be had.
bool GEOM_FacetMeshIntersections(const FacetRecord* facetsA, const DPt3D* verticesA, int vertexCountA,
                                 int facetCountA, const FacetRecord* facetsB, const DPt3D* verticesB,
                                 int vertexCountB, int facetCountB, Pt3D** out, int* outCount);
