// Parallel: the user presses on a line (also a solid's edge line), drags a
// parallel copy to where it should lie and releases; the edit bar shows the
// distance meanwhile. A typed distance moves the parallel just made to that
// distance, or, with none attached, makes a new one on the side of the last
// drag point. Each parallel is one undo command and is offered to the
// constraints as a distance from its source.
//
// A typed distance of (nearly) zero would put the parallel on its source: it
// is refused with a beep.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;

// The tool of palette item 3.
void line_ParallelTool();
// The line under the cursor, with the entity that owns it (a solid for an
// edge) and its edge id; null (status 314 for a curve that is not a line).
CurveClass* line_PickParallelSource(EntData** owner, int32_t* edgeId);
// Drags a parallel of the source from the pressed point until the button is
// released; the parallel made (the caller owns it; null when none) and the
// dragged distance.
CurveClass* line_DragParallel(CurveClass* source, const Pt3D& pressed, double* distance);
// The distance field's handler.
int16_t line_ParallelBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The source line of typed distances and the side point (tests).
void line_SetParallelSource(CurveClass* source, const Pt3D& side);
CurveClass* line_ParallelSource();
