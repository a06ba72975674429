// The face-transform features' part of the program's wiring: faces mode of
// the transform tools makes real carriers and face-transform features, and
// the duplicate tools' face patterns are finished by the same builder.
#pragma once

void program_InstallXFormFaces();
void program_RemoveXFormFaces();
