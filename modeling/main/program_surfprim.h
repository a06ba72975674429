// The surface primitive tools' part of the program's wiring: the "SurfPrim:"
// palette built under the first item of "Surfaces:" and that item's loop,
// which runs the palette's chosen tool (the Plane tool of item 0 among them).
#pragma once

void program_InstallSurfPrim();
void program_RemoveSurfPrim();
