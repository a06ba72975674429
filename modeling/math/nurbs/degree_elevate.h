// Raising the degree of a NURBS curve or surface by one without changing its
// shape: every new control point is the average of blossom (polar form) values of
// the source over consecutive new knots.
#pragma once

#include "modeling/math/nurbs/nurbs_records.h"

// The number of knots elevation adds: one per knot group from index p - 1 to m - p.
int Knots_ElevationInserts(const NurbsCurve& curve);
// destination's knots: the source's with every counted knot written twice.
void Knots_Elevate(const NurbsCurve& source, NurbsCurve& destination);
// destination's control points from the blossom of source over destination's knots.
int NurbsCurve_ElevatePoints(const NurbsCurve& source, NurbsCurve& destination);
// The blossom of curve at arguments args[0 .. degree - 1] within span. With
// homogeneous set, a rational result stays multiplied by its weight.
int NurbsCurve_Blossom(int homogeneous, const NurbsCurve& curve, const double* args, int span, Pt3D& point,
                       double& weight);

// destination = source raised by one degree. 0, or 1 when memory runs out (the
// destination is then released).
int NurbsCurve_ElevateDegree(const NurbsCurve& source, NurbsCurve& destination);
// destination = source raised by one degree in u (direction 0) or v (1).
int NurbsSurface_ElevateDegree(int direction, const NurbsSurface& source, NurbsSurface& destination);
