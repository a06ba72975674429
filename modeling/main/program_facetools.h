// The face tools' part of the program's wiring: the nine tools are
// registered as the Face Opts group's items ("SolLocal:"), and their
// remembered values start at their defaults (round metric ones for metric
// documents).
#pragma once

void program_InstallFaceTools();
void program_RemoveFaceTools();
