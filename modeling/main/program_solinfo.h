// The Information menu's part of the program's wiring: menu 137 runs its
// commands; the shell's refresh of the model's menu states and the
// selection's refresh of the menus set its states (program_shell.cpp,
// program_selection.cpp). Its report dialogs are program_analysis.cpp's.
#pragma once

void program_InstallSolInfo();
void program_RemoveSolInfo();
