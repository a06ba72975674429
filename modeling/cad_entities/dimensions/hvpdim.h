// Linear dimensions: 'M' horizontal, 'N' vertical, 'O' oblique and 'L'
// parallel. From the two measured points P0, P1 and the text point P2 (on
// the dimension line) they lay out two extension lines and a dimension line
// with an arrowhead at each end (LayoutPts G0 ... G9), arrange the text
// pieces around P2 and then fit text and arrowheads inside or outside the
// extension lines, breaking the dimension line around the text.
//
// Layout points: G0-G1 and G2-G3 the extension lines, G4-G5 and G6-G7 the
// dimension-line segments with arrowhead tips at G4 and G7, G4-G8 and G6-G9
// further segments (the inner line when the arrowheads stand outside).
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// The measuring direction u and the offset direction v of the kind.
void hvpdim_GetAxes(const DimenClass& dim, Pt3D* u, Pt3D* v);
// |(P1 - P0).X| for 'M', |(P1 - P0).Y| for 'N', the in-plane distance of P0
// and P1 for 'L' and 'O'.
double hvpdim_MeasuredValue(const DimenClass& dim);
// FirstOffset from P2: the distance of the dimension line from the nearer
// measured point along v, negative on the -v side. Needs 3 def points.
void hvpdim_DeriveFirstOffset(DimenClass& dim);
// P2 moved to FirstOffset (keeping its place along the line).
void hvpdim_PlaceFirstOffset(DimenClass& dim);
// The extension and dimension lines from the def points (a two-point
// dimension gets its P2 here). 1.
int hvpdim_LayoutLines(DimenClass& dim);
// The whole rebuild: follow the parents (when asked), the lines, the texts,
// their layout and fitting. 0 when an
// attachment did not resolve (the points then stay where they were).
int hvpdim_Regenerate(DimenClass& dim, bool followParents);
// Regenerates when the dimension was never laid out.
void hvpdim_EnsureLayout(DimenClass& dim);
// The display points: the drawn segments as pairs.
int hvpdim_Tessellate(DimenClass& dim);
// Moves P0 and P1 to the attached entities' points. 1 when nothing is
// attached or every attachment resolved, 0 when one did not (the points stay).
int hvpdim_FollowParents(DimenClass& dim);
// The point of the attached entity (first or second attachment); false when
// the entity or its edge is gone.
bool hvpdim_ResolveAttachment(Pt3D* point, DimenClass& dim, EntData* parent, bool first);

// Kind 'L' between two curves (a solid standing for its edge of the
// attachment's id): a centre, a start or an end of one and its foot on the
// other, by the attachment codes, else the curves' closest points. False, A and
// B unchanged, unless both curves are there.
bool hvpdim_ParallelFromCurves(DimenClass& dim, EntData* first, EntData* second, Pt3D* A, Pt3D* B);
void hvpdim_Draw(DimenClass& dim, int mode);
void hvpdim_GetDisplayPieces(const DimenClass& dim, std::vector<std::unique_ptr<EntData>>* out);
void hvpdim_GetExtents(const DimenClass& dim, int flags, Pt3D* min, Pt3D* max);
void hvpdim_Transform(DimenClass& dim, int kind, const Matrix3D& matrix);

// The text pieces arranged around P2 (hvpdim_text.cpp). 1.
int hvpdim_LayoutText(DimenClass& dim);
// Text and arrowheads inside or outside, the dimension line split (hvpdim_fit.cpp). 1.
int hvpdim_FitText(DimenClass& dim);
