// The stroke font (font id 32000, "Plotter"): the program's own vector font,
// polylines read from "plotter.txt" in data folder 2 ("Environ/") into a table
// of 256 glyphs, one per character code.
//
// The file, line by line: a glyph header "code width" (a line whose first or
// second character is "#" is a comment where a header is expected; the width
// is the advance in units of the text height), a line with the stroke count,
// then for each stroke a line "points pen-kind" followed by 2 x points numbers
// (x y pairs in units of the text height, spread over any lines). Pen kind 1
// draws every point, 2 alternates drawn and moved starting drawn, any other
// kind draws none. Points are stored at 120 units to the text height.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/dpt3d.h"

// The most strokes a glyph may have; a count outside 0..40 ends the reading.
inline constexpr int PLOTTER_MAX_STROKES = 40;
// The most points a stroke may have; a larger count ends the reading.
inline constexpr int PLOTTER_MAX_POINTS = 1000;

struct StrokePath {
    std::vector<DPt3D> points;  // x, y at 120 units to the height; z the glyph's width
    std::vector<uint8_t> pens;  // 1 drawn to the point, 0 moved
};

struct StrokeGlyph {
    float width = 0.0f;  // the advance in units of the text height
    std::vector<StrokePath> strokes;
};

// Empties the table and reads the file (or the given path); without a file
// only code 32 gets a glyph, without strokes. A header whose code is outside
// 0..255, or a stroke or point count out of range, ends the reading: the
// glyphs read so far stay. A glyph defined twice keeps the later one; a glyph
// cut short by the end of the file is dropped.
void plotter_LoadGlyphs();
void plotter_LoadGlyphsFrom(const std::string& path);
// Reads a further glyph file of the same grammar into the table, each glyph
// at its code, and keeps the file: every later loading of the font reads it
// again after the font's own file. The number of glyphs read, -1 when the
// file does not open (it is then not kept).
int plotter_AddGlyphFile(const std::string& path);
// Forgets the further glyph files (their glyphs stay until the next loading).
void plotter_ForgetGlyphFiles();
// Empties every slot.
void plotter_FreeGlyphs();
// The glyph of a code, or null.
const StrokeGlyph* plotter_Glyph(unsigned char code);
