// The duplicate tools' part of the program's wiring: the Path, Linear,
// Polar, Spherical and Cylindrical items of the "XForm:" palette. The
// Cylindrical and Spherical Duplicate dialogs stay at their default (listed
// in the stand-in table), which answers Cancel with a status message until
// the modeling and general dialogs land.
#pragma once

void program_InstallDuplicate();
void program_RemoveDuplicate();
