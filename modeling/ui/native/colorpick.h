// The colour chooser: the system colour dialog (a QColorDialog) picking one
// colour, starting from a colour-palette entry or an explicit colour, with 16
// custom colours kept from one run of the program to the next in the
// preferences file's section "CustomColors" (keys "RGB000" to "RGB015", each
// "red,green,blue"; white is not stored: a white colour deletes its key and a
// missing key reads as white).
//
// The dialog runs on the program's own loop (the event getter), never on a Qt
// modal loop. Custom colours are colour references, palette-relative
// (0x02000000 | blue << 16 | green << 8 | red).
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

inline constexpr uint32_t WIN2D_CUSTOM_WHITE = 0x02FFFFFFu;

// Shows the dialog over the owner (a window-table index, a toolkit dialog
// window's handle, else the frame) starting from palette entry paletteIndex
// when it is 0..255, else from *color. OK writes the choice into *color,
// saves the custom colours when they changed and answers 1; Cancel answers 0
// and changes nothing, the file included.
int16_t win2d_ChooseColor(int16_t paletteIndex, Color8* color, intptr_t owner);
// Fill or write count custom colours (a null array or a zero count is
// reported to the log).
void win2d_LoadCustomColors(uint32_t* colors, int16_t count);
void win2d_SaveCustomColors(const uint32_t* colors, int16_t count);
