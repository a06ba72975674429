// The dimensions' part of the program's wiring: the list of dimension
// standards is built in the start-up step of the "Dimen:" palette (after the
// string table and the font table, whose names it needs) and freed in that
// step's release at shut-down, so it stands for the whole session: documents
// name standards through it, whatever palettes the user has opened. The
// entity services (program_views.cpp) answer the dimension font with the
// font of the tools' default style.
#pragma once

#include <cstdint>

void program_InstallDimensions();
void program_RemoveDimensions();

// EntServices::DimensionFontId: the font id of new dimensions.
int16_t program_DimensionFontId();
