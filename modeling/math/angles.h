// Angles and directions: spherical angles of a direction and back, the angle
// between two directions, angles in a principal plane, in the XY plane and
// about an axis, and a point placed at a distance and angle in the active work
// plane. Every angle here is in degrees; the guarded trigonometry of num.h
// keeps near-zero inputs from producing domain errors.
#pragma once

#include "modeling/math/pt3d.h"

inline constexpr double GEOM_RAD_TO_DEG = 57.29577951308232;
inline constexpr double GEOM_DEG_TO_RAD = 0.017453292519943295;

// Azimuth of v in the XY plane from +x towards +y, in [0, 360), and elevation
// above the XY plane, in [-90, 90]. Straight up or down gives azimuth 0; a zero
// vector gives azimuth 270 and elevation 0. Nothing happens when either output is null.
void GEOM_DirectionToAngles(Pt3D v, double* azimuth, double* elevation);
// *out = (cos e cos a, cos e sin a, sin e); returns *out.
Pt3D& GEOM_AnglesToDirection(Pt3D* out, double azimuth, double elevation);
// The angle between the two directions, 0 to 180; 90 when either is zero.
double GEOM_AngleBetween(Pt3D u, Pt3D w);
// The angle of v, -180 to 180, in the principal plane that best holds it (the
// plane of its two largest coordinates).
double GEOM_PlaneAngle(Pt3D v);
// The angle of b - a in the XY plane, 0 to 360.
double GEOM_Angle360(Pt3D a, Pt3D b);
// The angle, 0 to 360, through which the direction c->p turns counter-clockwise
// about axis (seen from its tip) to reach the direction c->q. The axis need not
// be perpendicular to them: the test only decides between A and 360 - A.
double GEOM_AngleAbout(const Pt3D& p, const Pt3D& c, const Pt3D& q, const Pt3D& axis);
// The angle of the direction a->b against the active work plane's X axis;
// negated in views of subtype 1, 2 or 3 when the direction points down (z < 0).
double GEOM_WorkPlaneAngle(const Pt3D& a, const Pt3D& b);
// *b becomes the point at `length` from a along the work plane's X axis, turned
// by `degrees` about the work plane's normal through a. A length of exactly 0
// keeps the distance from a to the incoming *b. Nothing happens for a null b.
void GEOM_PolarPoint(const Pt3D& a, Pt3D* b, double length, double degrees);
