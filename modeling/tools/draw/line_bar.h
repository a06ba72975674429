// The line edit bar: eight typed-value fields (the start point, the vector to
// the end, the length and the angle in the work plane) that follow the line
// being drawn or the line made last. Confirming typed values changes that
// line in one undo command, or, with no line, makes a new one; the same bar
// serves a line that the selection holds alone.
//
// A typed edit that would leave the line without length (start and end one
// and the same point) is refused with a beep and changes nothing, as the
// drawing tools refuse such a line.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;

// The eight fields with the current values, the focus on X, and
// line_BarApply as the bar's handler.
void line_SetupBar();
// The values from a line's points 0 and 1, shown.
void line_FillBar(EntData* line);
// Shows the values with the given kinds (null: the line kinds).
void line_ShowBar(const uint8_t* kinds);
// The typed-value handler (live 1: the bar applies on its own, nothing changes).
int16_t line_BarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The bar for an existing line that the selection holds alone (the
// selection is left as it is).
void line_AttachToBar(EntData* line);
// The angle of a direction in the active work plane, degrees in [0, 360).
double line_PlaneAngle(const Pt3D& direction);
