// Lines, outlines, marks, fills, polygons, ellipses and triangles.
#include "modeling/win2d/win2d_shapes.h"

#include <QPolygon>
#include <algorithm>
#include <array>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/win2d/win2d_patterns.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_raster_qt.h"

namespace R = win2d_raster;

namespace {

// Draws lines, frames, marks, fills, polygons, ellipses and triangles, on the current port unless
// a context is given. Except for win2d_MixColumn, which reports just its own column, the drawing
// calls hold a Shown, so the window is told when the scope ends. Exact pixel work goes to the
// functions of win2d_raster, while rounded rectangles, ellipses and triangles go through its
// Painter. The pen position is kept both in the context and in the layer, and the line calls move
// both.
constexpr int COLOR_BTNFACE = 15;

// Null stands both for no port and for a port that cannot draw, so callers need a single test.
Win2dDC* Port() {
    Win2dDC* dc = win2d_GetCurrentDC();
    return dc != nullptr && dc->CanDraw() ? dc : nullptr;
}

uint32_t CurrentPixel() {
    return win2d_ToPixel(win2d_GetColorRef());
}

// Each side starts where the last one ended and leaves out its end pixel, so with a one-pixel pen
// a corner is drawn once and does not cancel itself in an XOR mix mode. Both corners belong to the
// frame: (0, 0) to (3, 2) sets 3 + 2 + 3 + 2 = 10 pixels. The context's pen position is put back
// afterwards.
void FrameOn(Win2dDC& dc, int x1, int y1, int x2, int y2) {
    const POINT kept = dc.penPosition;
    dc.penPosition = POINT{x1, y1};
    R::PenLineTo(dc, x2, y1);
    R::PenLineTo(dc, x2, y2);
    R::PenLineTo(dc, x1, y2);
    R::PenLineTo(dc, x1, y1);
    dc.penPosition = kept;
}

// Pattern fill of a rectangle with the context's text and background colours.
void PatternRect(Win2dDC& dc, const QRect& r, int p) {
    // A pattern number without rows gives null, and the rectangle is then left as it is.
    const uint8_t* rows = win2d_PatternRows(p);
    if (rows != nullptr)
        R::FillRectPattern(dc, r, rows, win2d_ToPixel(dc.textColor), win2d_ToPixel(dc.bkColor));
}

QBrush PatternBrushOf(const Win2dDC& dc, int p) {
    return win2d_PatternBrush(p, win2d_ToPixel(dc.textColor), win2d_ToPixel(dc.bkColor));
}

// Win32 rectangle (right and bottom excluded) as a QRect.
QRect RectOf(int left, int top, int right, int bottom) {
    // This QRect constructor takes an inclusive bottom-right point, hence the - 1: left 2 and
    // right 6 give columns 2 to 5, width 4. Equal edges give width 0.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

// ---- lines and outlines ------------------------------------------------------------

void win2d_MoveTo(int16_t x, int16_t y) {
    // Uses the current context directly rather than Port(), so the position is recorded even while
    // the context cannot draw.
    if (Win2dDC* dc = win2d_GetCurrentDC())
        dc->penPosition = POINT{x, y};
    win2d_SetPenPosition(x, y);
}

void win2d_LineTo(int16_t x, int16_t y) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc != nullptr) {
        // A line that ends where it starts would set nothing, as the end pixel is excluded, so the
        // single pixel is set directly, without the mix mode.
        if (x == win2d_GetPenX() && y == win2d_GetPenY()) {
            R::PutPixel(*dc, x, y, CurrentPixel());
            dc->penPosition = POINT{x, y};
        } else {
            R::PenLineTo(*dc, x, y);
        }
    }
    // Moves even without a port, so that a following line starts from the right place.
    win2d_SetPenPosition(x, y);
}

void win2d_DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc != nullptr) {
        dc->penPosition = POINT{x1, y1};
        // Unlike win2d_LineTo, this line includes its end: from (2, 3) to (6, 3) the pen covers
        // columns 2 to 5 and PutPixel sets column 6, in the plain colour without the mix mode.
        // Equal ends leave just that one pixel.
        if (x1 != x2 || y1 != y2)
            R::PenLineTo(*dc, x2, y2);
        R::PutPixel(*dc, x2, y2, CurrentPixel());
        dc->penPosition = POINT{x2, y2};
    }
    win2d_SetPenPosition(x2, y2);
}

