// The DXF part of the program's wiring: the import and export drivers installed
// behind the drawing exchange's port, with the default conversions and the
// import log opened through the desktop.
#pragma once

void program_InstallDxf();
void program_RemoveDxf();
