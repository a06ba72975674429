// Planes and axes of curves: the plane a curve lies in (with the active work plane
// standing in where a curve defines none), whether a curve is planar or straight,
// the axis of a straight curve, distances between lines, whether two curves or a
// whole list lie in one plane, and an axis for a pair of entities.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// Directions are parallel when |cos| of their angle exceeds this (cos 0.01 rad).
inline constexpr double CURVE_PARALLEL_COS = 0.9999500004166653;
// A curve is planar within this distance of its plane; a list within the second.
inline constexpr double CURVE_PLANAR_TOLERANCE = 0.001;
inline constexpr double CURVE_LIST_PLANAR_TOLERANCE = 0.0005;
// Unit tangents run on smoothly when their dot product exceeds this.
inline constexpr double CURVE_SMOOTH_DOT = 0.999;

// The plane of a curve or point entity: a point of it and its unit normal (either
// output may be null). 1 when the curve defines the plane; 2 when the active work
// plane's normal stands in (points, two-point lines, curves whose tangents are all
// parallel); 0 for null or non-curve entities.
int16_t curve_GetPlane(EntData* curve, Pt3D* normal, Pt3D* point);
// The normal of the plane of the tangents at t1 and t2 and the point at t1: 1; when
// the tangents are parallel the work plane's normal and 0.
int16_t curve_NormalFromTangents(EntData* curve, double t1, double t2, Pt3D* point, Pt3D* normal);
// 1 when the curve lies in a plane (lines, circles, conics and ellipses always;
// others within CURVE_PLANAR_TOLERANCE at ten samples).
int16_t curve_IsPlanar(EntData* curve);
// 1 when the unit tangents at ten samples all stay within CURVE_SMOOTH_DOT of the
// start tangent.
int16_t curve_IsStraight(EntData* curve);

// The unit direction from start to end and the midpoint of a line or a straight
// curve: 1 (either output may be null); 0, outputs untouched, for other curves.
int16_t curve_LineAxis(EntData* curve, Pt3D* direction, Pt3D* midpoint);
// Distance of q from the line through o along the unit vector d (|q - o| for a
// direction shorter than 1e-4).
double GEOM_PointLineDistance(const Pt3D& q, const Pt3D& o, const Pt3D& d);
// Distance between the lines through p1 along d1 and p2 along d2 (unit directions);
// parallel lines give the distance of a point from the other.
double GEOM_LineLineDistance(const Pt3D& d1, const Pt3D& p1, const Pt3D& d2, const Pt3D& p2);
// 1 when the line through m along d lies in the plane through q with unit normal n.
int16_t GEOM_LineInPlane(const Pt3D& d, const Pt3D& m, const Pt3D& n, const Pt3D& q);
// 1 when two planar curves lie in one plane: two straight ones when parallel or
// meeting, a straight one when it lies in the other's plane, others when their
// planes agree.
int16_t curve_AreCoplanar(EntData* a, EntData* b);
// 1 when every curve of the list is planar and lies within
// CURVE_LIST_PLANAR_TOLERANCE of the list's common plane; with `highlight` set every
// offending curve is drawn highlighted.
int16_t curve_ListIsPlanar(kelList* list, int16_t highlight);
// An axis for two entities: a circle's normal and first def point, else the cross
// product of the two entities' first-segment directions and a's first def point.
// 0 for points and entities with fewer than two def points.
int16_t curve_PairAxis(EntData* a, EntData* b, Pt3D* axis, Pt3D* point);
