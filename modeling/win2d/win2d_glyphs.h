// TrueType glyph outlines: the characters of a text as closed contours of
// points with on-curve flags, for text entities that turn their characters into
// geometry.
//
// Each character's outline is read at a fixed size of 120 pixels in the font of
// the text's style (the font file found through fontconfig, the outline through
// FreeType, whose on and off-curve tags become the flags one to one), laid out
// side by side from x = 0 by the characters' advances, and each contour marked
// as an outer boundary or a hole by its turning sense: the largest contour
// comes first and is outer, and a contour that turns the other way is a hole
// (so the dots of "i", ":" or an accented capital are outer wherever they lie).
//
// A contour lists the points after its first on-curve point, then that point
// again closing it, so the last point is always on the curve.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/appstate/appsettings_textfont.h"
#include "modeling/math/dpt3d.h"

// One closed contour of a character.
struct GlyphContour {
    std::vector<DPt3D> points;     // x, y, 0
    std::vector<uint8_t> onCurve;  // 1 on the curve, 0 a control point
    int count = 0;                 // the number of points
    uint8_t hole = 0;              // 1 hole, 0 outer boundary
};

// The contours of one character. The slot keeps its array (its capacity is the
// array's size) when it is filled again with no more contours than it holds;
// contours beyond the new character's count are left empty.
struct GlyphSlot {
    std::vector<GlyphContour> contours;
    int Capacity() const { return static_cast<int>(contours.size()); }
};

// A decoded outline of one character: points in whole pixels, their flags and
// the number of points of each contour.
struct GlyphOutline {
    struct Point {
        int x = 0;
        int y = 0;
    };
    std::vector<Point> points;
    std::vector<uint8_t> onCurve;
    std::vector<int> contourSizes;
};

// Fills the slots of slotTable with the outlines of the text's characters: with
// slotIndex -1 character i goes into slotTable[i] (the caller provides one slot a
// character), with any other index every character goes into slotTable[slotIndex]
// in turn. The text's font becomes the port's font at 120 pixels. False when an
// outline could not be read: slots already filled keep their contours, later
// ones are untouched.
bool text_GetOutlines(const char* text, TextFontSpec font, GlyphSlot* slotTable, int slotIndex);
// Fills one slot from a decoded outline, adding the offsets to its points. The
// code is the character's (kept for callers; the classification is by sense).
void text_BuildContours(const GlyphOutline& outline, GlyphSlot& slot, unsigned char code, float xOffset,
                        float yOffset);
