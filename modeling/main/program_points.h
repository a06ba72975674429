// The points' part of the program's wiring: the regenerations of generator
// points, the point palette's builder, the option of the Point tool kept in
// the preferences file, the clicks on layer buttons in the views, and the
// Tools palette's Line item, which runs the Point tool while the point palette
// hangs under it.
#pragma once

void program_InstallPoints();
void program_RemovePoints();
