// Radius and diameter dimensions: '\\' radius with its leader from the knee
// to the curve, ']' radius with its leader from the centre out through the
// curve, '^' diameter as '\\', '_' diameter across the whole circle.
//
// Def points: P0 the centre of the measured curve, P1 the curve point where
// the leader meets the curve, P2 the text point at the end of the shoulder.
// FirstOffset is the radial leg from P1 to the knee, NextOffset the shoulder
// from the knee to P2, which always runs along PlaneX. The measured curve is
// the first LINK_DIMENSION parent: a circle, an ellipse, or a drawing view's
// line of a circular model edge.
//
// Display points: '\\' '^' P1, K, A; ']' P0, P1, K, A; '_' Q, P0, P1, K, A
// (K the knee, A the text anchor, Q the far end of the diameter).
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// |P1 - P0| (for an ellipse the nearer of its radii, the Y radius on a tie),
// doubled for the diameters.
double raddim_MeasuredValue(const DimenClass& dim);
// Where the radial line through P0 and P1 meets the shoulder's line through
// P2 along PlaneX; P1 when the radius is within 0.99 of the shoulder or the
// lines do not meet.
Pt3D raddim_Knee(const DimenClass& dim);
// The text anchor: purpose 1 for the text layout, 2 for the leader.
Pt3D raddim_TextAnchor(const DimenClass& dim, int purpose);
// The measured curve's centre and radius for the curve point *curvePoint
// (which an ellipse moves onto itself along the ray from its centre). False
// for a parent that gives no circle.
bool raddim_CurveCentre(const DimenClass& dim, EntData& curve, Pt3D* curvePoint, Pt3D* centre,
                        double* radius);
// For '\\' and '^' on a curve: a curve point off the curve's ends goes to
// the curve's middle and the points are completed again.
void raddim_KeepOnArc(DimenClass& dim, EntData& curve);
// Fewer than 3 def points: the text point (and from one point the centre) completed.
void raddim_CompletePoints(DimenClass& dim);
// Follows the measured curve (when full), keeping the leader's lengths and
// sides, then builds and lays out the texts. 0 when the curve gives no circle.
int raddim_Regenerate(DimenClass& dim, bool full);
// The main text and the pieces around it, by the text placement.
void raddim_LayoutText(DimenClass& dim);
int raddim_Tessellate(DimenClass& dim);
void raddim_Draw(DimenClass& dim, int mode);
void raddim_Transform(DimenClass& dim, int kind, const Matrix3D& matrix);
// The leader's segments as lines (arrowheads in their pens), and the frame
// or underline of tolerance modes 7 and 8.
void raddim_GetDisplayPieces(const DimenClass& dim, std::vector<std::unique_ptr<EntData>>* out);
// Moves def point i by the offset and keeps the leader consistent.
void raddim_MovePoint(DimenClass& dim, int i, const Pt3D& offset);
