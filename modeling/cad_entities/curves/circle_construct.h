// Circles made from points and curves, and where circles meet circles and
// segments: the constructions behind the circle, arc, fillet and corner tools,
// circle breaks, curve conversion and the kernel links.
//
// Every construction answers a new entity that the caller owns (not yet in the
// model list), or null; a circle made on the way to a failure is deleted, so no
// half-made entity is ever handed out. Angles are degrees, distances model units.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"

// Kinds of circle_FromThreePoints.
inline constexpr int16_t CIRCLE_MAKE_CIRCLE = 1;  // a full circle through the points (subtype 3)
inline constexpr int16_t CIRCLE_MAKE_ARC = 2;     // an arc from the first through the second to the third (8)
inline constexpr int16_t CIRCLE_MAKE_CENTER_POINT = 5;  // centre and a point on the circle (2)

// The most intersection points circle_FilletTwoCurves considers.
inline constexpr int CIRCLE_MAX_INTERSECTIONS = 50;

// A circle or arc through three points, in the plane of `normal` when given,
// else of the points themselves (p0 -> p1 -> p2 counterclockwise). With a target
// circle that circle is redefined instead of making one. Kind 5 takes the first
// two points as centre and point. Null when the points make no circle (collinear
// or coincident) or it cannot be updated; a target is then left unchanged.
CircleClass* circle_FromThreePoints(const Pt3D points[3], int16_t kind, CircleClass* target,
                                    const Pt3D* normal);
// A subtype-2 circle about points[0] through points[1] in the active work plane
// (the XY plane without one); null when the points coincide.
CircleClass* circle_FromCenterAndPoint(const Pt3D points[2]);
// A subtype-5 arc about points[0] from points[1] turning by `sweep` degrees about
// the part of normalDir square to the start direction; null when it cannot be made.
CircleClass* circle_ArcFromCenterAndStart(const Pt3D points[2], const Pt3D& normalDir, const Pt3D& xDir,
                                          double sweep, uint8_t displayMode);

// Where two coplanar circles or arcs meet: 1 with *count points (0, 1 or 2) in
// points[], points on both arcs only; 0 for concentric circles and circles that
// do not reach each other; -1 when the planes are not parallel (another method
// must answer).
int16_t circle_IntersectCircles(const CircleClass& a, const CircleClass& b, int16_t* count, Pt3D points[2]);
// Where a circle meets the segment s0 s1 (the whole line when unbounded): 1 when
// there is at least one point, *count of them in points[]. A line that misses
// the circle gives none. A segment off the circle's plane is asked of the kernel.
int16_t circle_IntersectSegment(CircleClass& circle, const Pt3D& s0, const Pt3D& s1, bool unbounded,
                                int16_t* count, Pt3D points[2]);

// The circle a curve is, within a tolerance at 50 samples: a full circle
// (subtype 2) for a closed curve, else an arc (subtype 8) through its start, the
// point at t = 0.3 and its end; null when the curve is no circle.
CircleClass* circle_FromCurve(CurveClass& curve, double tolerance);

// The circle touching three curves near the three picks: iterated first, then
// asked of the kernel. A full circle (subtype 3) or, with `arc`, an arc (4)
// through the three touching points; null when neither finds one.
CurveClass* circle_TangentToThreeCurves(CurveClass* const curves[3], const Pt3D picks[3], bool arc);
// A circle through points[1] and points[2] that touches the curve near
// points[0] (one correction step).
CircleClass* circle_ThroughTwoPointsTangent(CurveClass& curve, const Pt3D points[3], bool arc);
// A circle through points[1] touching curve a near points[0] and curve b near
// points[2]; null when 10 iterations do not converge.
CircleClass* circle_TangentToTwoCurvesThroughPoint(CurveClass& a, CurveClass& b, const Pt3D points[3],
                                                   bool arc);
// The point where a circle about `centre` touches the curve: the foot of the
// centre on it (for a circle the opposite point when that lies nearer the
// estimate and on the circle). 0 when the foot is not on the curve.
int16_t circle_TangencyPoint(CurveClass& curve, const Pt3D& centre, const Pt3D& estimate, Pt3D* point);
// 1 when the circle's def points 0 and 2 are the touching points on a and b
// within 0.00001.
int16_t circle_TangencyConverged(CircleClass& circle, CurveClass& a, CurveClass& b);

// The fillet of a radius between two coplanar curves on the side of the hint:
// a full circle, or with `arc` the arc between the touching points; null when
// the offsets of the curves do not meet.
CircleClass* circle_FilletTwoCurves(double radius, CurveClass* const curves[2], const Pt3D& hint, bool arc);
// Every circle of the radius touching both curves on the side of the hint (for
// two circles also those touching from inside), appended to out.
void circle_TangentCirclesOfRadius(double radius, CurveClass* const curves[2], const Pt3D& hint,
                                   std::vector<CircleClass*>* out);
