// The input layer's part of the program's wiring: the input services, the
// tool edit bar's selection, keyboard shortcuts and their commands, the
// palettes, the Pen and Fill menus and palettes, and the shortcut catalogue.
#pragma once

void program_InstallInput();
void program_RemoveInput();
