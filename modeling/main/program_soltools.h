// The Solids palettes' part of the program's wiring: "Solids:" with its five
// sub-palettes built at the palette step of start-up, and the five group
// loops as the Solids palette's (tool 130) items. The tools behind the
// sub-palettes' items are registered by their own subsystems' wiring
// (program_primtools.cpp for "SolPrim:"); items without one wait for a click.
#pragma once

void program_InstallSolTools();
void program_RemoveSolTools();
