// Screen pictures read as a user reads them: titles, rows, buttons and faces.
#include "tests/desktop/screen_reading.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <utility>
#include <vector>

namespace torvex::desktop {
namespace {

// Turns captured screen pictures into rectangles, counts and yes or no answers by testing pixel
// colours against fixed limits. The readers of titles, menu rows, fields and glyphs share one
// pattern: scan line by line, open a run at the first pixel that passes, and close it at a gap or
// at the edge. Buttons and glyph holes are found by flood filling instead, and changes by
// comparing two pictures of the same size. Rectangles come back in the coordinates of the picture
// passed in, so a caller that captured part of the screen must add that part's origin. Nothing
// carries over from one call to the next except a compiled pattern.
int Lum(QRgb p) {
    return (qRed(p) * 3 + qGreen(p) * 6 + qBlue(p)) / 10;
}

// Text drawn in black (anti-aliased); greyed text stays lighter than this.
constexpr int kDarkText = 0x60;

bool Dark(QRgb p) {
    return Lum(p) < kDarkText;
}

// A light, nearly neutral colour: the face of a button.
bool Face(QRgb p) {
    const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
    // Both tests are needed: (192, 192, 192) passes, while (255, 255, 160) fails on its darkest
    // channel and (255, 255, 200) on its spread of 55 against a limit of 40.
    return lo >= 0xA8 && hi - lo <= 0x28;
}

}  // namespace

// Projects the band onto its columns: a column counts as inked when one dark pixel lies in it. The
// rectangles keep the band's full height, so only their horizontal extent is measured.
std::vector<Rect> MenuBarTitles(const QImage& picture, const Rect& band) {
    const Rect r = band.Intersected({0, 0, picture.width(), picture.height()});
    std::vector<Rect> titles;
    // Words of one title lie a space apart; titles lie their padding apart.
    constexpr int kTitleGap = 10;
    int start = -1, last = -1;
    for (int x = r.x; x < r.x + r.w; ++x) {
        bool ink = false;
        for (int y = r.y; y < r.y + r.h && !ink; ++y)
            ink = Dark(picture.pixel(x, y));
        if (!ink)
            continue;
        // The gap is judged when the next ink appears. With ink up to column 50, ink at 60
        // continues the title and ink at 61 starts a new one. The closed title ends at the last
        // inked column, not at the gap.
        if (start >= 0 && x - last > kTitleGap) {
            titles.push_back({start, r.y, last - start + 1, r.h});
            start = -1;
        }
        if (start < 0)
            start = x;
        last = x;
    }
    // The last title has no ink after it to close it, so it is added here.
    if (start >= 0)
        titles.push_back({start, r.y, last - start + 1, r.h});
    return titles;
}

// Splits the picture into bands of inked rows, one for each line of text. A band is enabled when
// at least one pixel right of the check-mark column is dark enough for black text. Pictures under
// 10 pixels either way give no rows.
std::vector<MenuRow> MenuRows(const QImage& menu) {
    std::vector<MenuRow> rows;
    const int w = menu.width(), h = menu.height();
    if (w < 10 || h < 10)
        return rows;
    // The check-mark column lies left of the text: ink there says nothing
    // about the row being enabled.
    const int textLeft = std::min(22, w / 4);
    const int inner = w - 6;
    int start = -1, last = -1;
    bool enabled = false;
    auto close = [&] {
        // Bands under five rows tall are dropped as specks or line remnants. The state is reset
        // either way, so a dropped band cannot pass its enabled flag to the next one.
        if (start >= 0 && last - start >= 4)
            rows.push_back({{0, start, w, last - start + 1}, enabled});
        start = -1;
        enabled = false;
    };
    for (int y = 3; y < h - 3; ++y) {
        // Background is sampled afresh on each row, so a row highlighted in another colour is not
        // taken for solid ink. The scan starts three pixels in to keep the menu's border out.
        const QRgb background = menu.pixel(3, y);
        int ink = 0;
        bool dark = false;
        for (int x = 3; x < w - 3; ++x) {
            const QRgb p = menu.pixel(x, y);
            if (p == background)
                continue;
            ++ink;
            if (x >= textLeft && Dark(p))
                dark = true;
        }
        // A separator is one line across the menu, not text.
        const bool separator = ink * 10 > inner * 6;
        // A separator closes the open band at once. Blank rows close it only at the fourth in
        // succession: after ink on row 10, rows 11 to 13 are tolerated and row 14 closes.
        if (ink == 0 || separator) {
            // Letters such as "i" leave a gap of a row or two inside a line.
            if (start >= 0 && (separator || y - last > 3))
                close();
            continue;
        }
        if (start < 0)
            start = y;
        last = y;
        enabled = enabled || dark;
    }
    // Text that runs down to the last scanned row is still open here.
    close();
    // Pad each text band to the row around it.
    for (MenuRow& row : rows) {
        // Ink on rows 10 to 18 gives y 10 and height 9, which becomes y 7 and height 15. The
        // middle stays where it was, so a click there still hits the text.
        row.rect.y -= 3;
        row.rect.h += 6;
    }
    return rows;
}

// Finds connected areas of face colour, keeps those of button size and returns them row by row,
// left to right. The bevels and gaps must not be face coloured, or neighbouring buttons would
// merge into one area.
std::vector<Rect> PaletteCells(const QImage& palette) {
    const int w = palette.width(), h = palette.height();
    std::vector<int> label(static_cast<size_t>(w * h), 0);
    std::vector<Rect> boxes;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (label[static_cast<size_t>(start)] || !Face(palette.pixel(start % w, start / w)))
            continue;
        int minX = w, minY = h, maxX = -1, maxY = -1;
        const int id = static_cast<int>(boxes.size()) + 1;
        stack.assign(1, start);
        // Pixels are labelled when pushed, not when popped, so each enters the stack at most once.
        label[static_cast<size_t>(start)] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
            // Only the four side neighbours count, so areas that touch at a corner stay apart.
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int k = n[1] * w + n[0];
                if (!label[static_cast<size_t>(k)] && Face(palette.pixel(n[0], n[1]))) {
                    label[static_cast<size_t>(k)] = id;
                    stack.push_back(k);
                }
            }
        }
        boxes.push_back({minX, minY, maxX - minX + 1, maxY - minY + 1});
    }
    std::vector<Rect> cells;
    for (const Rect& b : boxes) {
        // The limits drop small marks as well as large areas such as the palette's own background.
        if (b.w < 12 || b.h < 12 || b.w > 64 || b.h > 64)
            continue;
        // Faces inside a picture (a cube's side) lie inside their button.
        const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Rect& o) {
            // The outer box must itself be of button size. Without that, a background area
            // enclosing the buttons would discard them all. The inequality test keeps a box from
            // discarding itself.
            return !(o == b) && o.w >= 12 && o.h >= 12 && o.w <= 64 && o.h <= 64 && o.Contains(b.x, b.y) &&
                   o.Contains(b.x + b.w - 1, b.y + b.h - 1);
        });
        if (!inside)
            cells.push_back(b);
    }
    // Tops are compared in steps of 8 pixels, so buttons at y 40 and 46 both fall in step 5 and
    // are ordered by x.
    std::sort(cells.begin(), cells.end(),
              [](const Rect& a, const Rect& b) { return a.y / 8 != b.y / 8 ? a.y < b.y : a.x < b.x; });
    return cells;
}

