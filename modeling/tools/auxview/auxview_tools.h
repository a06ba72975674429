// The drawing-view tools' operations: a new model view in a rectangle of the sheet (the
// Drawing tool) and the regeneration of stale views (Regen Views).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class AuxViewClass;

// A front view of the model between two sheet points (corners of its frame), seen face
// on in the window, its camera synchronised. Null without a window view.
AuxViewClass* auxview_NewDrawingView(const Pt3D& corner0, const Pt3D& corner1);
// The Drawing tool's pass on two points: the new view appended, regenerated, framed and
// centred on what it shows, recorded as new in one undo step. Null when no view was made.
AuxViewClass* auxview_CreateDrawingView(const Pt3D& corner0, const Pt3D& corner1);

// The live views that missed a regeneration while held, or that wait for one.
int auxview_CountStale();
// Regenerates every stale view and holds it again (regenHold 1.0); answers how many.
int auxview_RegenerateStale();
