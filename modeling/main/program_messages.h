// The message port's part of the program's wiring: every layer's message
// boxes and questions are the shell's message box, which the dialog toolkit
// shows.
#pragma once

void program_InstallMessages();
void program_RemoveMessages();
