// Sketch mode's part of the program's wiring: the sketch-mode port (the
// drafting assistant, axis display, render mode, redraws, palettes, menus,
// the badge picture, messages, the pointer and the tooltip), the driver's
// axis step, and the answers the single-provider interfaces give from their
// own installers: the link services' sketch questions (program_kernel.cpp),
// the undo history's re-solve (program_views.cpp), the input layer's hover,
// press and badge click (program_input.cpp), leaving before a window closes
// (program_windows.cpp) or a File command (program_shell.cpp), the sketch
// window's badge after redraws (program_redraw.cpp, program_viewmanip.cpp),
// the context menus' sketch items (program_entmenu.cpp), the Select tool's
// constrained drag (program_selecttool.cpp), the builders' sketch body
// (program_text.cpp) and the plane surfaces' sketch (program_planes.cpp);
// and the constraints: the constraint palette (tool 206) and its tools, the
// drawing tools' constraint hooks, the spline tools' sketch hook, the kernel
// interface's sketch members, new entities adopted by the open sketch with
// their automatic constraints (program_views.cpp), the mirror's symmetry
// (program_xformfaces.cpp) and a selected offset constraint on the
// data-entry bar (program_selecttool.cpp, program_selection.cpp).
#pragma once

#include <cstdint>

class EntData;
class Matrix3D;
class SurfClass;
class UndoList;
class kelList;
struct Pt3D;

namespace program_sketch {

bool IsActive();
bool SolveActive();
void TrackPointer(int16_t h, int16_t v);
bool HandlePress(int16_t h, int16_t v, int16_t button);
bool BadgeClick(int16_t h, int16_t v);
void LeaveBeforeCommand();
UndoList* DocumentUndoList(UndoList* own);
void DrawBadge();
EntData* SketchFor(EntData& entity, int32_t faceId);
void EditSketch(EntData& sketch);
void DragConstrained(kelList& list, const Pt3D& press);
int16_t BuildSketchBody(EntData& sketch);
void FollowPlane(SurfClass& plane, const Matrix3D& matrix);
// A new entity recorded in the open command: onto the open sketch's layer
// of its kind, a member of it, and through the automatic constraints.
void AdoptNewEntity(EntData& entity);
// After a mirror in sketch mode: the copies tied to their originals.
void MirrorSymmetry(const Pt3D& point, const Pt3D& normal, const kelList& originals, const kelList& copies);
// A lone selected offset constraint takes the data-entry bar; false for others.
bool AttachConstraintToBar(EntData& entity);

}  // namespace program_sketch

void program_InstallSketch();
void program_RemoveSketch();
