// The solids' part of the program's wiring: solid records in documents, solids
// made from kernel bodies, and the solids port, which the solid entities answer
// (painted face colours and history holders).
#pragma once

void program_InstallSolids();
void program_RemoveSolids();
