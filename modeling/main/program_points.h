// The points' part of the program's wiring: the regenerations of generator
// points.
#pragma once

void program_InstallPoints();
void program_RemovePoints();
