// Text output of the 2D drawing layer: strings and formatted numbers at a
// baseline point, measuring, word-wrapped text boxes and inverting labels.
//
// Text is drawn into the current port in the port's font (win2d_SetFont) and
// text colour (which the layer keeps equal to the current colour); with the
// port's background mix opaque, the text's cell is filled with the background
// colour first. Texts are Windows-1252. Without a port or a text nothing is
// drawn and measuring answers 0.
//
// Labels are short texts drawn by inverting the picture under their glyphs, so
// that drawing the same label again at the same point removes it (cursor and
// selection feedback). Each distinct text and bold flag is rendered once, 10
// pixels high in the default interface font, into a bounded cache from which
// the least recently used label leaves first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/appstate/appsettings_textfont.h"

// Draws the text with its baseline at y and its left edge at x.
void win2d_DrawText(int16_t x, int16_t y, const char* text);
// Draws the value right-aligned in width characters (as "%*ld" in the C
// locale). The text is at most 31 characters: a wider width is cut to 31.
void win2d_DrawNumber(int16_t x, int16_t y, int32_t value, int16_t width);
// Draws the value with precision decimals right-aligned in width characters (as
// "%*.*f" in the C locale); a value whose text would pass 31 characters is
// written in the scientific form, and nothing is drawn when even that does not fit.
void win2d_DrawReal(int16_t x, int16_t y, double value, int16_t width, int16_t precision);
// The texts the two operations above draw.
std::string win2d_FormatNumber(int32_t value, int width);
std::string win2d_FormatReal(double value, int width, int precision);
// The text's width in the port's font, and its height into height when given
// (a null text has length 0); 0 without a port.
int16_t win2d_TextWidth(const char* text, int16_t* height);
// Text drawn from a cache of the port font's glyphs: each character is
// rendered once per font into a mask of pixel runs, and a text's characters
// stand at the font's advance widths with the kerning of each pair (the pair's
// width measured once). Only the characters from index from on are drawn, at
// the places they have in the whole text (and the one before them when its
// look depends on its neighbour: a kerned pair or a glyph reaching past its
// advance), and the window is told only of their area; so an echo that grows
// by one character costs that character.
// With the port's background mix opaque each character's cell is filled with
// the background colour first. Answers the width of the whole text.
int16_t win2d_DrawCachedText(int16_t x, int16_t y, const char* text, std::size_t from);
// The width of the first count characters of the text in the cached glyphs'
// placing (the column just right of them), and the font's height into height
// when given; 0 without a port.
int16_t win2d_CachedTextWidth(const char* text, std::size_t count, int16_t* height);
// The number of fonts whose glyphs are cached (tests).
int win2d_CachedFontCount();
// The same in the given font (which becomes the port's font).
int16_t win2d_TextWidthStyled(TextFontSpec font, const char* text, int16_t* height);
// Selects the application's current text font into the port.
void win2d_UseGlobalFont();
// Unless printing, makes table window n's context the port when n is a valid
// window; selects the given font and draws the text word-wrapped into the
// rectangle, aligned 0 left, 1 centred, 2 right. Answers 1.
int16_t win2d_DrawTextBox(int16_t n, TextFontSpec font, int16_t alignment, int16_t left, int16_t top,
                          int16_t right, int16_t bottom, const char* text);
// Draws the text as an inverting label with its baseline at y.
void win2d_DrawLabel(int16_t x, int16_t y, const char* text, int16_t bold);
// Empties the label cache.
void win2d_FreeLabels();
// The number of cached labels, and the most the cache keeps.
int win2d_LabelCount();
inline constexpr int WIN2D_LABEL_CACHE_LIMIT = 256;
