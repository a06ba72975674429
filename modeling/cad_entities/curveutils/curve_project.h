// Projections of curves: a list of curves and points projected onto a plane with
// the B-spline kinds of the inputs kept, def points refitted as a B-spline of a
// kind, a spline of a curve as the current view sees it, the vertices of lines and
// polygons, and a curve turned to run away from another curve's start.
//
// New curves belong to the caller; the inputs are left as they are, except that
// curve_OrientAgainstStart may reverse `other`.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class BSplClass;
class CurveClass;
class EntData;
class SplineClass;
class kelList;

// Projections of the list's curves and point entities onto the plane, appended to
// out in order, each with the source's edge id and attributes. A B-spline of kind
// 1, 2, 3 or 4 (or a NURBS kernel curve, as kind 3) whose projection came back as
// another kind is refitted through the projection's def points as its own kind.
// The normal is turned towards the first entry's start. 1.
int16_t curve_ProjectListToPlane(kelList* in, kelList* out, const Pt3D& planePoint, const Pt3D& normal,
                                 int16_t flag);
// A new B-spline of the kind through (or, kind 3, on) the entity's def points; null
// when none can be made.
BSplClass* curve_RefitAsBSpline(EntData* entity, uint8_t kind);
// A spline fitted to the curve's projection onto the current view's plane (through
// its reference point, along its view direction); null without a view or a fit.
SplineClass* curve_SplineInViewPlane(CurveClass* curve);
// The vertices of a line (its def points) or a polygon (its points) into *points;
// the count (0 for other entities).
int curve_GetPolylinePoints(const EntData* entity, std::vector<Pt3D>* points);
// 1 when `other` crosses the plane through the reference's start, square to its
// start tangent, nearest that start in its first half; unless testOnly, `other` is
// then reversed so the crossing lies in its second half. 0 otherwise.
int16_t curve_OrientAgainstStart(EntData* reference, EntData* other, int16_t testOnly);
