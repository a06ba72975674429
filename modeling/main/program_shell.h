// The application shell's part of the program's wiring: the shell's services,
// the view module's host, journals, movie capture, the menu bars' rows and
// the dialog procedures.
#pragma once

void program_InstallShell();
void program_RemoveShell();
