// Section-view markers ('c' horizontal cut with legs along PlaneY, 'd'
// vertical cut with legs along PlaneX, 'e' a cut in any direction with legs
// square to it) and aligned section markers ('j', a bent cutting path with a
// leg square to its first and to its last segment).
//
// Section markers: def points 0 and 2 the ends of the cutting line, def
// point 1 the cut point on it; 'j': def points 0 .. n-3 the path, the last
// two stored unused. ToleranceMode is the reversed flag (legs and arrows on
// the other side), MarkerStyle 0 draws the arrows onto the line's ends with
// thick end marks, any other style arrows at the legs' outer ends;
// FirstOffset is the leg length; pieces 0 and 1 the two labels.
//
// Display points: 'c' 'd' 'e' D0 = P0 + V L, D1 = P0, D2 = P2, D3 = P2 + V L,
// D4 = P0 - V L, D5 = P2 - V L (V the leg direction, L the signed leg
// length); 'j' D0 = P0 - u0 L, D1 = P0, D2 = Pe, D3 = Pe - ue L.
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// The reversed flag (kept in ToleranceMode as 0 or 1).
void secdim_SetReversed(DimenClass& marker, int flag);
bool secdim_IsReversed(const DimenClass& marker);
// The fewest def points of the kind: 3 for 'c' 'd' 'e', 4 for 'j'.
int secdim_MinDefPoints(uint8_t kind);

// Display points, then the labels, then the section view's name. 1.
int secdim_Update(DimenClass& marker, bool full);
int secdim_Tessellate(DimenClass& marker);
void secdim_Draw(DimenClass& marker, int mode);
// Moves def point 0 or 2 by the offset and back onto the cutting line. 0
// when moved, 1 for another index.
int secdim_MoveEndPoint(DimenClass& marker, int index, const Pt3D& offset);
void secdim_Transform(DimenClass& marker, int kind, const Matrix3D& matrix);
// What is drawn: the legs with their arrowheads, the cutting line (the bent
// path of 'j') and style 0's end marks.
void secdim_GetDisplayPieces(const DimenClass& marker, std::vector<std::unique_ptr<EntData>>* out);

int asecdim_Update(DimenClass& marker, bool full);
int asecdim_Tessellate(DimenClass& marker);
void asecdim_Draw(DimenClass& marker, int mode);
// 'j''s own drags: an end of the path slides along its end segment, a
// middle point of the path moves alone, the two stored points do not move.
void asecdim_Transform(DimenClass& marker, int kind, const Matrix3D& matrix);
