// Curve fitting by point maps: a through-points B-spline fitted to the images of a
// source curve's points until every checked point lies within a tolerance, and the
// entry points built on it (a curve as a B-spline, a curve projected onto a plane,
// two curves joined, a curve mapped onto or offset across a surface, a B-spline of
// a caller's own map).
//
// A point map gives, for a normalised parameter t, the image point and a tangent;
// it may refuse a parameter. The core fit samples the ends (retrying inwards when
// the map refuses them) and nine interior parameters, fits a through-points
// B-spline (kind 1) and then refines it where the map's points stray from it. The
// uniform variant refits at doubling numbers of evenly spaced samples instead.
//
// Every entry point hands its new curve to the caller, who owns it; a fit whose
// final update fails makes nothing and answers false. Inputs are never changed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "modeling/math/pt3d.h"

class BSplClass;
class CurveClass;
class EntData;

// The parameters of one run's point map; fields an entry point does not name stay 0.
struct FitUserData {
    EntData* entityA = nullptr;  // the source curve, or the body the map works on
    EntData* entityB = nullptr;  // the source curve when entityA is a body
    int32_t mode = 0;
    double valueA = 0.0, valueB = 0.0;  // map parameters (angle, distance, side)
    double lastT = 0.0;                 // the previous sample's parameter, or a join's end configuration
    double tolerance = 0.0;
    Pt3D pointA, pointB;      // a plane point and normal, or the previous sample's points
    int16_t endTangents = 0;  // nonzero: the sampled end tangents become fixed end slopes
};

// The image of the source at t and a tangent there; false when the map refuses t.
using FitMap = std::function<bool(double t, FitUserData& data, Pt3D* point, Pt3D* tangent)>;

// One fitting run: the samples in increasing parameter, the fitted B-spline (null
// until the first fit) and the number of samples the refinement may reach.
struct FitContext {
    std::vector<double> params;
    std::vector<Pt3D> points;
    std::vector<Pt3D> tangents;
    BSplClass* result = nullptr;
    int32_t capacity = 0;
    FitUserData* userData = nullptr;

    int32_t Count() const { return static_cast<int32_t>(params.size()); }
};

// Sample capacities of the entry points.
inline constexpr int32_t FIT_DEFAULT_CAPACITY = 250;
inline constexpr int32_t FIT_TO_BSPLINE_CAPACITY = 450;
// Tries of an end sample the map refuses.
inline constexpr int FIT_END_TRIES = 200;

// The core fit: samples and a first B-spline (unless the context starts with one),
// then refinement; the result's update answer (1 on success).
int16_t curve_FitBSpline(FitContext& context, const FitMap& map);
// The uniform variant: samples and a first B-spline as above, then refits at 22,
// 44, ... evenly spaced samples while a check at 50 parameters finds a point farther
// than the tolerance (at most up to 1408 samples).
int16_t curve_FitBSplineUniform(FitContext& context, const FitMap& map);
// Adds a sample in parameter order: the first two go to the front, later ones into
// the first gap whose neighbours' parameters lie strictly around t; one that fits
// no gap is dropped. The capacity doubles when the count reaches capacity - 1.
void fit_AddSample(FitContext& context, double t, const Pt3D& point, const Pt3D& tangent);
// The map at t, retried up to FIT_END_TRIES times: from t = 0 each retry moves up by
// a tenth of the tolerance, from t = 1 down by as much, any other t is retried as
// it is. True with the point and tangent of the call that succeeded.
bool fit_MapWithRetry(const FitMap& map, FitUserData& data, double t, Pt3D* point, Pt3D* tangent);

// A B-spline fitted to the caller's map (tolerance 0.001, end slopes fixed); the
// user data is copied.
bool curve_FitByFunction(FitUserData userData, const FitMap& map, BSplClass** result);
// The curve as a through-points B-spline within 0.001, or, with tryLine, a line
// between its ends when its points at tenths are collinear with them.
bool curve_ToBSpline(CurveClass* curve, CurveClass** result, bool tryLine);
// The perpendicular projection of the curve onto the plane as a B-spline within
// 0.0025; false (nothing made) when the curve projects to a point.
bool curve_ProjectToPlane(CurveClass* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                          CurveClass** result);
// One curve joining a and b: the kernel's join (a kernel-backed curve with a's
// attributes), else a B-spline fitted over both, running along a then b in the
// directions their nearest ends give. The inputs are not changed.
bool curve_JoinCurves(CurveClass* a, CurveClass* b, double tolerance, CurveClass** result, int16_t mode);

// The curve's x and y taken as fractions of the parameter box of the body's first
// face: a B-spline of the images (tolerance 0.0025); with `straight`, a line between
// the images of the curve's ends. False when a face evaluation fails.
bool curve_MapOntoSurface(EntData* body, CurveClass* curve, bool straight, CurveClass** result);
// The curve offset across the body's surface by a distance, turned by an angle
// (degrees) about the curve's tangent; mode nonzero offsets along the surface's
// parameter direction most nearly square to the curve. Samples where the offset
// would fold over are skipped.
bool curve_OffsetAcrossSurface(EntData* body, CurveClass* curve, double angle, double distance, int32_t mode,
                               CurveClass** result);
// Two offsets across the surface at 0.01, turned by +1 and -1 degree: true only when
// both are made (the first is handed out even when the second fails).
bool curve_OffsetStrip(EntData* body, CurveClass* curve, CurveClass* results[2]);
// A boundary curve of a face moved into the face by a distance measured along it.
bool curve_OffsetOnBody(EntData* body, CurveClass* curve, double distance, CurveClass** result);
