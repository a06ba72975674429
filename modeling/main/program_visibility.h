// The "Show:" palette's part of the program's wiring: its builder and tool
// entry, and the message box, status line, view redraw and return to the
// selection tool it asks for.
#pragma once

void program_InstallVisibility();
void program_RemoveVisibility();
