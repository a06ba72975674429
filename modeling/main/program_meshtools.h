// The mesh tools' part of the program's wiring: tool 110, and the "Mesh:"
// palette built at start-up into the mesh palette's slot (Window menu item 2).
// Until the Surfaces palette exists, its start-up step builds the mesh
// palette in its place; the surfaces' builder takes that call over.
//
// Defaults that stay, and why: none of the mesh tools' own; the importer
// functions' makers of texts, groups, symbols, polygons, dimension anchors
// and line patterns stay at "not built" until those subsystems land (their
// rows in program_standins.cpp).
#pragma once

void program_InstallMeshTools();
void program_RemoveMeshTools();
