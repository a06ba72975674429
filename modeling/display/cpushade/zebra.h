// Zebra reflection-line analysis: a virtual cylinder of dark and light stripes
// around the model, whose axis runs through an origin along x, y or z. The
// software renderer asks for each pixel the stripe that the eye sees
// reflected in the surface there (mode 33) or that the surface normal points
// at (mode 34).
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

inline constexpr int16_t ZEBRA_MODE_REFLECTION = 33;
inline constexpr int16_t ZEBRA_MODE_NORMAL = 34;

struct ZebraAnalysis {
    int16_t axis = 0;           // 0 x, 1 y, 2 z
    int16_t stripeCount = 25;   // stripes around the axis, above 1
    double radius = 50.0;       // above 0.0001
    Pt3D origin;                // a point of the axis
    double darkFraction = 0.4;  // of each stripe period, strictly between 0 and 1
    Color8 darkColour{20, 20, 20};
    Color8 lightColour{190, 190, 190};
    double tolerance = 0.0001;  // hits closer than this count as one
    Matrix3D axisRotation;      // turns the axis onto +y
    Matrix3D axisFrame;         // -origin, then the axis rotation
    // Working values of the last computation.
    Pt3D rayStart;
    Pt3D rayDirection;
    Pt3D reflectionEye;
    Pt3D direction;
    Pt3D firstHit;
    Pt3D secondHit;
};

extern ZebraAnalysis gZebraAnalysis;

// The axis number; the unit axis vector into out when given (not written for
// an axis outside 0 to 2).
int16_t zebra_AxisVector(const ZebraAnalysis& zebra, Pt3D* out);
// Setters of the settings; each ignores a value outside its limits.
void zebra_SetAxis(ZebraAnalysis& zebra, int16_t axis);
void zebra_SetStripeCount(ZebraAnalysis& zebra, int16_t count);
void zebra_SetRadius(ZebraAnalysis& zebra, double radius);
void zebra_SetDarkFraction(ZebraAnalysis& zebra, double fraction);
// Before a pass: the axis rotation and frame, and the reflection eye from the
// current view.
void zebra_Prepare(ZebraAnalysis& zebra);
// The ray from start along direction against the cylinder: 0 no hit; 2 both
// hits ahead; -2 the start lies inside (the first hit is the one ahead); 1 the
// ray touches it (the two hits within the tolerance). The direction is made a
// unit vector first, so the hit points lie on the cylinder.
int zebra_HitCylinder(ZebraAnalysis& zebra, const Pt3D& start, const Pt3D& direction);
// The stripe colour of a surface point with a unit normal.
Color8 zebra_StripeColour(ZebraAnalysis& zebra, const Pt3D& point, const Pt3D& normal, bool reflect);
