// The UI toolkit's part of the program's wiring: the window layer's services,
// the dialogs, pasting, and every message box of the program (the shell's,
// the file dialogs' alerts and the known-files layer's).
#pragma once

void program_InstallToolkit();
void program_RemoveToolkit();