// Judges by contrast, not by a fixed colour: at least eight pixels must differ from the commonest
// colour by more than 40 in brightness. The three pixel inset keeps the bevel from counting as a
// picture.
bool CellHasPicture(const QImage& palette, const Rect& cell) {
    // The face is the commonest colour inside the bevel.
    const Rect inner = Rect{cell.x + 3, cell.y + 3, cell.w - 6, cell.h - 6}.Intersected(
        {0, 0, palette.width(), palette.height()});
    if (inner.Empty())
        return false;
    std::map<QRgb, int> counts;
    for (int y = inner.y; y < inner.y + inner.h; ++y)
        for (int x = inner.x; x < inner.x + inner.w; ++x)
            ++counts[palette.pixel(x, y)];
    const QRgb face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    int marked = 0;
    for (int y = inner.y; y < inner.y + inner.h; ++y)
        for (int x = inner.x; x < inner.x + inner.w; ++x)
            if (std::abs(Lum(palette.pixel(x, y)) - Lum(face)) > 40)
                ++marked;
    return marked >= 8;
}

std::string UnpaintedWhy(const QImage& picture) {
    const int total = picture.width() * picture.height();
    if (total == 0)
        return "no pixels";
    int black = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (Lum(picture.pixel(x, y)) < 8)
                ++black;
    // A few lit pixels do not make an area painted: of 10000 pixels, 9700 black ones are enough to
    // report it.
    if (black * 100 >= total * 97)
        return "a uniform black area (" + std::to_string(black) + " of " + std::to_string(total) +
               " pixels black)";
    return "";
}

