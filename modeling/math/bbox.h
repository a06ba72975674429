// Axis-aligned bounding boxes of double points, float points and packed runs
// of float points (optionally measured in the current view's coordinates),
// the eight corners of a box and back, and the centre of an entity's extents.
//
// A box being accumulated starts empty: minimum (1e12, 1e12, 1e12), maximum
// (-1e12, -1e12, -1e12), 1e12 being the modelling space's far limit. A result
// whose minimum x is still 1e12 is empty. The box routines allocate nothing.
#pragma once

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

class GeomEntity;

// The far limit of the modelling space.
inline constexpr double GEOM_FAR = 1e12;
// Box flag bit: carry each point into the current view's coordinates first.
inline constexpr short GEOM_BOX_VIEW = 4;

struct BoundingBox {
    Pt3D min{GEOM_FAR, GEOM_FAR, GEOM_FAR};
    Pt3D max{-GEOM_FAR, -GEOM_FAR, -GEOM_FAR};

    void Reset() {
        min.Set(GEOM_FAR, GEOM_FAR, GEOM_FAR);
        max.Set(-GEOM_FAR, -GEOM_FAR, -GEOM_FAR);
    }
    bool IsEmpty() const { return min.x == GEOM_FAR; }
};

// Extends *min and *max by the points; with reset set they are first made
// empty. A null array, a count of 0 or less, or a null min or max changes nothing.
void Pt3D_BoundingBox(const Pt3D* points, int count, short reset, short flags, Pt3D* min, Pt3D* max);
// The same for float points, widened to double.
void DPt3D_BoundingBox(const DPt3D* points, int count, short reset, short flags, Pt3D* min, Pt3D* max);
// Extends *min and *max (never resets) by every run of a packed-runs array:
// element 0's x holds the number of runs; each run is a count element (its x
// the point count, truncated toward zero) followed by that many points.
// `length` is the number of DPt3D elements the array holds: a run count or
// point count reaching past it is cut at the array's end, never read beyond.
void DPt3D_RunsBoundingBox(const DPt3D* runs, int length, short flags, Pt3D* min, Pt3D* max);

// Makes *min and *max the box of the eight points; false when a pointer is null.
bool GEOM_BoxOfEightPoints(const Pt3D* points, Pt3D* min, Pt3D* max);
// The eight corners of the box: (min.x, min.y, min.z), (max.x, min.y, min.z),
// (max.x, min.y, max.z), (min.x, min.y, max.z), then the same four at max.y.
// False when out is null.
bool GEOM_BoxCorners(const Pt3D& min, const Pt3D& max, Pt3D* out);
// *out = the midpoint of the entity's cached world extents; false when the
// entity (or out) is null or it has no extents cache.
bool GEOM_ExtentsCentre(const GeomEntity* entity, Pt3D* out);
