// The Solids palettes' part of the program's wiring: "Solids:" with its five
// sub-palettes built at the palette step of start-up, and the five group
// loops as the Solids palette's (tool 130) items. The tools behind the
// sub-palettes' items are registered by their own subsystems' wiring
// (program_primtools.cpp for "SolPrim:", program_proftools.cpp,
// program_sweeptools.cpp and program_splittools.cpp for "SolProf:",
// program_blendtools.cpp, program_holetools.cpp and program_shelltools.cpp for
// "SolFeat:", program_booltools.cpp, program_splittools.cpp and
// program_utiltools.cpp for "SolMisc:", program_facetools.cpp for
// "SolLocal:"); every item has its tool.
#pragma once

void program_InstallSolTools();
void program_RemoveSolTools();
