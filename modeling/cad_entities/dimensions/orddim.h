// Ordinate dimensions: '`' X ordinates (measured along PlaneX, leader along
// PlaneY), 'a' Y ordinates (measured along PlaneY, leader along PlaneX) and
// 'b' (both along PlaneX; drawn by its pieces alone). Def point 0 is the
// origin, 1 the feature point, 2 the text point at the leader's end. The
// base of a run (DimFlags DIMFLAG_ORDINATE) stands at the origin and reads
// 0; the other ordinates of the run hang from it by LINK_DIM_ORD_BASE and
// take their origin from it. The leader is four display points with a jog
// in the middle.
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// The distance of the feature point's foot on the measuring axis from the
// origin (the base's origin when the ordinate hangs from one); 0 for a base.
double orddim_MeasuredValue(const DimenClass& dim);
// The origin from the base (a base's feature point onto its origin), the
// texts and their layout. 1.
int orddim_Regenerate(DimenClass& dim, bool full);
// The leader's four points (nothing with fewer than 3 def points). 1 when made.
int orddim_ComputeLeader(DimenClass& dim);
void orddim_Draw(DimenClass& dim, int mode);
// The leader's three segments and the frame or underline of tolerance
// modes 7 and 8.
void orddim_DisplayPieces(const DimenClass& dim, std::vector<std::unique_ptr<EntData>>* out);
// Mode 1 moves the marked points; modes 2 and 3 move the whole dimension.
void orddim_Transform(DimenClass& dim, int kind, const Matrix3D& matrix);
