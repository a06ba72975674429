// Moving drawing views on the sheet. A view moves with its frame: its two frame corners
// shift and what it shows, its label and the dimensions drawn through its camera come
// along. A view projected from another stays lined up with it: it slides only along the
// line between the two, and when the view it was projected from moves, it follows across
// that line.
//
// Which view is projected from which: a section or auxiliary view from the view it was
// cut from (its parent drawing view), lying across the cutting or fold line; two views
// seen face on at one scale that share a screen axis and show the model origin on one
// line along the other axis (the front view and the views above and beside it). Of two
// such views the one lined up with more views is the one the other was projected from
// (the front view of a sheet), of two equal ones the earlier in the model list.
#pragma once

#include <vector>

#include "modeling/math/pt3d.h"

class AuxViewClass;

// The sheet direction (a unit vector in the sheet's plane) along which `view` lies from
// `from` when one of the two is projected from the other; false when they are not lined up.
bool auxview_LinedUp(const AuxViewClass& from, const AuxViewClass& view, Pt3D* along);
// The view `view` was projected from and the direction between them, or null.
AuxViewClass* auxview_ProjectedFrom(const AuxViewClass& view, Pt3D* along);
// The live views projected from `view`.
std::vector<AuxViewClass*> auxview_ProjectedViews(const AuxViewClass& view);
// The part of an offset a view takes when it is dragged or nudged: along its line when it
// was projected from another view, else all of it.
Pt3D auxview_AllowedOffset(const AuxViewClass& view, const Pt3D& offset);
// Moves the view by the sheet offset its line allows (`locked`) or by all of it, and the
// views projected from it across their lines, these recorded for undo first when `record`
// (into the open command; the view itself is its caller's to record). Views in `skip` are neither locked nor
// carried (they move on their own). Answers the offset the view took.
Pt3D auxview_MoveOnSheet(AuxViewClass& view, const Pt3D& offset, bool locked, bool record,
                         const std::vector<const AuxViewClass*>& skip = {});
