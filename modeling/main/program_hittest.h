// The hit tests' part of the program's wiring: the hit-test port answered by
// the hit tests in the current view, and the selection handles' sources.
//
// The pick request belongs to the selection set and is read through the
// PickRequestReader installed here. The key points of solids and kernel
// surfaces come from their snap point caches (program_snap.cpp) and a
// picture's corner flag from the picture entity (program_pictures.cpp), whose
// handle sources those installers put in place.
#pragma once

void program_InstallHitTests();
void program_RemoveHitTests();
