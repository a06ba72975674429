// The colour and fill-pattern palettes: the pen-colour palette (251) and the
// fill-colour palette (250), each a grid of the named colours with an
// information strip under it, and the fill-pattern palette (252), a grid of
// pattern swatches. A pick applies to the selection as one undoable command
// or, with nothing suitable selected, becomes the default and is written to
// the preferences file, as the Pen and Fill menus do. The colour palettes
// also replace (press with the option modifier, or on the strip's swatch) and
// rename (on the strip's text) named colours from entry 17 on, rewriting the
// named colour file; the option command cycles the grid size.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/cad_entities/entity/flagdata.h"

class PopUpClass;

// The first named colour that can be replaced or renamed.
inline constexpr int PENUI_FIRST_EDITABLE_COLOR = 17;

// Builds and opens the three palettes (installed as the pen attributes'
// palette builder by penui_RegisterPalettes).
void penui_BuildColorPalettes();
void penui_BuildColorPalette(int16_t id, const char* title);
void penui_BuildFillPatternPalette();
void penui_RegisterPalettes();
void penui_UnregisterPalettes();

// The palettes' callbacks.
void penui_DrawColorPalette(PopUpClass* palette);
void penui_DrawColorInfo(PopUpClass* palette, const Color8& color);
// The strip's text: the named colour's name, else "#RRGGBB" in upper-case hex.
std::string penui_ColorInfoText(const Color8& color);
int16_t penui_ColorPaletteClick(PopUpClass* palette, int on);
// True when the strip claimed the press: a rename refused for want of a
// cell, or an edit that stored and picked its colour already.
bool penui_ColorInfoClick(PopUpClass* palette);
int16_t penui_ColorPicked(PopUpClass* palette);
// True when a new colour was stored in the chosen entry (and picked).
bool penui_EditPaletteColor(PopUpClass* palette);
// -1 when no cell is chosen, 0 when refused or cancelled, 1 when renamed.
int penui_RenamePaletteColor(PopUpClass* palette);
void penui_CycleColorGrid(PopUpClass* palette);
void penui_DrawFillPatternPalette(PopUpClass* palette);
void penui_FillPatternHover(PopUpClass* palette, int on);
int16_t penui_FillPatternPicked(PopUpClass* palette);
