// Bend, twist and stretch features: a copy of the parent's body deformed by a map of space
// (platform/kernel/deform/deform.h) and handed to the deformation solid.
//
// Parameters: definition points 0 and 1 (the bend's root; the twist's axis; the stretch's
// two points), mode (bend: 0 pass the region point, 1 centre bend), axis1 (neutral axis),
// axis2 (bend direction), value1 (bend radius; twist start angle), value2 (bend angle;
// twist end angle; stretch distance at point 1) and value3 (continuity + 1). Angles are in
// degrees. The bend onto a curve lays the line from point 0 to point 1 onto the curve,
// with the vector from point 2 to point 3 as its up direction.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

inline constexpr uint8_t GEI_BEND_SOLID = 50;
inline constexpr uint8_t GEI_TWIST_SOLID = 51;
inline constexpr uint8_t GEI_STRETCH_SOLID = 52;
inline constexpr uint8_t GEI_BEND_TO_CURVE_SOLID = 54;
// How closely the deformed geometry follows the deformation. A bend changes the speed at
// which its faces run where the bent length ends, so its poles converge only linearly
// there: the kernel's coarse resolution keeps the refinement to a few hundred poles.
inline constexpr double GEI_DEFORM_TOLERANCE = 1e-3;

// Each answers 1 when the deformation entity has the new body, else 0 (a kernel failure
// reported with the entity).
int16_t GEI_BuildBend(EntData* parent, EntData* bend);
// The values of a bend about an axis: the root on the axis, the neutral axis and bend
// direction, the radius, the angle in degrees and the mode (0 bend the side at the
// axis, 1 bend about the middle).
struct GEI_BendValues {
    Pt3D root;
    Pt3D neutralAxis{1, 0, 0};
    Pt3D bendDirection{0, 0, 1};
    double radius = 1.0;
    double angleDegrees = 90.0;
    int16_t mode = 0;
};
// A copy of the parent's body bent by the values given to the target (a surface that
// keeps its bend values itself). 1 when the target has the new body.
int16_t GEI_BendAboutAxis(EntData* parent, EntData* target, const GEI_BendValues& values);
int16_t GEI_BuildBendToCurve(EntData* parent, EntData* curve, EntData* bend);
int16_t GEI_BuildTwist(EntData* parent, EntData* twist);
int16_t GEI_BuildStretch(EntData* parent, EntData* stretch);
