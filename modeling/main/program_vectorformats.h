// The vector page formats behind File > Export: the EPS writer's primitives
// installed in the drawing code's hooks and its export registered with the
// document entries.
#pragma once

void program_InstallVector();
void program_RemoveVector();
