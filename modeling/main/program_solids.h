// The solids' part of the program's wiring: solid records in documents, solids
// made from kernel bodies, and what lower layers ask of solids: the solids
// port (painted face colours, history holders and their regeneration, the trim
// arrows of curves, facet parameters, the notices around a view rotation), the
// mouse gestures' edge curves and the Pen menu's face counts and undo records;
// the selection's edge entities of a solid (the edge curves it keeps for its
// display, each carrying its edge id) and the extents of a solid's marked
// faces and edges; and the document's step after a read that rebuilds the
// solids whose kernel data could not be read.
// The link code's history walks, the entity model's solid questions, the
// kernel interface's feature lookup and the undo history's solid records are
// answered in program_kernel.cpp and program_views.cpp, whose services they
// extend. The photorender services of solids (render properties passed
// between histories, the render primitive freed with the facets) are
// installed with the photorender data (program_photorender.cpp). The
// selection's model answers a group's members and its lock from the group
// functions and the active drawing view's entities from the drawing views
// (program_drawingviews.cpp); it looks up no edge entity of a kernel surface,
// so none of theirs is found. The extents measure a drawing view through its
// own camera; their excluded-layer text is the defaults' own answer.
#pragma once

void program_InstallSolids();
void program_RemoveSolids();
