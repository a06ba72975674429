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
