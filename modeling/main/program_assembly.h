// The assembly solids' part of the program's wiring: the rebuild's stage 6
// builds subtype-45 solids with the assembly builder; removed, the stage
// falls back to its log line and keeps the solid's body.
#pragma once

void program_InstallAssembly();
void program_RemoveAssembly();
