// Detail-view markers (kind 'f'): the circle drawn on a drawing view around
// the region a detail view enlarges, with its label (piece 0) centred below.
//
// Fields: def point 0 the centre, def point 1 a point on the circle, def
// point 2 the label's place; PlaneX and PlaneY the label's reading
// directions, PlaneNormal the circle's normal. DimFlags 0x01 | 0x02 are set
// once the user moved the label: it then stays where it was put.
//
// The display points are the circle as a closed polygon whose number of
// points follows the display mode (detdim_PointCount).
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// The DimFlags bits of a label moved by hand.
inline constexpr uint16_t DETDIM_LABEL_MOVED = 0x01 | 0x02;

// The circle's points for a display mode: 55, 70, 95, 250, 125 for modes 1
// to 5, 50 for any other.
int detdim_PointCount(int displayMode);
// Places the label below the circle (unless it was moved by hand). 1.
int detdim_Regenerate(DimenClass& marker, bool full);
// The circle's points. 1, or 0 with fewer than 2 def points.
int detdim_Tessellate(DimenClass& marker);
void detdim_Draw(DimenClass& marker, int mode);
// Mode 1 with exactly one marked point moves that point (the label, when
// it is the one, is then fixed); otherwise the whole marker is transformed.
void detdim_Transform(DimenClass& marker, int kind, const Matrix3D& matrix);
// One line per pair of consecutive circle points.
void detdim_GetDisplayPieces(const DimenClass& marker, std::vector<std::unique_ptr<EntData>>* out);
