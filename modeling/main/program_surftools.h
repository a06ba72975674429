// The surface tools' part of the program's wiring: "Surfaces:" with its
// sub-palettes built at the surfaces' start-up step (the "Mesh:" palette among
// them, in its place), the five sub-palette loops as the items of tool 120,
// and the surface tools behind their palette items; the "SurfPrim:" palette
// and its loop are the surface primitive tools' (program_surfprim.cpp).
#pragma once

void program_InstallSurfTools();
void program_RemoveSurfTools();
