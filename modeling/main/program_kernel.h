// The kernel interface's part of the program's wiring: the link code's kernel
// and feature questions, curves and their kernel edges, spline files, meshes,
// feature chains' messages, the mesh manager's facets, the raw-triangle
// writer and the kernel data of documents.
#pragma once

void program_InstallKernel();
void program_RemoveKernel();
