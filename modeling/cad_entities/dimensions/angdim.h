// Angular dimensions (kind 'S'): the angle between two straight lines in the
// dimension's plane, drawn as an arc about their intersection (the vertex)
// with an arrowhead at each end, two extension lines along the rays and the
// value centred on the arc; the arc is broken where the text stands.
//
// Def points: P0 P1 the first line, P2 P3 the second, P4 the arc point (its
// distance from the vertex is the arc's radius), P5 the reference point that
// chooses which of the four angles is measured. LayoutPts: G0-G1 and G2-G3
// the extension lines; G4.x the number of points of the main arc and G4.y
// the extension arc (0 none, 1 beyond the second ray, 2 before the first).
// The display points are the main arc followed by the extension arc.
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// DimFlags bits the quadrant choice writes.
inline constexpr uint16_t ANGDIM_CLOCKWISE = 0x0800;
inline constexpr uint16_t ANGDIM_SWAPPED = 0x1000;
inline constexpr uint16_t ANGDIM_SECOND_REVERSED = 0x2000;
inline constexpr uint16_t ANGDIM_FIRST_REVERSED = 0x4000;
// The most points of the main arc; the display holds twice as many.
inline constexpr int ANGDIM_MAX_ARC_POINTS = 60;

// Where the two lines meet in the dimension's plane; false for parallel lines.
bool angdim_Vertex(const DimenClass& dim, Pt3D* vertex);
// The angle between the rays from the vertex towards the lines' ends, 0 to
// 180 degrees; 0 with fewer than 4 points or parallel lines. points (when
// given) receives P0, R1, P2, R3 (R1 and R3 the ray ends).
double angdim_MeasuredValue(const DimenClass& dim, Pt3D* points);
// Orders and turns the two lines (out[0..1], out[2..3]) so that the angle
// from the first to the second about the plane's normal holds the
// reference point; with writeFlags the DimFlags bits record what was done.
// 1, or 0 when the lines cannot be found or do not meet.
int angdim_ChooseQuadrant(DimenClass& dim, EntData* first, EntData* second, const Pt3D& reference,
                          Pt3D out[4], int writeFlags);
// P5 onto a point of the main arc, so later regenerations keep its angle.
void angdim_PinQuadrant(DimenClass& dim);
int angdim_Regenerate(DimenClass& dim, bool full);
void angdim_LayoutText(DimenClass& dim);
// 0 for parallel lines (the display stays as it was).
int angdim_Tessellate(DimenClass& dim);
void angdim_Draw(DimenClass& dim, int mode);
void angdim_Transform(DimenClass& dim, int kind, const Matrix3D& matrix);
// The main arc and the extension arc as multi-point lines, the two arrow
// segments, the extension lines.
void angdim_GetDisplayPieces(const DimenClass& dim, std::vector<std::unique_ptr<EntData>>* out);
// Whether p lies within the box (corners c0 lower left, c1 upper left, c3
// lower right), measured in the box's own axes.
bool angdim_InTextBox(const Pt3D& p, const Pt3D box[5]);
