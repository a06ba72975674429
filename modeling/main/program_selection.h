// The selection port's part of the program's wiring. The selection set is not
// built yet: the port keeps its stand-in (the entities' selected bytes), except
// that the end of a selection update refreshes the pen menus and palettes and
// the selection handles are drawn by the hit-test library.
#pragma once

void program_InstallSelection();
void program_RemoveSelection();
