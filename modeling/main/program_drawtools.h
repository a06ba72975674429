// The drawing tools' part of the program's wiring: the line palette built
// under the Tools palette's Line button and its loop as that button's tool,
// the point tool behind the palette's Point item, the trim palette under the
// Trim button with its loop as that button's tool. Where a trimmed curve
// meets a solid or surface and the split of a surface by curves are answered
// by the kernel, a surface piece under a pick by the surface's own pick
// (program_surfaces.cpp). The tools' remembered options are the
// preferences manager's to restore and save (program_preferences.h). The
// distance constraints of parallels and the constraints of trimmed curves are
// sketch mode's (program_sketch.cpp).
#pragma once

void program_InstallDrawTools();
void program_RemoveDrawTools();
