// The mesh tools' part of the program's wiring: tool 110, and the "Mesh:"
// palette built at start-up into the mesh palette's slot (Window menu item 2).
// The surfaces' builder builds the mesh palette in its place among the
// Surfaces sub-palettes (program_surftools.cpp).
#pragma once

void program_InstallMeshTools();
void program_RemoveMeshTools();
// Builds the "Mesh:" palette hidden into its slot.
void program_BuildMeshPalette();
