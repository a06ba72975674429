// Reading a screen picture as a user reads it, without knowing the program's
// insides: where the menu bar's titles and a menu's rows are and whether a row
// is greyed, where a palette's buttons are and whether each shows a picture,
// whether a window shows a painted face or a uniform black area, and whether
// a title is a bare string id ("[4463]").
#pragma once

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/desktop.h"

namespace torvex::desktop {

// A menu row: its band inside the menu picture, and whether its text is black
// (enabled) rather than grey (greyed).
struct MenuRow {
    Rect rect;
    bool enabled = false;
};

// The titles of a menu bar drawn in the band (picture coordinates): runs of
// columns with dark text, words closer than a title's padding joined.
std::vector<Rect> MenuBarTitles(const QImage& picture, const Rect& band);

// The rows of an open menu, top to bottom; separators are not rows.
std::vector<MenuRow> MenuRows(const QImage& menu);

// The buttons of a picture palette: light-faced cells between 12 and 64
// pixels on a side that lie inside no other cell.
std::vector<Rect> PaletteCells(const QImage& palette);

// Whether a cell shows a picture: enough pixels inside its bevel that differ
// clearly from its face.
bool CellHasPicture(const QImage& palette, const Rect& cell);

// Empty when the picture shows a painted window; otherwise why not (almost
// every pixel black).
std::string UnpaintedWhy(const QImage& picture);

// How many pixels differ between two pictures of the same size inside the
// rectangle (all of them when it is empty).
int DifferingPixels(const QImage& a, const QImage& b, const Rect& within = {});
// How many pixels of the picture inside the rectangle pass the test (the
// part of the rectangle outside the picture counts none).
int PixelsWhere(const QImage& picture, const Rect& within, bool (*test)(QRgb));
// The top rows of the white edit fields down a window's page, from the top:
// rows whose band of 70 pixels from `left` into the window is mostly white.
std::vector<int> WhiteFieldRows(const QImage& screen, const Rect& window, int left = 125);
// The box around the pixels of the picture inside the area that pass the
// test; an empty box when none do.
Rect InkBox(const QImage& picture, const Rect& area, bool (*ink)(QRgb));
// The box of the pixels that differ between two pictures of one size within
// the rectangle (the whole picture when empty); an empty box when none do.
Rect ChangedBox(const QImage& a, const QImage& b, const Rect& within = {});
// Whether `after` shows, inside the rectangle, an n by n square that
// `before` (a picture of the same size) did not: of one colour other than
// white that was not there whole (a selection handle drawn in a colour), or
// of pixels that all differ (a handle that inverts the picture under it).
// Lines are thinner and a fill pattern is no solid square.
bool HasHandleSquare(const QImage& before, const QImage& after, const Rect& within, int n);

// The first pixel inside the rectangle, row by row from the top and left to
// right along a row, that passes the test; false when none does.
template <class Test>
bool FirstPixelWhere(const QImage& image, const Rect& within, Test test, int* x, int* y) {
    for (int row = within.y; row < within.y + within.h; ++row)
        for (int column = within.x; column < within.x + within.w; ++column)
            if (test(image.pixel(column, row))) {
                *x = column;
                *y = row;
                return true;
            }
    return false;
}

// The active drawing window's title bar on a screen where the program's
// frame has the rectangle: the first band of rows in the frame's upper half
// that are blue across most of a span right of the palettes (the window's
// name in it aside), over that span. y is -1 when no row is; the band ends
// at -1 when it runs on past the upper half.
Rect DrawingTitleBar(const QImage& screen, const Rect& frame);

// Bands of rows holding dark (text) pixels, grey below 100, inside the area of
// the picture: the lines of text a user counts. A gap of one or two rows
// (under a line's descenders) is no new band.
int TextBands(const QImage& picture, const Rect& area);

// A glyph read as a user reads a digit, whatever its antialiasing: its
// vertical strokes (runs of columns inked over three quarters of its height
// or more) and its holes (background it encloses). A 1 is {1, 0}, a 0 {2, 1}.
struct GlyphShape {
    int strokes = 0;
    int holes = 0;
    bool operator==(const GlyphShape&) const = default;
};

// Which pixels are a text's ink; by default those darker than grey 180.
using InkTest = std::function<bool(QRgb)>;
bool DarkInk(QRgb p);

// The shape of the glyph inked inside the box (edges included).
GlyphShape ShapeOf(const QImage& picture, int left, int right, int top, int bottom,
                   const InkTest& ink = DarkInk);

// The glyphs of a one-line text inside the cell, left to right: runs of
// columns with ink, each over the rows its text inks.
std::vector<GlyphShape> Glyphs(const QImage& picture, const Rect& cell, const InkTest& ink = DarkInk);

// The column runs of ink inside the cell, left to right, each as the box of its own ink.
std::vector<Rect> GlyphBoxes(const QImage& picture, const Rect& cell, const InkTest& ink = DarkInk);

// Whether a text holds a bare string id in brackets, as "[4463]".
bool HasBareStringId(const std::string& text);

// The drawing's major grid lines on the screen, and their crossings counted
// from one near the middle of the drawing (i to the right, j up).
struct Grid {
    std::vector<int> xs, ys;
    size_t column = 0, row = 0;

    bool Found() const { return xs.size() >= 12 && ys.size() >= 9; }
    int X(int i) const { return xs.at(static_cast<size_t>(static_cast<int>(column) + i)); }
    int Y(int j) const { return ys.at(static_cast<size_t>(static_cast<int>(row) - j)); }
    int Cell() const { return (xs.back() - xs.front()) / static_cast<int>(xs.size() - 1); }
};

// The grid of the drawing in a screen picture where the program's frame has
// the rectangle: its lines read across bands through the middle of the
// drawing, the crossing counted from 200 pixels left of the frame's centre.
Grid DrawingGrid(const QImage& screen, const Rect& frame);
// The drawing's own lines and marks, drawn darker than any grid line.
bool IsInk(QRgb p);
// The index of the line nearest to a coordinate (0 for no lines).
size_t Nearest(const std::vector<int>& lines, int at);

}  // namespace torvex::desktop
