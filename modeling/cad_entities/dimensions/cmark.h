// Center marks (kind 'R'): a small cross at the centre of a circle and four
// arms that run from near the centre to a little past the circle. The mark is
// usually the child of its circle (LINK_DIMENSION) and takes the circle's
// centre, radius and plane at each regeneration.
//
// Fields: def point 0 the centre c, FirstOffset the radius r, NextOffset the
// mark size e (how far the arms reach past the circle, never negative),
// PlaneX and PlaneY the directions of the arms.
//
// Display points, 13 in a fixed order that the snap cache reads (X and Y the
// unit plane axes): 0 c; 1..4 c + 0.05 r (X, -Y, -X, Y); 5..8 c + 0.15 r
// (X, -Y, -X, Y); 9..12 c + (r + e) (X, -Y, -X, Y). Segments: 1-3 and 2-4
// (the cross), 5-9, 7-11, 8-12, 6-10 (the arms).
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

inline constexpr int CMARK_POINT_COUNT = 13;
// The mark size a new center mark starts with.
inline constexpr double CMARK_DEFAULT_SIZE = 1.0;

// Stores |size| / the display scale in NextOffset (|size| when raw).
void cmark_SetSize(DimenClass& mark, double size, int raw);
// NextOffset times the display scale (NextOffset when raw).
double cmark_GetSize(const DimenClass& mark, int raw);

// Takes centre, radius and plane from the parent circle, or the centre (and,
// when the view knows them, radius and normal) of a drawing view's line that
// stands for a circular edge. Without a parent, or with any other parent, the
// mark keeps what it has. Always 1.
int cmark_Regenerate(DimenClass& mark, bool full);
// The 13 display points of the table above. 1, or 0 without a def point.
int cmark_Tessellate(DimenClass& mark);
// The 13 points as computed from the def point and fields, into out.
bool cmark_ComputePoints(const DimenClass& mark, Pt3D out[CMARK_POINT_COUNT]);
void cmark_Draw(DimenClass& mark, int mode);
// A mark with a live parent ignores transforms (it follows its circle); a
// free one moves, turns and scales with the matrix.
void cmark_Transform(DimenClass& mark, int kind, const Matrix3D& matrix);
void cmark_GetDisplayPieces(const DimenClass& mark, std::vector<std::unique_ptr<EntData>>* out);
void cmark_GetExtents(const DimenClass& mark, int flags, Pt3D* min, Pt3D* max);
// The snap points: display point 0 and points 9 to 12 (the display points
// are made first when the mark has none). False when the mark has no def point.
bool cmark_SnapPoints(DimenClass& mark, Pt3D* centre, Pt3D arms[4]);
