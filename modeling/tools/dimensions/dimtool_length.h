// The length tool of the "Dimen:" palette: two clicks on a curve (the curve
// the snap locked to) make a length dimension measuring the curve between
// them; the text of the last length can be dragged while the tool waits.
// Clicks that are not both on the snapped curve make nothing.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;
class InputEvent;

// Undo name (text id) of a new length dimension.
inline constexpr uint32_t DIMTOOL_UNDO_LENGTH = 463;

// The palette's tool; it runs until gLeaveTool is set.
void dimtool_Length();
// The length input's callback: the text of the selected last length follows
// the cursor. 0.
int16_t dimtool_LengthInput(InputEvent* record, Pt3D point, int16_t phase);
// A length dimension on the curve between two points on it (each within
// 0.001), the smaller parameter first, one undo step; null when a point is
// off the curve or the dimension could not be laid out.
DimenClass* dimtool_MakeLength(EntData* curve, const Pt3D points[2]);
