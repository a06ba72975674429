// Dragging a dimension's text while a tool waits for its next point: while
// the cursor rests on the text of the selected dimension the tool's input
// pauses and the cursor shows shape 20; pressing there and moving drags the
// text. Each drag is one undo command that records the dimension first, so
// Undo puts the text back and leaves the dimension.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class DimenClass;

// The cursor shape over a dimension's text.
inline constexpr int16_t DIMTOOL_CURSOR_TEXT = 20;

// 1 when the text was dragged, else 0; a dimension with fewer than two
// definition points is never dragged.
int16_t dimtool_TrackTextDrag(DimenClass* dimension, const Pt3D& point);
// Follows the pressed button, the text with it; one undo command.
void dimtool_DragText(DimenClass& dimension);
// Whether the point lies on the dimension's text: inside its main text's
// screen rectangle or inside its text box in the dimension plane.
int16_t dimtool_IsOverText(const Pt3D& point, DimenClass& dimension, int16_t debug);
