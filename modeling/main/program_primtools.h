// The primitive solid tools' part of the program's wiring: the "Solids:"
// palette with its "SolPrim:" group built at start-up, the Primitives group
// loop as the Solids palette's first item, the tools behind the group's items,
// and the block edit's "AutoRegen" from the feature services' preference.
#pragma once

void program_InstallPrimTools();
void program_RemovePrimTools();
