// The light tools' part of the program's wiring: the "Light:" palette's
// builder and tool 112, and the message box, beep and view redraw the tools
// ask for.
#pragma once

void program_InstallLightTools();
void program_RemoveLightTools();
