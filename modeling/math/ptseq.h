// Operations on point sequences: dropping repeated points, simplifying a
// polyline against its own input shape, reversing, chaining loose segments
// into one sequence, and the nearest point of a float polyline with its
// parameter and direction.
//
// A segment list is an array of Pt3D in pairs: points 2k and 2k + 1 are the
// ends of segment k. Two points coincide when every coordinate differs by less
// than 1e-6 (Pt3D equality).
#pragma once

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

// Drops, in place, each point equal to the last point that stayed (a point
// equal only to an earlier one stays) and writes the new count. False for a
// count below 1 or a null argument (the array and *newCount are then untouched).
bool Pt3D_RemoveDuplicates(Pt3D* points, int count, int* newCount);
// Removes interior points while the polyline stays within `tolerance` of the
// input polyline: point i goes when the midpoint of its neighbours lies within
// the tolerance of some segment of the input. The ends always stay. False (the
// array and *newCount untouched) for a null argument or when scratch memory
// cannot be had.
bool GEOM_SimplifyPolyline(double tolerance, Pt3D* points, int count, int* newCount);
// Reverses the order in place.
void Pt3D_Reverse(Pt3D* points, int count);
// Reorders the pairs of a segment list in place into a chain: each next pair
// is the one with the end nearest to the end of the pair before, turned so that
// its nearer end comes first. Each pair placed is drawn as a two-point line.
// `count` counts points; a trailing odd point is left alone.
bool GEOM_ChainSegmentPairs(Pt3D* segments, int count);
// A new point sequence chaining the segments end to end, grown from both ends
// of the first segment; ends farther apart than 0.005 are not joined. A chain
// that comes back to its start is closed. The array comes from MEM_Alloc and
// the caller frees it with MEM_Free. False (outputs null and 0) for fewer than
// two points or when memory cannot be had.
bool GEOM_ChainSegments(const Pt3D* segments, int count, Pt3D** out, int* outCount);
// The point of the polyline nearest to p (*foot), with the direction of the
// segment there (*direction) and the parameter along the polyline by length
// (*parameter, 0 at the start, 1 at the end). Beyond either end the foot lies
// on the extension of the end segment and the parameter runs outside [0, 1].
// False only for no points or a null output.
bool GEOM_NearestOnPolyline(const DPt3D* points, int count, Pt3D p, Pt3D* foot, Pt3D* direction,
                            double* parameter);
// Thins a sampled run of points in place: drops each point within `tolerance`
// (in every coordinate) of the last point that stayed, and each interior point
// that lies within `tolerance` of the segment joining its kept neighbour and
// the point after it. The ends stay. *newCount is the kept count; false (the
// array untouched) for a null argument or a count below 1.
bool GEOM_ThinPointRun(double tolerance, Pt3D* points, int count, int* newCount);
