// Tangent Point: a circle of the default radius touching two picked curves.
// After the second pick the first of the candidates is shown (in the model
// list as a preview, not recorded); each press and release of Control shows
// the next one. The shown candidate becomes a real circle, one undo command,
// when the next pair is picked or the tool is left; the others are deleted.
// The candidates are kept in a list that grows with the construction's
// answer.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

void circle_TangentPointTool();
// Lets the user click a curve: true with the curve and the clicked point,
// false when the tool is left first.
bool circle_PickCurve(EntData** curve, Pt3D* point);
int16_t circle_CycleSolutionHook(int16_t code);
// The shown candidate into the model as one command; the others deleted.
void circle_CommitSolution();
