// Glyph outlines of texts: the slots of a text's glyph cache (one per
// character, the contours of its outline in model space), how they are walked
// into line and quadratic segments, drawn, measured and filled from the stroke
// font. TrueType outlines come from the 2D drawing port (text_GetOutlines),
// stroke glyphs from the stroke font's table; both at 120 units to the text
// height in glyph space (X right, Y up, the first baseline through the origin).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "modeling/win2d/win2d_glyphs.h"

class LineFont;
struct TextBlock;

// The glyph-space size of the text height.
inline constexpr float GLYPH_UNITS = 120.0f;

// Drawing kinds of glyph_DrawContour and glyph_DrawSlots.
inline constexpr int GLYPH_WALK = 0;      // points collected, each segment drawn as walked
inline constexpr int GLYPH_FILLED = 1;    // walked, then filled on the screen
inline constexpr int GLYPH_OUTLINED = 3;  // open strokes

// A segment of a contour: kind 1 a line (start, end), 2 a quadratic (start,
// control, end).
struct GlyphSegment {
    int kind = 0;
    Pt3D start, control, end;
};

// One slot per character of the string; for the stroke font each slot takes
// the contours of its character's glyph (the degree sign takes code 161's, a
// character without glyph the blank's).
std::vector<GlyphSlot> glyph_AllocSlots(const std::string& text, bool strokeFont);
// Transforms every contour point of slots first .. first + count - 1.
void glyph_TransformSlots(const Matrix3D& matrix, int count, std::vector<GlyphSlot>& cache, int first);
// Copies the stroke glyphs of the string into the slots: slotMode -1 character
// i into slot i, -2 into first + i, any other value into that one slot. Each
// slot is moved along X by the advances of the characters before it.
void glyph_CopyStrokeGlyphs(const std::string& text, std::vector<GlyphSlot>& cache, int slotMode, int first);
// The next segment from point index i (TrueType rule: between two control
// points lies the on-curve midpoint): 0 when there is none (fewer than two
// points, i outside), else the segment's kind; *advance is how far the index
// moves.
int glyph_NextSegment(const GlyphContour& contour, int i, GlyphSegment* segment, int* advance);
// The on-curve point before point i: the previous point when on the curve,
// else the midpoint of it and point i.
Pt3D glyph_PreviousOnCurve(const GlyphContour& contour, int i);
// The points of a quadratic segment: n points (5 on screen, 20 while printing).
void glyph_QuadraticPoints(const Pt3D& a, const Pt3D& b, const Pt3D& c, int n, std::vector<Pt3D>* out);
// Walks a contour into its segments, from index 0 up to the segment that ends
// where the first one started (kind 3: up to the contour's last point, so a
// stroke stays open).
std::vector<GlyphSegment> glyph_WalkSegments(const GlyphContour& contour, int kind);
// The same walk as one polyline (quadratics in 5 points, 20 while printing).
std::vector<Pt3D> glyph_WalkContour(const GlyphContour& contour, int kind);
// Draws a contour through the current view: its segments as polylines, then
// kind 1 fills it on the screen (pattern 20 for a hole, 1 otherwise, in the
// mode's absolute value); other nonzero kinds draw the walked points once
// more as one polyline. With a pen the polylines go through the entity
// services' drawing (OpenGL or the 2D fallback), else straight to the view's.
void glyph_DrawContour(const GlyphContour& contour, int kind, int mode, const LineFont* pen = nullptr);
// Draws a contour already walked into its points, as glyph_DrawContour does.
void glyph_DrawWalked(const std::vector<Pt3D>& points, bool hole, int kind, int mode,
                      const LineFont* pen = nullptr);
void glyph_DrawSlots(const std::vector<GlyphSlot>& cache, int kind, int mode, const LineFont* pen = nullptr);
// The extent of one character's outline: its width (the box corners' distance
// when that is 0), with its height-to-width ratio and its left offset.
double glyph_Extent(const GlyphSlot& slot, double* ratio, double* left);
