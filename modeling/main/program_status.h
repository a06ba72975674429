// The status window's part of the program's wiring: the cursor and snap state
// made for the run, and the status line behind the documents' status
// messages and the drawing primitives' prompts. The other interfaces that show
// status, progress and the cursor state reach the status window's calls
// through their program adapters (program_services.cpp, program_windows.cpp).
#pragma once

void program_InstallStatus();
void program_RemoveStatus();
