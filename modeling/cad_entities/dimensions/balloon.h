// Balloons and leader notes (kinds 'T' to '[' and 'g'): a leader with an
// arrowhead from a point on a feature (def point 0, the tip) to an elbow (def
// point 1), an optional landing along the plane's X axis, and at its end an
// outline with one text (piece 0) or two texts split by a divider (pieces 0
// and 1). Kind 'g' is a leader note: no outline, the text beside the landing.
//
// Fields: FirstOffset holds the balloon size D (every outline is laid out in
// a D x D box), ArrowLeader the landing length, ArrowType/Length/Height the
// arrowhead, PlaneX/PlaneY/PlaneNormal the outline's plane. Lengths are the
// stored values, without the drawing-view scale.
//
// Display points: 0 the tip, 1 the elbow, 2 the end of the landing line, 3
// the box's upper-left corner, 4 its lower-right corner.
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// The points of the circle outlines and of each half circle of the slot.
inline constexpr int BALLOON_CIRCLE_POINTS = 32;
inline constexpr int BALLOON_SLOT_ARC_POINTS = 20;

// The box's upper-left and lower-right corners and the landing end; the
// leader direction s = unit(P1 - P0) . X into *direction (s >= 0 runs right).
// False (outputs untouched) with fewer than two def points.
bool balloon_ComputeBox(const DimenClass& balloon, double* direction, Pt3D* upperLeft, Pt3D* lowerRight,
                        Pt3D* landingEnd);
// Follows a curve parent (LINK_DIMENSION): the tip slides to the curve point
// closest to it and the elbow keeps its offset from the tip. Then the texts
// are placed in the box. 1.
int balloon_Regenerate(DimenClass& balloon, bool full);
// The five display points. 1, or 0 with fewer than two def points.
int balloon_SetDisplayPoints(DimenClass& balloon);
// Leader, arrowhead, landing and outline (the texts are drawn by the pieces).
void balloon_Draw(DimenClass& balloon, int mode);
// The same geometry as plain curves in the balloon's attributes.
void balloon_GetDisplayLines(const DimenClass& balloon, std::vector<std::unique_ptr<EntData>>* out);
// A move (kind 1) moves the marked def points, or the elbow alone without
// marks; it is a whole transform when every point is marked or the entity is
// flagged to move whole. Kinds 2 and 3 transform points, plane and pieces.
void balloon_Transform(DimenClass& balloon, int kind, const Matrix3D& matrix);
// The polylines of the kind's outline (with the divider or connector it
// draws), from the display points: their points one after another in
// *points, the number of points of each in *sizes (both cleared first, their
// storage kept, so that a frame of balloons allocates nothing). Kind 'g' has none.
void balloon_OutlineRuns(const DimenClass& balloon, std::vector<Pt3D>* points, std::vector<int>* sizes);
// Adds the vector to def point index when the entity has it.
void dim_MoveDefPoint(EntData& entity, int index, const Pt3D& offset);
