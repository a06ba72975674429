// The points' part of the program's wiring: the regenerations of generator
// points, the point palette's builder, the option of the Point tool kept in
// the preferences file, and the clicks on layer buttons in the views.
#pragma once

void program_InstallPoints();
void program_RemovePoints();
