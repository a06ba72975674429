// The drawing tools' part of the program's wiring: the line palette built
// under the Tools palette's Line button and its loop as that button's tool,
// the point tool behind the palette's Point item, the trim palette under the
// Trim button with its loop as that button's tool, and the points where a
// trimmed curve meets a solid or surface answered by the kernel (the surface
// split and the pieces' pick test stay at their defaults until the surface
// tools land). The tools' remembered options are the preferences manager's
// to restore and save (program_preferences.h). The distance constraints of
// parallels keep their default (none) until sketch mode and its constraints
// exist.
#pragma once

void program_InstallDrawTools();
void program_RemoveDrawTools();
