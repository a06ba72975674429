// Length dimensions (kind 'i'): the arc length of a curve between a start and
// an end parameter, drawn as a copy of the measured stretch moved sideways by
// FirstOffset, with an arrowhead at each end, an extension line from each end
// of the stretch and the value text at a point the user slides along the line.
//
// Fields: def points 0 and 1 the curve points at the start and end parameter,
// def point 2 the text point on the dimension line; CurveParam the two
// parameters (start not above end after creation); CurveIndex the curve def
// points the ends are tied to (0: not tied); DimFlags 0x01 the side; the
// measured curve is the first LINK_DIM_TEXT parent.
//
// The display points (kind code 6) are point pairs, one segment each: the
// sampled dimension line, then the two extension lines. A dimension whose
// curve is gone is frozen: its display points become its def points and it is
// a fixed drawing from then on (it still moves and transforms whole).
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class CurveClass;
class DimenClass;
class EntData;

// DimFlags bit of the side: set puts the dimension line on the other side.
inline constexpr uint16_t LENDIM_FLIPPED = 0x01;

// The measured curve, or null (the dimension is then frozen, see above).
CurveClass* lendim_GetCurve(DimenClass& dim);
// Whether the dimension is a fixed drawing (its def points hold its lines).
bool lendim_IsFrozen(const DimenClass& dim);
// The start and end parameter: the stored one, or, for an end tied to a
// curve def point (index not 0), that point's parameter on the curve.
double lendim_StartParam(DimenClass& dim);
double lendim_EndParam(DimenClass& dim);
// The unit side direction d = N x T at t (negated for a flipped dimension)
// and the curve point there; (0, 0, 1) without a curve.
Pt3D lendim_OffsetDirection(DimenClass& dim, double t, Pt3D* curvePoint);
// |length of the curve between the parameters|; 0 without a curve.
double lendim_MeasuredValue(DimenClass& dim);
// The texts, the def points P0, P1 and the text point. 1.
int lendim_Update(DimenClass& dim, bool full);
// The number of dimension-line samples for a display mode.
int lendim_SampleCount(int displayMode);
// The display points. 0 without a curve.
int lendim_Tessellate(DimenClass& dim);
void lendim_Draw(DimenClass& dim, int mode);
void lendim_Transform(DimenClass& dim, int kind, const Matrix3D& matrix);
// One line per segment, then the first and last segment again carrying the arrowheads.
void lendim_GetDisplayPieces(const DimenClass& dim, std::vector<std::unique_ptr<EntData>>* out);
// The index of the first def point of the curve within 0.0001 of the point; 0 when none.
int lendim_FindDefPointIndex(EntData* curve, const Pt3D& point);
// No curve, at most three def points and some display points: the display
// points become the def points.
void lendim_FreezeDisplay(DimenClass& dim);
// The segments of the dimension line (pairs from `points`, the first `count`
// points) that stay visible when the line is broken around the text box, in
// the dimension plane (X, Y): polylines, their points one after another in
// *out and the number of points of each in *sizes (both cleared first, their
// storage kept).
void lendim_BrokenRuns(const Pt3D* points, int count, const Pt3D box[5], const Pt3D& X, const Pt3D& Y,
                       std::vector<Pt3D>* out, std::vector<int>* sizes);
