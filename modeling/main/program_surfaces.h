// The kernel surfaces' part of the program's wiring: their document kind, the
// builders of the kinds made from their parents in the surfaces' regeneration
// table (the surface geometry's), the kernel interface's maker of surface entities, and the curve utilities'
// region surfaces (a new surface for a region, an entity seen as one), which
// the surfaces answer over the curve utilities' other services. The kernel
// interface's surface-state question (AcisServices::ASurf_SetState) is answered
// here through the program's kernel services. The surfaces also answer the
// curve tools' questions about the display curves of surfaces and solids (an
// edge curve by id, a copy of a silhouette, a clone of an isoline), the
// Information menu's facet triangles of a surface, and the trim tool's test
// of a surface piece under the pick; a plane surface answers the curve tools'
// and the Information menu's plane questions from the plane entity, and the
// trim tool's other body operations are the drawing tools'
// (program_drawtools.cpp). The undo history's after-change hook
// (UndoServices::SurfaceAfterChange) answers dimensions only
// (program_views.cpp): kernel surfaces get nothing from it until free
// surfaces keep their control data.
#pragma once

#include <cstdint>

class EntData;
struct Pt3D;

void program_InstallSurfaces();
void program_RemoveSurfaces();

// Sets the silhouette setting of a kernel surface, its lock kept
// (ASurfClass::SetState); nothing for any other entity.
void program_SurfaceSetState(EntData* surface, int16_t state);

// The trim tool's test of a kernel surface's piece under a pick: false for any
// other entity (the caller's own test applies), else true with *found set when
// the surface's own pick finds it under the point.
bool program_SurfacePieceAtPick(EntData* piece, const Pt3D& pick, bool* found);
