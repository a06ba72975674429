// The Polar, Cylindrical and Spherical duplicate tools (items 6, 8 and 7 of
// the "XForm:" palette): copies on concentric rings about an axis (rotated
// with the pattern or only carried to their places, or a disc filled as a
// grid), rings stacked along an axis, and copies on a sphere. Each use is one
// undo command that a failed step discards whole, then the Select tool.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"
#include "modeling/xform/xform_dup_values.h"

class kelList;

// Texts.
inline constexpr uint32_t DUP_TEXT_POLAR_PICK = 5465;
inline constexpr uint32_t DUP_TEXT_CYLINDRICAL_PICK = 5540;
inline constexpr uint32_t DUP_TEXT_SPHERICAL_PICK = 5541;
inline constexpr uint32_t DUP_TEXT_PATTERN_PROMPT = 2052;
inline constexpr uint32_t DUP_TEXT_POLAR_UNDO = 980;
inline constexpr uint32_t DUP_TEXT_CYLINDRICAL_UNDO = 5546;
inline constexpr uint32_t DUP_TEXT_SPHERICAL_UNDO = 5547;
inline constexpr uint32_t DUP_TEXT_POLAR_FRAME_HELP = 5515;
inline constexpr uint32_t DUP_TEXT_CYLINDRICAL_FRAME_HELP = 5505;
inline constexpr uint8_t DUP_LIST_POLAR_FRAME = 69;
inline constexpr uint8_t DUP_LIST_CYLINDRICAL_FRAME = 70;

// A polar pattern about the active work plane's normal through the centre.
struct PolarPattern {
    uint32_t numCopies = 10;  // positions per ring, the original's included
    double angleStep = 36.0;  // degrees between neighbours
    double totalAngle = 360.0;
    bool rotateDups = true;  // copies turn with the pattern
    bool assocDups = false;  // linked instances
    Pt3D centre{0, 0, 0};
    Pt3D reference{0, 0, 1};  // the point of the selection the pattern places
    uint32_t numRings = 1;
    double spacing = 2.0;
    bool doGrid = false;  // each ring as many positions as fit at the spacing
};

// A cylindrical pattern about the active work plane's normal.
struct CylindricalPattern {
    uint32_t numCopies = 4;
    double angleStep = 90.0;
    bool assocDups = false;
    Pt3D centre{0, 0, 0};
    uint32_t numRings = 1;
    double spacing = 2.0;
    bool doGrid = false;  // every second ring turned by half a step
    double turnAngle = 0.0;
};

// A spherical pattern: C the centre, R on the polar axis, M on the meridian plane.
struct SphericalPattern {
    uint32_t verCopies = 3;
    double verStep = 45.0;
    uint32_t horCopies = 4;
    double horStep = 90.0;
    bool assocDups = false;
    Pt3D centre{0, 0, 0};
    Pt3D reference{0, 0, 1};
    Pt3D meridian{1, 0, 0};
};

void xform_PolarDuplicateTool();
void xform_CylindricalDuplicateTool();
void xform_SphericalDuplicateTool();
void xform_ShowPolarBar();
void xform_ShowCylindricalBar();
void xform_ShowSphericalBar();

// The patterns of gXForm.targets, each one undo command. 1 when made; 0
// when declined or a step failed (nothing is left then). The spherical one
// refuses collinear C, R, M (message 5602) before anything changes.
int16_t xform_PolarDuplicate(const PolarPattern& pattern);
int16_t xform_CylindricalDuplicate(const CylindricalPattern& pattern);
int16_t xform_SphericalDuplicate(const SphericalPattern& pattern);
// The runs of the dialogs' values: in faces mode (the faces in gXForm) the
// face pattern of their solid (polar 254, cylindrical 251, spherical 252),
// else the pattern above of gXForm.targets, the angles derived from the
// dialog's angle and its total-or-step flag. One undo command; 1 when made.
// Collinear C, R, M are refused before anything changes in both modes.
int16_t xform_PolarDuplicateValues(const PolarDupValues& values);
int16_t xform_CylindricalDuplicateValues(const CylindricalDupValues& values);
int16_t xform_SphericalDuplicateValues(const SphericalDupValues& values);
// One copy of each entity carried (not turned) so that the reference point
// lands where the pattern puts it: moved away from the centre along the line
// centre -> reference by the ring distance, then turned about the centre by
// the angle. 0 when a copy could not be added to the model.
int16_t xform_PolarPlaceCopies(kelList* entities, const Pt3D& centre, double angle, const Pt3D& reference,
                               int16_t instance, double ringDistance);
// The positions of ring i of a grid over the total angle and the step between them.
uint32_t xform_GridRingCount(double totalAngle, uint32_t ring, double* step);
