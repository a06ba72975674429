// The kernel constructions the surface builders call, as one table of entries so
// that the builders can be driven without a kernel (a spy table answers the calls
// and records what it was given).
//
// Every entry receives the surface, which takes the body on success, and answers
// 1 when the surface has its new body, 0 otherwise (the surface's body unchanged).
// An entry left null (a table that leaves it out) makes a builder that needs it
// answer 0 without calling anything, and the surface's update marks it failed.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class ASurfClass;
class EntData;
class kelList;

struct SurfBuildKernel {
    int16_t (*ruled)(kelList* curves, ASurfClass& surface) = nullptr;
    // Revolved about the axis of the surface's def points 0 and 1 by Param1 degrees.
    int16_t (*revolve)(EntData* profile, ASurfClass& surface) = nullptr;
    // The skin through the sections (along the guides when the list is not empty).
    int16_t (*skin)(kelList* sections, kelList* guides, ASurfClass& surface) = nullptr;
    // The closed net through a ring of sections whose last entry repeats the first.
    int16_t (*ringNet)(kelList* ring, ASurfClass& surface) = nullptr;
    int16_t (*cover)(kelList* curves, ASurfClass& surface) = nullptr;
    int16_t (*tube)(EntData* path, ASurfClass& surface) = nullptr;
    // The tube of the radius along a path of one smoothly turning curve; 0 for another
    // path, without a message.
    int16_t (*smoothTube)(EntData* path, double radius, ASurfClass& surface) = nullptr;
    // The profile swept along the path, `origin` (or null) the point placed at its
    // start, `rail` (or null) the rail a railed sweep runs up to.
    int16_t (*sweep)(EntData* profile, EntData* path, ASurfClass& surface, const Pt3D* origin,
                     EntData* rail) = nullptr;
    // The blend lofted through the parents in order, or between exactly two edges.
    int16_t (*blendCurves)(kelList* curves, ASurfClass& surface) = nullptr;
    int16_t (*blendEdges)(EntData* first, EntData* second, ASurfClass& surface) = nullptr;
    // The ruled draft from the carrier's edge (or the curve), length, angle in degrees.
    int16_t (*draft)(EntData* carrier, EntData* curve, int32_t edgeId, double length, double angle,
                     double option, ASurfClass& surface) = nullptr;
    int16_t (*extrude)(kelList* curves, ASurfClass& surface) = nullptr;
    int16_t (*fillet)(EntData* first, EntData* second, ASurfClass& surface) = nullptr;
    // The boundary's edges lofted to the apex at the surface's def point 0.
    int16_t (*lawCover)(ASurfClass& surface, kelList* curves) = nullptr;
    int16_t (*branched)(kelList* curves, ASurfClass& surface) = nullptr;
    // Bent about the axis the surface holds (PointParam1 the direction, def point 0 on it).
    int16_t (*bendAboutAxis)(EntData* bent, ASurfClass& surface) = nullptr;
    int16_t (*bendToCurve)(EntData* bent, EntData* curve, ASurfClass& surface) = nullptr;
    int16_t (*offset)(EntData* parent, ASurfClass& surface) = nullptr;
    // The net through two families of curves; `report` shows a kernel failure.
    int16_t (*net)(kelList* first, kelList* second, ASurfClass& surface, int16_t report) = nullptr;
    // The first face of the base's body deformed under the loads (null: none).
    int16_t (*deform)(EntData* base, ASurfClass& surface, kelList* loads) = nullptr;
};

// The table the builders call now, and the one the kernel interface offers.
const SurfBuildKernel& surfgeom_Kernel();
SurfBuildKernel surfgeom_LandedKernel();
// Replaces the table; answers the previous one.
SurfBuildKernel surfgeom_SetKernel(const SurfBuildKernel& kernel);
