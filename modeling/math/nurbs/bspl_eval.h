// B-spline evaluation on the reduced knot form: basis functions and the
// collocation matrix, points of curves and surfaces by de Boor's scheme, and
// mixed partial derivatives of a surface in homogeneous form, with the few vector
// operations the matching uses.
#pragma once

#include "modeling/math/nurbs/nurbs_records.h"

#include <vector>

// Basis function i of degree k over the m reduced knots at t; last = m - p of the
// top-level call closes the last degree-0 function at the domain end.
double Bspl_Basis(int i, int k, int m, const double* knots, double t, int last);

// matrix[j][i] = Bspl_Basis(i, p, m, knots, params[j], m - p), count x count, row-major.
void Bspl_CollocationMatrix(int count, const double* params, const double* knots, int m, int p,
                            std::vector<double>& matrix);

// Point and weight of the curve given by its arrays at t. 0 on success.
int NurbsCurve_PointAt(int rational, int p, int n, const Pt3D* points, const double* weights,
                       const double* knots, const int* mult, double t, Pt3D& point, double& weight);
int NurbsSurface_PointAt(const NurbsSurface& surface, double u, double v, Pt3D& point, double& weight);

// The a-th derivative at t, in homogeneous form, of the curve over the control
// points span - p + 1 .. span + 1. points/weights are Cartesian with weights unless
// alreadyHomogeneous, in which case hpoints are used as they stand.
int Bspl_HomogeneousDerivative(int a, int span, int p, const HPoint* hpoints, const double* knots, double t,
                               HPoint& result);
int Bspl_HomogeneousDerivative(int a, int span, int p, const Pt3D* points, const double* weights,
                               const double* knots, double t, HPoint& result);

// d^(b+c) / du^b dv^c of the homogeneous surface at uv. side steers the fallback
// for a vanishing derivative on a collapsed edge: the parameter along the boundary
// is moved off an exact 0 or 1 and the derivative evaluated once more (result 4).
// 0 or 4 is success.
int NurbsSurface_Derivative(int side, const NurbsSurface& surface, SurfParam uv, int b, int c,
                            HPoint& result);

// Moves the along-boundary parameter of uv off an exact 0 or 1 by width / 4.
// 1 when it moved the value.
int SurfParam_NudgeFromEnds(int side, double width, SurfParam uv, SurfParam& nudged);

Pt3D Vec3_Cross(const Pt3D& a, const Pt3D& b);
double Vec3_Distance(const Pt3D& a, const Pt3D& b);
double Vec3_Length(const Pt3D& a);
// Divides a by its length, or by NURBS_EPSILON when the length is below it.
void Vec3_NormalizeFloored(Pt3D& a);
