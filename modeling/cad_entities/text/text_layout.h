// Text layout and measuring: the screen size of a text's font, its lines, its
// width and the box it occupies. Dimensions place and frame their texts with
// TextClass::Layout and TextClass::GetTextWidth; picking, extents and drawing
// use them too. System fonts are measured through the 2D drawing port's text
// metrics, the stroke font from its glyph table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

// The most lines a text is split into.
inline constexpr int TEXT_MAX_LINES = 40;

// The height in screen pixels in the current view: 12 without one; while
// printing the height is first divided by the printing scale; truncated, at
// most 500.
int16_t text_HeightToPixels(double height);
// The lines of a text: a new line at CR LF and at backslash P; at most
// maxLines lines (later breaks join the last line), each of any length.
std::vector<std::string> text_SplitLines(const std::string& text, int maxLines = TEXT_MAX_LINES);
// Whether the text holds a CR LF or backslash-P break.
bool text_HasLineBreak(const std::string& text);
// The line with the most characters (the first of equals); a text without the
// backslash-P form is one line, CR LF included.
std::string text_LongestLine(const std::string& text);
// Makes the box (corners as TextClass::Layout gives them) of a text of n lines
// cover them all: the first line stands on the origin's baseline and each
// further line one height lower, so the bottom corners go down by (n - 1)
// heights along the up direction.
void text_ExtendBoxForLines(const std::string& text, const Pt3D& upDirection, double height, Pt3D corners[5]);
// The length in view units of a vertical run of pixels in the current view;
// 0.1 without one.
double text_PixelsToViewLength(int pixels);
// The advance of a stroke-font character in units of the text height.
double text_StrokeAdvance(unsigned char code);
