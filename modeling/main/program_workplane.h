// The work-plane commands' part of the program's wiring: the Work-plane menu
// (menu 133) runs them; the plane key of the input layer, the view tools and
// the shell's refresh of the menu reach them through their services (see
// program_input.cpp, program_shell.cpp); the redraw and the work plane's
// display read their triad and grid switches. Documents keep the stored
// planes (the world, current and named planes) as work-plane entities.
#pragma once

void program_InstallWorkPlane();
void program_RemoveWorkPlane();
