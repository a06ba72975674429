// The drawing tools' part of the program's wiring: the line palette built
// under the Tools palette's Line button and its loop as that button's tool,
// the point tool behind the palette's Point item, the trim palette under the
// Trim button with its loop as that button's tool, the points where a trimmed
// curve meets a solid or surface answered by the kernel (the surface split and
// the pieces' pick test stay at their defaults until the surface tools land),
// and the tools' remembered
// options, loaded at start-up
// and saved at exit while the General preference "Save Last Tool's Option"
// is on (the preferences manager takes both over once it exists). The
// distance constraints of parallels keep their default (none) until sketch
// mode and its constraints exist.
#pragma once

void program_InstallDrawTools();
void program_RemoveDrawTools();
// Saves the remembered tool options while the preference asks for it (the
// shell's shut-down calls it; the removal saves again, writing nothing when
// nothing changed since).
void program_SaveDrawToolOptions();