// Looks for the first run of mostly blue rows in the upper half of the frame. The columns are
// inset 400 from the left and 300 from the right, and the result covers just those columns. If no
// row qualifies, the height is 0.
Rect DrawingTitleBar(const QImage& screen, const Rect& frame) {
    const int x0 = frame.x + 400, x1 = frame.x + frame.w - 300;
    auto blueRow = [&](int y) {
        int blue = 0;
        for (int x = x0; x < x1; ++x) {
            const QRgb p = screen.pixel(x, y);
            blue += qBlue(p) > qRed(p) + 40 ? 1 : 0;
        }
        // Six tenths is enough, so title text drawn over the blue does not break the run.
        return blue * 10 >= (x1 - x0) * 6;
    };
    int top = -1, bottom = -1;
    for (int y = std::max(0, frame.y); y < frame.y + frame.h / 2 && bottom < 0; ++y) {
        const bool blue = blueRow(y);
        if (blue && top < 0)
            top = y;
        // The first row after the blue ones is an exclusive end and also stops the scan.
        if (!blue && top >= 0)
            bottom = y;
    }
    return Rect{x0, top, x1 - x0, bottom - top};
}

int DifferingPixels(const QImage& a, const QImage& b, const Rect& within) {
    // Pictures of different sizes cannot be compared by pixel, so the sum of both areas is
    // returned, more than any comparison of either could give. Callers testing for a minimum
    // change then see one.
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    const Rect all{0, 0, a.width(), a.height()};
    const Rect r = within.Empty() ? all : within.Intersected(all);
    int differ = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differ;
    return differ;
}

