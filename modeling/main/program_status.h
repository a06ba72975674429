// The status window's part of the program's wiring: the cursor and snap state
// made for the run, the status port (every layer's prompts, messages and
// progress) and the documents' status messages. The cursor state's other
// questions reach it through program_input.cpp and program_windows.cpp.
#pragma once

void program_InstallStatus();
void program_RemoveStatus();
