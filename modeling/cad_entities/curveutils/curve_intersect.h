// Where curves meet: the intersection points of two curves (with an extended mode
// for the trim and corner tools, where lines count as infinite and arcs as full
// circles), segment-by-segment intersections of lines and polygons, the points
// where a curve crosses a plane, and the closest points of two curves.
//
// Curves are entities of category 1; polygons (type 7) take part through their
// points. Lines and circles are answered analytically; other pairs go to the
// kernel's intersection of the curves' edges. Point arrays are filled from index 0.
// Nothing here changes the curves it is given: the extended mode works on temporary
// copies.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

// The room callers give curve_Intersect and the kernel's intersection.
inline constexpr int CURVE_INTERSECT_CAPACITY = 50;
// The default room of a plane slice.
inline constexpr int16_t CURVE_SLICE_CAPACITY = 10;
// curve_ClosestPoints' distance when it found nothing.
inline constexpr double CURVE_NO_DISTANCE = -11.0;

// The points where a and b meet, at most `capacity` of them into out (which has room
// for them), *count of them. With `extended` set and no point found, lines count as
// infinite and arcs as full circles (curve_IntersectExtended).
void curve_Intersect(EntData* a, EntData* b, int16_t extended, Pt3D* out, int* count,
                     int capacity = CURVE_INTERSECT_CAPACITY);

// Every segment of a (outer) against every segment of b (inner), both lines or
// polygons; each crossing is stored until `capacity` points are held, then the
// search stops.
void curve_IntersectPolylines(EntData* a, EntData* b, Pt3D* out, int* count,
                              int capacity = CURVE_INTERSECT_CAPACITY);

// The extended fallback: two two-point lines as infinite lines; a line lengthened
// at both ends by 1.5 times the diagonal of a's box; circles as full circles. The
// lengthened line and the full circles are temporary copies.
void curve_IntersectExtended(EntData* a, EntData* b, Pt3D* out, int* count,
                             int capacity = CURVE_INTERSECT_CAPACITY);

// The points where the curve crosses the plane. The capacity is |*count| when
// *count is negative on entry, else CURVE_SLICE_CAPACITY; at most capacity - 1
// points are stored. *count becomes the number stored; 1 when it is positive.
int16_t curve_SliceByPlane(EntData* curve, const Pt3D& planePoint, const Pt3D& normal, Pt3D* out,
                           int16_t* count);

// The closest points of two curves, or of a curve and a point entity, and their
// distance: a point entity's own point and its foot on the other (`first` is the
// point entity's point); where the curves meet, that point twice; else the kernel's
// closest points when both feet confirm them; else the best of 300 samples along
// a. Null or other entities leave (0, 0, 0) twice and CURVE_NO_DISTANCE.
void curve_ClosestPoints(EntData* a, EntData* b, Pt3D* first, Pt3D* second, double* distance);