void win2d_MixColumn(int16_t x, int16_t y1, int16_t y2, uint32_t colorRef, int16_t drawMode) {
    Win2dDC* dc = Port();
    if (dc == nullptr || x < 0 || x >= dc->Width())
        return;
    // The ends may come in either order and both are included, then clipped: y1 = 4 and y2 = -3
    // give rows 0 to 4. A column wholly above or below the image ends with top > bottom.
    const int top = std::max<int>(std::min(y1, y2), 0);
    const int bottom = std::min<int>(std::max(y1, y2), dc->Height() - 1);
    if (top > bottom)
        return;
    const uint32_t pen = win2d_ToPixel(colorRef);
    const int rop = win2d_MixModeOfDrawMode(drawMode);
    // Called for its effect on the image, so it must come before the pixel address is taken.
    dc->Row(0);  // 32-bit pixels, not shared
    QImage& image = *win2d_DCImage(*dc);
    const qsizetype stride = image.bytesPerLine();
    // Four bytes a pixel: with a stride of 400, top = 2 and x = 10 start 2 * 400 + 40 = 840 bytes
    // into the image.
    uchar* bits = image.bits() + static_cast<qsizetype>(top) * stride + 4 * x;
    for (int y = top; y <= bottom; ++y, bits += stride) {
        auto* pixel = reinterpret_cast<uint32_t*>(bits);
        *pixel = R::Mix(rop, pen, *pixel);
    }
    // RECT excludes its right and bottom edges, so both get + 1 to cover the column and its last
    // row.
    dc->Changed(RECT{x, top, x + 1, bottom + 1});
}

void win2d_DrawDottedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The dotted pen replaces the current one and is not put back here, so later lines are dotted
    // too until another pen is set.
    win2d_SetPen(PS_DOT, win2d_GetPenWidth(), win2d_GetColorRef());
    win2d_DrawLine(x1, y1, x2, y2);
}

void win2d_FrameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc != nullptr)
        FrameOn(*dc, x1, y1, x2, y2);
}

void win2d_FrameRectOnDC(Win2dDC* dc, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (dc == nullptr || !dc->CanDraw())
        return;
    R::Shown shown(dc);
    FrameOn(*dc, x1, y1, x2, y2);
}

void win2d_SetPixel(int16_t x, int16_t y, uint8_t red, uint8_t green, uint8_t blue) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc != nullptr)
        R::PutPixel(*dc, x, y, win2d_ToPixel(win2d_RGB(red, green, blue)));
}

// ---- marks -------------------------------------------------------------------------

void win2d_DrawSquareMark(int16_t x, int16_t y, int16_t mode) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc == nullptr)
        return;
    // Four by four pixels, reaching one further to the left and top: x = 10 covers columns 8 to
    // 11.
    const QRect r = RectOf(x - 2, y - 2, x + 2, y + 2);
    switch (mode) {
        case 0:
            R::FillRect(*dc, r, win2d_ToPixel(dc->bkColor));
            break;
        case 1:
            R::FillRect(*dc, r, CurrentPixel());
            break;
        case 2:
            R::InvertRect(*dc, r);
            break;
        default:
            break;
    }
}

void win2d_DrawCrossMark(int16_t x, int16_t y) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc == nullptr)
        return;
    // The two bars, 6 x 2 and 2 x 6, overlap in the middle 2 x 2 pixels, which are inverted twice
    // and so keep their colour. Drawing the mark a second time at the same place removes it.
    R::InvertRect(*dc, RectOf(x - 3, y - 1, x + 3, y + 1));
    R::InvertRect(*dc, RectOf(x - 1, y - 3, x + 1, y + 3));
}

void win2d_DrawOvalMark(int16_t, int16_t, int16_t, int16_t, int16_t) {}

// ---- fills -------------------------------------------------------------------------

void win2d_FillRect(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t p) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc == nullptr)
        return;
    const QRect r = RectOf(left, top, right, bottom);
    switch (mode) {
        case -1:
            R::FillRect(*dc, r, win2d_ToPixel(win2d_SysColorRef(COLOR_BTNFACE)));
            break;
        case 1:
            R::FillRect(*dc, r, win2d_ToPixel(dc->bkColor));
            break;
        case 2:
            R::FillRect(*dc, r, CurrentPixel());
            break;
        case 3:
            R::InvertRect(*dc, r);
            break;
        case 4:
        case 10:
            PatternRect(*dc, r, p);
            break;
        case 5:
            if (r.width() > 0 && r.height() > 0) {
                const uint32_t c = CurrentPixel();
                R::FillRect(*dc, RectOf(left, top, right, top + 1), c);
                R::FillRect(*dc, RectOf(left, bottom - 1, right, bottom), c);
                // The side strips leave out the top and bottom rows, which the two strips above
                // already cover.
                R::FillRect(*dc, RectOf(left, top + 1, left + 1, bottom - 1), c);
                R::FillRect(*dc, RectOf(right - 1, top + 1, right, bottom - 1), c);
            }
            break;
        case 6:
        case 8: {
            // Declared after shown, so the painter is closed before the window is told of the
            // change.
            R::Painter painter(*dc);
            if (!painter.Active())
                break;
            painter->setPen(R::PenOf(*dc));
            painter->setBrush(PatternBrushOf(*dc, p));
            // A QPainter outline reaches one pixel past the rectangle's width and height, hence
            // the - 1: left 0 and right 10 give width 9, and a one-pixel pen covers columns 0 to
            // 9.
            painter->drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), 5, 5);
            break;
        }
        case 7:
            R::FillRect(*dc, r, 0xFFFFFFFFu);
            break;
        case 9:
            // A two-pixel border in four strips. In a rectangle at least 4 pixels wide and high
            // they do not overlap, so each border pixel is inverted once and a second call
            // restores the picture.
            R::InvertRect(*dc, RectOf(left, top, right, top + 2));
            R::InvertRect(*dc, RectOf(left, bottom - 2, right, bottom));
            R::InvertRect(*dc, RectOf(left, top + 2, left + 2, bottom - 2));
            R::InvertRect(*dc, RectOf(right - 2, top + 2, right, bottom - 2));
            break;
        default:
            break;
    }
}

