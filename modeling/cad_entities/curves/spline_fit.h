// Spline fitting and the quintic construction: the numerical routines that tie
// the spline kinds to arbitrary curves and to the kernel.
//
// - curve_FitSpline: a subtype-3 spline (SplineClass) fitted to any curve by
//   adding samples where the spline strays more than 0.005 from the curve.
// - bspl_BuildQuintic: the kernel curve of a points-with-handles B-spline
//   (subtype 4), a quintic B-spline with continuous curvature.
// - curve_ToHandleSpline: the kernel B-spline of a curve as a points-with-handles
//   B-spline, sampled at its knots (curve_KnotSamples).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class BSplClass;
class CurveClass;
class SplineClass;

// The fitting tolerance and the sample capacity of one fitting run.
inline constexpr double FIT_TOLERANCE = 0.005;
inline constexpr int FIT_CAPACITY = 250;

// Fits a new subtype-3 spline (every slope fixed) to the curve: 1 with the
// spline, 0 when none could be made. A curve whose ends lie 0.00001 or more
// apart starts from its two ends, a closed one from t = 0, 0.25, 0.5, 0.75 and 1;
// then the sample of t = k / 100 (k = 1 .. 99) farthest from the spline is added
// while it lies beyond the tolerance, up to 249 samples. A failed evaluation of
// the curve keeps the spline reached so far.
int16_t curve_FitSpline(CurveClass* curve, SplineClass** out);
// The evaluator of the fit: the curve's point and derivative at t; 0 without a curve.
int16_t curve_FitEvaluate(double t, CurveClass* curve, Pt3D* point, Pt3D* tangent);

// The control net of the quintic through n points with handles: 3n control
// points and 3n + 4 knots (0 and n - 1 five times, the values between three
// times), degree 5. False for fewer than two points.
struct QuinticNet {
    std::vector<Pt3D> poles;
    std::vector<double> knots;
};
bool bspl_QuinticNet(const Pt3D* points, const Pt3D* handles, int32_t n, QuinticNet* out);
// Builds the quintic kernel wire of a subtype-4 B-spline from its points and
// handles and gives it to the spline; 1 on success. A failed allocation is
// logged and answers 0.
int16_t bspl_BuildQuintic(BSplClass* spline);

// The samples of curve_ToHandleSpline: at each knot of the curve's kernel
// B-spline that starts a span of 0.001 or more (and at the last knot), the point
// and half the derivative scaled to the span that follows (the last knot: the
// span back to the nearest knot of another value, at least 0.001). 0 without
// B-spline data.
int16_t curve_KnotSamples(CurveClass* curve, std::vector<Pt3D>* points, std::vector<Pt3D>* halfDerivatives);
// The number of knot spans of 0.001 or more.
int32_t bspl_CountKnotSpans(const std::vector<double>& knots);
// A new subtype-4 B-spline through the knot samples of the curve with the
// handles Pi + Di / 2, updated; 1 on success.
int16_t curve_ToHandleSpline(CurveClass* curve, BSplClass** out);

// The distance from p to the nearest point of a cubic Bezier, and its local
// parameter; the fit measures its spline with it.
double spline_SegmentDistance(const Pt3D control[4], const Pt3D& p, double* u);
