// The primitive solid tools' part of the program's wiring: the tools behind
// the "SolPrim:" items of the Solids palettes (program_soltools.cpp), and the
// block edit's "AutoRegen" from the feature services' preference.
#pragma once

void program_InstallPrimTools();
void program_RemovePrimTools();