void win2d_FillPolygon(int16_t p, int16_t count, const int16_t* xs, const int16_t* ys, int16_t mode) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc == nullptr || xs == nullptr || ys == nullptr || count < 3)
        return;
    int pattern = p;
    // Mode 0 replaces the caller's pattern by number 20, modes 1 and 10 use p, and 2 and -2 invert
    // and need no pattern. Other modes draw nothing.
    switch (mode) {
        case 0:
            pattern = 20;
            break;
        case 1:
        case 10:
        case 2:
        case -2:
            break;
        default:
            return;
    }
    const uint8_t* rows = win2d_PatternRows(pattern);
    const bool invert = mode == 2 || mode == -2;
    // The span code below reads rows without a test, so a missing pattern has to stop the copying
    // modes here.
    if (!invert && rows == nullptr)
        return;
    // Small polygons, the common case, are widened without allocating.
    std::array<QPoint, 4> local;
    std::vector<QPoint> heap;
    QPoint* points = local.data();
    if (count > 4) {
        heap.resize(static_cast<std::size_t>(count));
        points = heap.data();
    }
    for (int i = 0; i < count; ++i)
        points[i] = QPoint(xs[i], ys[i]);
    // Pattern fills copy whatever the port's mix mode; inverting flips the colour bits.
    const uint32_t fg = win2d_ToPixel(dc->textColor);
    const uint32_t bg = win2d_ToPixel(dc->bkColor);
    // The spans arrive clipped to the image, so the row and column indices need no further check.
    R::PolygonSpans(*dc, points, count, [&](int y, int x0, int x1) {
        uint32_t* row = dc->Row(y);
        if (invert) {
            // Flips the colour bits and keeps the top byte: 0xFF102030 becomes 0xFFEFDFCF.
            for (int x = x0; x < x1; ++x)
                row[x] ^= 0x00FFFFFFu;
            return;
        }
        // The pattern is anchored at the image origin, not at the polygon, so neighbouring fills
        // line up. For x = 10 the bit is 7 - 2 = 5, so a row byte of 0x20 gives bg there and fg in
        // the other seven columns.
        const unsigned bits = rows[y & 7];
        for (int x = x0; x < x1; ++x)
            row[x] = (bits >> (7 - (x & 7)) & 1u) != 0 ? bg : fg;
    });
}

void win2d_DrawEllipse(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t p) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc == nullptr)
        return;
    QBrush brush;
    // The kind picks just the inside; the outline is drawn with the context's pen for each
    // accepted kind, and kind 5 is outline alone. An unknown kind returns before a painter is
    // opened.
    switch (kind) {
        case 1:
            brush = QBrush(QColor::fromRgb(win2d_ToPixel(dc->bkColor)));
            break;
        case 2:
            brush = QBrush(QColor::fromRgb(CurrentPixel()));
            break;
        case 4:
            brush = PatternBrushOf(*dc, p);
            break;
        case 5:
            brush = QBrush(Qt::NoBrush);
            break;
        default:
            return;
    }
    R::Painter painter(*dc);
    if (!painter.Active())
        return;
    painter->setPen(R::PenOf(*dc));
    painter->setBrush(brush);
    // Less one each way, as for the rounded rectangle, to keep a one-pixel outline inside right
    // and bottom.
    painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void win2d_FillTriangle(const Color8& color, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                        int16_t y3) {
    Win2dDC* dc = Port();
    R::Shown shown(dc);
    if (dc == nullptr)
        return;
    const QColor c = QColor::fromRgb(win2d_ToPixel(win2d_RGB(color.red, color.green, color.blue)));
    const QPoint points[3] = {QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3)};
    R::Painter painter(*dc);
    if (!painter.Active())
        return;
    // Without an application state this counts as not printing.
    const bool printing = app_State() != nullptr && app_State()->Printing != 0;
    // Off the printer, a cosmetic pen in the fill colour adds the edge pixels that the brush alone
    // leaves out, so triangles sharing an edge show no gap. When printing, just the inside is
    // painted.
    painter->setPen(printing ? QPen(Qt::NoPen) : QPen(c, 0));
    painter->setBrush(c);
    painter->drawPolygon(points, 3);
}
