// The values of the four duplicate dialogs (Linear, Polar, Cylindrical and
// Spherical Duplicate), as both the duplicate tools and the face pattern
// features take them: the duplicate tools lay their copies out by them, and
// in faces mode the same values fill a face pattern feature
// (modeling/tools/xform/xform_face_patterns.h). Angles are in degrees, as
// the dialogs give them: one angle and whether it is the total or the step,
// from which dup_AngleStep and dup_TotalAngle derive the two angles.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

// What the Linear Duplicate dialog gives.
struct LinearDupValues {
    uint32_t numCols = 1;  // columns, the original's included
    Pt3D deltaCol;         // from one column to the next
    uint32_t numRows = 1;  // rows, the original's included
    Pt3D deltaRow;         // from one row to the next
    bool instances = false;
};

// What the Polar Duplicate dialog gives.
struct PolarDupValues {
    uint32_t numCopies = 10;  // positions per ring, the original's included
    double angle = 360.0;     // degrees, total or per step
    bool angleAsTotal = true;
    bool rotateDups = true;  // copies turn with the pattern
    bool assocDups = false;  // linked instances
    Pt3D rotCenter{0, 0, 0};
    Pt3D rotRef{0, 0, 1};  // the point of the selection the pattern places
    uint32_t numRings = 1;
    double spacing = 2.0;
    bool doGrid = false;  // each ring as many positions as fit at the spacing
};

// What the Cylindrical Duplicate dialog gives.
struct CylindricalDupValues {
    uint32_t numCopies = 4;    // positions per ring, the original's included
    double angle = 360.0;      // degrees, total or per step
    bool angleAsTotal = true;  //
    bool assocDups = false;    // linked instances
    Pt3D rotCenter{0, 0, 0};   // a point on the axis
    uint32_t numRings = 1;     // rings along the axis
    double spacing = 2.0;      // between rings along the axis
    bool doGrid = false;       // every second ring turned by half a step
    double turnAngle = 0.0;    // degrees each ring turns against the one before (without doGrid)
};

// What the Spherical Duplicate dialog gives.
struct SphericalDupValues {
    uint32_t verNumCopies = 3;  // along the meridian, the original's included
    double verAngle = 90.0;
    bool verAngleAsTotal = true;
    uint32_t horNumCopies = 4;  // around the polar axis, the original's included
    double horAngle = 360.0;
    bool horAngleAsTotal = true;
    bool assocDups = false;
    Pt3D rotCenter{0, 0, 0};  // C, the centre of the sphere
    Pt3D rotRef{0, 0, 1};     // R, a point on the polar axis
    Pt3D rotMer{1, 0, 0};     // M, a point on the meridian plane
};

// The step between neighbouring positions of a count over an angle: total
// angles divide by count - 1 (by count for a whole turn of exactly 360),
// only for counts above 1; a step angle is itself.
double dup_AngleStep(double angle, bool asTotal, uint32_t count);
// The total angle: (count - 1) x a step angle for counts above 0, a total itself.
double dup_TotalAngle(double angle, bool asTotal, uint32_t count);
