// The points' part of the program's wiring: the regenerations of generator
// points with their first child handed to the edit bar, the point palette's
// builder and the clicks on layer buttons in the views. The Point tool is reached from the line palette under
// the Tools palette's Line button; its option is a remembered tool option.
#pragma once

void program_InstallPoints();
void program_RemovePoints();
