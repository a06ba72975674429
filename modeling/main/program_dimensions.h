// The dimensions' part of the program's wiring: the list of dimension
// standards is built in the start-up step of the "Dimen:" palette (after the
// string table and the font table, whose names it needs) and freed in that
// step's release at shut-down, so it stands for the whole session: documents
// name standards through it, whatever palettes the user has opened.
#pragma once

void program_InstallDimensions();
void program_RemoveDimensions();
