// Transform builders: free functions that fill a Matrix3D with a mirror, a
// rotation about an axis through a point, the transform carrying one frame onto
// another, a frame from a single direction, and a mirror in a plane. The
// builders that are members (RotationBetween, AxisRotation and the rotation
// element setters) are declared in matrix3d.h. Angles are in degrees, points
// are row vectors and A x B applies A first, as everywhere in Matrix3D.
// None of them reports failure: degenerate input gives a defined result.
#pragma once

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

// Turns *m (normally freshly constructed) into the reflection in the plane
// through the origin normal to `normal`. A normal of exactly unit length along
// a principal axis only negates that diagonal element of *m (the rest, kind and
// records included, stays); any other normal replaces *m whole with the
// reflection matrix of kind 0 (a zero 3x3 part when the normal is shorter than
// 0.01). Answers 1.
int Matrix3D_Mirror(Pt3D normal, Matrix3D* m);
// *out = the rotation by +angle about the line through point along axis
// (counter-clockwise seen from the axis tip), exact for quarter turns about a
// principal axis; kind 2 with origin = point, X axis = the unit axis and angle
// = degrees recorded. Returns *out.
Matrix3D& Matrix3D_RotationAboutAxis(const Pt3D& point, Pt3D axis, double degrees, Matrix3D* out);
// *out = the transform carrying frame 1 (origin o1, axes1 = X, Y, Z) onto frame
// 2: Z axes matched first, then X axes (the Y axes are not used). Callers pass
// unit axes. Answers 1.
int Matrix3D_FrameToFrame(const Pt3D& o1, const Pt3D axes1[3], const Pt3D& o2, const Pt3D axes2[3],
                          Matrix3D* out);
// Two unit axes perpendicular to dir (Pt3D_MakeFrameAxes) and, when m is not
// null, the rotation carrying the frame (axis1, axis2, dir) onto the world axes,
// transposed when transpose is non-zero. A zero dir gives zero axes and the
// identity. Answers 0.
int Matrix3D_FrameFromDirection(Pt3D dir, Pt3D* axis1, Pt3D* axis2, Matrix3D* m, int transpose);
// *out = the reflection across the plane through point that contains the
// direction and the normal. Returns *out.
Matrix3D& Matrix3D_MirrorInPlane(Matrix3D* out, const Pt3D& point, Pt3D direction, const Pt3D& normal);
