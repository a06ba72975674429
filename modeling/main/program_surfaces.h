// The kernel surfaces' part of the program's wiring: their document kind, the
// kernel interface's maker of surface entities, and the curve utilities'
// region surfaces (a new surface for a region, an entity seen as one), which
// the surfaces answer over the curve utilities' other services.
#pragma once

void program_InstallSurfaces();
void program_RemoveSurfaces();
