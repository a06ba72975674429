// The sweep tools' part of the program's wiring: the tools behind the
// "SolProf:" items Sweep, Sweep 2 Rail and Pipe, each run through
// profiletool_Dispatch by its tool code.
#pragma once

void program_InstallSweepTools();
void program_RemoveSweepTools();
