// The extrusion vector dragged out of a profile's plane: a press, a drag and
// a release (or two clicks) give a first point and the cursor, and the
// vector runs from the first point along the profile's normal to where the
// cursor shows its depth. In a view that sees the normal at an angle the
// depth is the point of the normal line through the first point nearest to
// the cursor's line of sight; in a view that looks along the normal (a
// profile on the work plane seen from the Top view), where no depth shows,
// the dragged distance on the screen is the length, towards the viewer when
// the cursor went up the screen, away from the viewer when it went down.
// The cursor is the pointer itself (the grid's and the alignment lines'
// snaps move it in the work plane, which says nothing of a depth); a second
// point snapped onto an entity is the end the user aimed at, and the vector
// runs to it as it is.
// A rubber-band arrow shows the vector while the cursor moves.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

// The vector of a cursor point, from the first point, out of the plane of
// the unit normal, seen through the current view; `aimed` when the cursor
// snapped onto an entity (the vector then runs to the cursor point as it is).
Pt3D profile_DragVectorOf(const Pt3D& first, const Pt3D& cursor, const Pt3D& normal, bool aimed);

// The dragged vector out of the profile's plane (the work plane's for a
// profile without one), with the prompt shown; false when the user left the
// tool or gave fewer than two points.
bool profile_DragOutOfPlane(uint32_t prompt, EntData* profile, Pt3D* vector);
