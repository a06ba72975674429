// The profile-solid tools' part of the program's wiring: the tools behind the
// "SolProf:" items Lathe, Extrude, Cutout and Add of the Solids palettes, each
// run through profiletool_Dispatch by its tool code. Sweep, Sweep 2 Rail and
// Pipe keep the palette's wait for a click until their tools land; Skinned
// Solid is wired by its own tools.
#pragma once

void program_InstallProfTools();
void program_RemoveProfTools();
