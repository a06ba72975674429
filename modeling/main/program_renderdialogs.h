// The render dialogs' part of the program's wiring: their start-up and exit,
// and the ports through which the render data, the render pipeline and the
// menus reach them.
#pragma once

void program_InstallRenderDialogs();
void program_RemoveRenderDialogs();
