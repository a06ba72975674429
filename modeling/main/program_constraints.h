// The constraints' part of the program's wiring: documents read constraint
// records (type 39) as DCMClass entities, and the dimensions' constraint port
// answers which sketch owns an entity (sketch_OwnerSolid). Three interfaces
// with one provider each answer their sketch questions from the sketch
// queries in their own installers: the solid builders' sketch profile
// (program_text.cpp, sketch_CollectProfile), the context menus' sketch of a
// dimension (program_entmenu.cpp) and the picks' sketch of a curve
// (program_pick.cpp). The port hands a dimension's typed text and a change
// of the document unit to the equations. The open document's equation list
// lives here, saved as the document's constraint section; the driver's
// build hooks add driving dimensions and equations to each model and give
// the solved values back.
#pragma once

void program_InstallConstraints();
void program_RemoveConstraints();
