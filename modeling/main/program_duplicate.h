// The duplicate tools' part of the program's wiring: the Path, Linear,
// Polar, Spherical and Cylindrical items of the "XForm:" palette, and the
// Spherical Duplicate dialog they run. The Cylindrical Duplicate dialog stays
// at its default (listed in the stand-in table), which answers Cancel with a
// status message until the modeling dialogs land.
#pragma once

void program_InstallDuplicate();
void program_RemoveDuplicate();
