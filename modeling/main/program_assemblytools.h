// The assembly tools' part of the program's wiring: the "Assembly:" palette
// as the palette set-up's assembly step, tool 201 running the tool of its
// current item, and the tools' state (offset, direct-move flag) starting
// clear; the tools' Control-key handler never outlives the services.
#pragma once

void program_InstallAssemblyTools();
void program_RemoveAssemblyTools();