int PixelsWhere(const QImage& picture, const Rect& within, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = std::max(within.y, 0); y < within.y + within.h && y < picture.height(); ++y)
        for (int x = std::max(within.x, 0); x < within.x + within.w && x < picture.width(); ++x)
            n += test(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

// Gives the top row of each white field met by a strip 70 pixels wide, starting at the given
// offset from the window's left. The window's top 30 and bottom 40 rows are left out.
std::vector<int> WhiteFieldRows(const QImage& screen, const Rect& window, int left) {
    std::vector<int> rows;
    bool inField = false;
    for (int y = window.y + 30; y < window.y + window.h - 40 && y < screen.height(); ++y) {
        int white = 0;
        for (int x = window.x + left; x < window.x + left + 70 && x < screen.width(); ++x)
            white += qGray(screen.pixel(x, y)) > 245 ? 1 : 0;
        // At least 66 of the 70 pixels must be white, which leaves room for four of another
        // colour.
        const bool field = white > 65;
        if (field && !inField)
            rows.push_back(y);
        inField = field;
    }
    return rows;
}

// Only the right and bottom ends are clipped to the picture, so the area must not start at
// negative coordinates. An area without ink gives a default rectangle.
Rect InkBox(const QImage& picture, const Rect& area, bool (*ink)(QRgb)) {
    int left = area.x + area.w, right = -1, top = area.y + area.h, bottom = -1;
    for (int y = area.y; y < area.y + area.h && y < picture.height(); ++y)
        for (int x = area.x; x < area.x + area.w && x < picture.width(); ++x)
            if (ink(picture.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

Rect ChangedBox(const QImage& a, const QImage& b, const Rect& within) {
    // Unlike DifferingPixels, a change of size gives a default rectangle here, the same answer as
    // no change at all.
    if (a.size() != b.size())
        return {};
    const Rect all{0, 0, a.width(), a.height()};
    const Rect r = within.Empty() ? all : within.Intersected(all);
    int left = r.x + r.w, top = r.y + r.h, right = -1, bottom = -1;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

// Tries each n by n position for either of two marks: a square of one colour other than white with
// at least one changed pixel, or a square in which every pixel changed, as inverting does. A size
// below 1 is refused, since an empty square would pass the second test.
bool HasHandleSquare(const QImage& before, const QImage& after, const Rect& within, int n) {
    if (before.size() != after.size() || n < 1)
        return false;
    const Rect r = within.Intersected(Rect{0, 0, after.width(), after.height()});
    for (int y = r.y; y + n <= r.y + r.h; ++y)
        for (int x = r.x; x + n <= r.x + r.w; ++x) {
            const QRgb colour = after.pixel(x, y);
            const bool white = qRed(colour) > 240 && qGreen(colour) > 240 && qBlue(colour) > 240;
            // White is barred from the solid test, because erasing something to a white background
            // would otherwise look like a new square.
            bool solid = !white, fresh = false, inverted = true;
            for (int j = 0; j < n && (solid || inverted); ++j)
                for (int i = 0; i < n && (solid || inverted); ++i) {
                    const QRgb was = before.pixel(x + i, y + j), is = after.pixel(x + i, y + j);
                    solid = solid && is == colour;
                    fresh = fresh || was != colour;
                    inverted = inverted && was != is;
                }
            if ((solid && fresh) || inverted)
                return true;
        }
    return false;
}

int TextBands(const QImage& picture, const Rect& area) {
    int bands = 0;
    // Starts far enough above the picture for ink on row 0 to open a band.
    int lastDark = -10;
    for (int y = std::max(area.y, 0); y < area.y + area.h && y < picture.height(); ++y) {
        bool dark = false;
        for (int x = std::max(area.x, 0); x < area.x + area.w && x < picture.width() && !dark; ++x)
            dark = qGray(picture.pixel(x, y)) < 100;
        if (!dark)
            continue;
        // Two blank rows stay within a band and three split it: after ink on row 5, row 8
        // continues and row 9 begins another.
        if (y - lastDark > 3)
            ++bands;
        lastDark = y;
    }
    return bands;
}

// A looser limit than IsInk: a neutral grey of 150 counts here but not there, so paler edges of
// letters are included.
bool DarkInk(QRgb p) {
    return qGray(p) < 180;
}

// Describes a glyph by its near full-height vertical strokes and its enclosed holes, which do not
// depend on its exact pixels. An H gives two strokes and no hole, a 0 one hole, an 8 two. All four
// bounds are inclusive.
GlyphShape ShapeOf(const QImage& picture, int left, int right, int top, int bottom, const InkTest& ink) {
    GlyphShape shape;
    const int height = bottom - top + 1;
    bool inStroke = false;
    for (int x = left; x <= right; ++x) {
        int inked = 0;
        for (int y = top; y <= bottom; ++y)
            inked += ink(picture.pixel(x, y)) ? 1 : 0;
        // Three quarters of the height is needed: 8 of 10 rows. Neighbouring columns that qualify
        // count as one stroke, however thick.
        const bool stroke = 4 * inked >= 3 * height;
        if (stroke && !inStroke)
            ++shape.strokes;
        inStroke = stroke;
    }
    // Background not reached from the border of the glyph's box (one pixel
    // wider all round) lies in a hole.
    const int w = right - left + 3, h = bottom - top + 3;
    std::vector<int> seen(static_cast<size_t>(w * h), 0);
    const auto background = [&](int i, int j) {
        const int x = left - 1 + i, y = top - 1 + j;
        // The added border is background by definition and is decided before a pixel is read. A
        // glyph at the picture's edge is therefore never read outside it, and ink of a
        // neighbouring glyph cannot block the border.
        return i == 0 || j == 0 || i == w - 1 || j == h - 1 || !ink(picture.pixel(x, y));
    };
    const auto fill = [&](int i0, int j0) {
        std::vector<std::pair<int, int>> todo{{i0, j0}};
        seen[static_cast<size_t>(j0 * w + i0)] = 1;
        while (!todo.empty()) {
            const auto [i, j] = todo.back();
            todo.pop_back();
            // Background spreads sideways and up or down only, so an outline whose pixels meet
            // just at corners still encloses its hole.
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= w || nj >= h || seen[static_cast<size_t>(nj * w + ni)] != 0 ||
                    !background(ni, nj))
                    continue;
                seen[static_cast<size_t>(nj * w + ni)] = 1;
                todo.emplace_back(ni, nj);
            }
        }
    };
    // The outside is marked first, so background still unseen afterwards is enclosed. Filling each
    // hole on discovery keeps it from being counted again.
    fill(0, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (seen[static_cast<size_t>(j * w + i)] == 0 && background(i, j)) {
                ++shape.holes;
                fill(i, j);
            }
    return shape;
}

// Splits the cell at columns without ink and measures each piece. Glyphs that touch come out as
// one. The cell is not clipped and must lie within the picture.
std::vector<GlyphShape> Glyphs(const QImage& picture, const Rect& cell, const InkTest& ink) {
    // Top and bottom are taken over the whole cell, so a full stop is measured against the height
    // of the digits beside it and gives no stroke. Without ink, top lies below bottom and no
    // column counts as inked.
    int top = cell.y + cell.h, bottom = cell.y - 1;
    for (int y = cell.y; y < cell.y + cell.h; ++y)
        for (int x = cell.x; x < cell.x + cell.w; ++x)
            if (ink(picture.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    std::vector<GlyphShape> glyphs;
    int start = -1;
    // Runs one column past the cell, where no pixel is read, to close a glyph that reaches the
    // right edge.
    for (int x = cell.x; x <= cell.x + cell.w; ++x) {
        bool inked = false;
        for (int y = top; y <= bottom && x < cell.x + cell.w && !inked; ++y)
            inked = ink(picture.pixel(x, y));
        if (inked && start < 0)
            start = x;
        if (!inked && start >= 0) {
            glyphs.push_back(ShapeOf(picture, start, x - 1, top, bottom, ink));
            start = -1;
        }
    }
    return glyphs;
}

// Splits as Glyphs does, but fits top and bottom to each glyph on its own, so the boxes in one
// cell can differ in height.
std::vector<Rect> GlyphBoxes(const QImage& picture, const Rect& cell, const InkTest& ink) {
    std::vector<Rect> boxes;
    int start = -1;
    for (int x = cell.x; x <= cell.x + cell.w; ++x) {
        bool inked = false;
        for (int y = cell.y; y < cell.y + cell.h && x < cell.x + cell.w && !inked; ++y)
            inked = ink(picture.pixel(x, y));
        if (inked && start < 0)
            start = x;
        if (inked || start < 0)
            continue;
        int top = cell.y + cell.h, bottom = cell.y - 1;
        for (int y = cell.y; y < cell.y + cell.h; ++y)
            for (int gx = start; gx < x; ++gx)
                if (ink(picture.pixel(gx, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        boxes.push_back(Rect{start, top, x - start, bottom - top + 1});
        start = -1;
    }
    return boxes;
}

bool HasBareStringId(const std::string& text) {
    // Matches digits in square brackets anywhere in the text, such as "[1203]". The pattern is
    // compiled once, on the first call.
    static const std::regex kId("\\[[0-9]+\\]");
    return std::regex_search(text, kId);
}

namespace {

bool IsMajorLine(QRgb p) {
    // The range starts where IsInk ends: a neutral grey of 99 is ink and 100 is line, so no pixel
    // is counted as both.
    return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 100 && qRed(p) <= 160;
}

// The middles of the runs of lines (picture coordinates) along one axis
// that are major-line grey over nine in ten of the band across them, what
// the drawing shows over them counted as the line (an edge drawn along a
// line hides it there).
std::vector<int> LinesAcross(const QImage& picture, const Rect& band, bool vertical) {
    std::vector<int> hits;
    const int along = vertical ? band.w : band.h, across = vertical ? band.h : band.w;
    for (int a = 0; a < along; ++a) {
        int grey = 0, ink = 0;
        for (int b = 0; b < across; ++b) {
            const int x = vertical ? band.x + a : band.x + b, y = vertical ? band.y + b : band.y + a;
            const QRgb p = picture.pixel(x, y);
            grey += IsMajorLine(p) ? 1 : 0;
            ink += IsInk(p) ? 1 : 0;
        }
        // The second condition keeps a solid dark bar from passing as a line. Across 300 pixels,
        // 270 must be grey or ink and at least 120 of them grey.
        if ((grey + ink) * 10 >= across * 9 && grey * 10 >= across * 4)
            hits.push_back(vertical ? band.x + a : band.y + a);
    }
    std::vector<int> lines;
    for (size_t i = 0; i < hits.size();) {
        size_t j = i;
        while (j + 1 < hits.size() && hits[j + 1] == hits[j] + 1)
            ++j;
        // A line several pixels thick gives one position: hits at 120, 121 and 122 become 121.
        lines.push_back((hits[i] + hits[j]) / 2);
        i = j + 1;
    }
    return lines;
}

}  // namespace

bool IsInk(QRgb p) {
    return (qRed(p) * 3 + qGreen(p) * 6 + qBlue(p)) / 10 < 100;
}

// Returns an index, not a position. A tie keeps the earlier line, and an empty list also gives 0,
// so callers must check for lines first.
size_t Nearest(const std::vector<int>& lines, int at) {
    size_t best = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        if (std::abs(lines[i] - at) < std::abs(lines[best] - at))
            best = i;
    return best;
}

// Vertical lines are sought in a strip 300 tall about the frame's middle, horizontal ones in a
// strip 500 wide, both inset from the frame's edges.
Grid DrawingGrid(const QImage& screen, const Rect& frame) {
    Grid grid;
    grid.xs = LinesAcross(screen, {frame.x + 120, frame.CentreY() - 150, frame.w - 300, 300}, true);
    grid.ys = LinesAcross(screen, {frame.CentreX() - 250, frame.y + 100, 500, frame.h - 230}, false);
    if (grid.Found()) {
        // The column aims 200 pixels left of the centre, the row at the centre itself. With the
        // centre at 500 and lines at 180, 300 and 420, the column is index 1.
        grid.column = Nearest(grid.xs, frame.CentreX() - 200);
        grid.row = Nearest(grid.ys, frame.CentreY());
    }
    return grid;
}

}  // namespace torvex::desktop
