// The duplicate tools' part of the program's wiring: the Path, Linear,
// Polar, Spherical and Cylindrical items of the "XForm:" palette, and the
// dialogs they run: the Spherical Duplicate dialog of the general dialogs and
// the Cylindrical Duplicate dialog of the modeling dialogs.
#pragma once

void program_InstallDuplicate();
void program_RemoveDuplicate();
