// Wires the foreign model formats into the document entries and the filters'
// translator port: the Claris CAD reader for file type 98 and the 3D Studio
// reader behind the port's 3DS entry.
#pragma once

void program_InstallExchange();
void program_RemoveExchange();
