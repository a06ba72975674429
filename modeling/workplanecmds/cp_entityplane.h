// Work planes laid on geometry the user points at: the plane normal a picked
// entity offers (a line's direction, a planar curve's plane, a surface's or a
// solid face's normal at the pick), the pick loop of the work-plane commands
// that derives a whole frame from it, and the loop of the transform tools
// that asks for a face of one given solid and makes a plane on it active.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

// The normal the entity offers at a pick: a two-point line alone in the
// selection gives its direction (not normalised: the plane is perpendicular
// to the line); a curve its plane normal; a solid the normal of the face with
// the identifier at (u, v); a kernel surface the normal of its first face at
// (u, v) taken as fractions of the face; a surface of subtype 10 the normal it
// stores. False for every other entity (and a line among other items).
bool cp_EntityNormal(EntData* entity, int32_t faceId, double u, double v, Pt3D* normal);

// Shows the prompt, runs the pick loop and derives a frame from the picked
// items: the first that gives a normal, else two picked lines (the plane of
// both, origin on the first). On success the origin is the item's picked point
// and X, Y complete N to a right-handed frame (unit axes). The selection is
// emptied after the pick and the kept prompt shown again. False (nothing
// written) when no plane came of the pick or the tool was left.
bool cp_PlaneFromEntity(Pt3D* x, Pt3D* y, Pt3D* n, Pt3D* o, const char* prompt);

// Asks for faces of the solid until a pick whose first item is the solid (or
// the tool is left), and lays the current plane on the face: origin at the
// pick, normal the face's, made active with redraw. The answer is the face
// identifier of the item last tried (u, v its parameters); -1 when the tool
// was left before any (nothing changes) or the frame does not span a plane
// (message 859, nothing changes). A pick of the solid without a usable face
// keeps the active frame and makes it the current plane's.
int32_t cp_PlaneFromSolidFace(EntData* solid, double* u, double* v);
