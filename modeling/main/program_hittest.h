// The hit tests' part of the program's wiring: the hit-test port answered by
// the hit tests in the current view, and the selection handles' sources.
//
// Defaults that stay, and why: the pick request belongs to the selection set
// and is read through its PickRequestReader; until the selection set installs
// one, every request reads as the selection mask does at start-up. The key
// points of solids and kernel surfaces come from the snap point cache, and a
// picture's corner flag from the picture entity; neither is built yet, so
// their handles are the defaults' (none, and no second corner).
#pragma once

void program_InstallHitTests();
void program_RemoveHitTests();
