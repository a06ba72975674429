// The profile-solid tools' part of the program's wiring: the tools behind the
// "SolProf:" items Lathe, Extrude, Cutout and Add of the Solids palettes, each
// run through profiletool_Dispatch by its tool code. Sweep, Sweep 2 Rail and
// Pipe are wired by the sweep tools (program_sweeptools.h); Skinned Solid by
// its own tools.
#pragma once

void program_InstallProfTools();
void program_RemoveProfTools();
