// The solids' part of the program's wiring: solid records in documents, solids
// made from kernel bodies, and what lower layers ask of solids: the solids
// port (painted face colours, history holders and their regeneration, the trim
// arrows of curves, facet parameters, the notices around a view rotation), the
// mouse gestures' edge curves and the Pen menu's face counts and undo records,
// and the document's step after a read that rebuilds the solids whose kernel
// data could not be read.
// The link code's history walks, the entity model's solid questions, the
// kernel interface's feature lookup and the undo history's solid records are
// answered in program_kernel.cpp and program_views.cpp, whose services they
// extend. The photorender services of solids keep their do-nothing defaults
// until photorendering lands.
#pragma once

void program_InstallSolids();
void program_RemoveSolids();
