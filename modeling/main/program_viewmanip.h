// The view rotation tool's part of the program's wiring: the trackball
// panel's fixed centre as its pivot, the drawing views' deactivation, and the
// view palette's rotation item and menu command running it, and the facets
// of the shown solids and surfaces prepared before a shaded rotation.
#pragma once

void program_InstallViewManip();
void program_RemoveViewManip();
