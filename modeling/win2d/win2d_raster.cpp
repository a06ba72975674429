// Pixel rules of the 2D drawing layer: mix modes, spans, rectangles, patterns
// and one-pixel lines written straight into 32-bit images.
#include "modeling/win2d/win2d_raster_qt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace win2d_raster {

namespace {

// Dash and gap lengths, in pixels along the line's major axis, of the styled
// one-pixel pens (the lengths Windows NT uses for cosmetic pens).
struct Style {
    int count;
    int runs[6];
};
constexpr Style kDash{2, {18, 6}};
constexpr Style kDot{2, {3, 3}};
constexpr Style kDashDot{4, {9, 6, 3, 6}};
constexpr Style kDashDotDot{6, {9, 3, 3, 3, 3, 3}};

const Style* StyleOf(int style) {
    switch (style) {
        case PS_DASH:
            return &kDash;
        case PS_DOT:
            return &kDot;
        case PS_DASHDOT:
            return &kDashDot;
        case PS_DASHDOTDOT:
            return &kDashDotDot;
        default:
            return nullptr;
    }
}

QRect Clip(const Win2dDC& dc, const QRect& r) {
    return r.intersected(QRect(0, 0, dc.Width(), dc.Height()));
}

}  // namespace

QPainter::CompositionMode CompositionFor(int rop) {
    switch (rop) {
        case R2_BLACK:
            return QPainter::RasterOp_ClearDestination;
        case R2_NOTMERGEPEN:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case R2_MASKNOTPEN:
            return QPainter::RasterOp_NotSourceAndDestination;
        case R2_NOTCOPYPEN:
            return QPainter::RasterOp_NotSource;
        case R2_MASKPENNOT:
            return QPainter::RasterOp_SourceAndNotDestination;
        case R2_NOT:
            return QPainter::RasterOp_NotDestination;
        case R2_XORPEN:
            return QPainter::RasterOp_SourceXorDestination;
        case R2_NOTMASKPEN:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case R2_MASKPEN:
            return QPainter::RasterOp_SourceAndDestination;
        case R2_NOTXORPEN:
            return QPainter::RasterOp_NotSourceXorDestination;
        case R2_NOP:
            return QPainter::CompositionMode_Destination;
        case R2_MERGENOTPEN:
            return QPainter::RasterOp_NotSourceOrDestination;
        case R2_MERGEPENNOT:
            return QPainter::RasterOp_SourceOrNotDestination;
        case R2_MERGEPEN:
            return QPainter::RasterOp_SourceOrDestination;
        case R2_WHITE:
            return QPainter::RasterOp_SetDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

void PutPixel(Win2dDC& dc, int x, int y, uint32_t pixel) {
    if (!dc.CanDraw() || x < 0 || y < 0 || x >= dc.Width() || y >= dc.Height())
        return;
    dc.Row(y)[x] = pixel;
}

void FillRect(Win2dDC& dc, const QRect& r, uint32_t pixel) {
    if (!dc.CanDraw())
        return;
    const QRect c = Clip(dc, r);
    for (int y = c.top(); y <= c.bottom(); ++y) {
        uint32_t* row = dc.Row(y);
        std::fill(row + c.left(), row + c.right() + 1, pixel);
    }
}

void InvertRect(Win2dDC& dc, const QRect& r) {
    if (!dc.CanDraw())
        return;
    const QRect c = Clip(dc, r);
    for (int y = c.top(); y <= c.bottom(); ++y) {
        uint32_t* row = dc.Row(y);
        for (int x = c.left(); x <= c.right(); ++x)
            row[x] ^= 0x00FFFFFFu;
    }
}

void FillRectPattern(Win2dDC& dc, const QRect& r, const uint8_t rows[8], uint32_t fg, uint32_t bg) {
    if (!dc.CanDraw())
        return;
    const QRect c = Clip(dc, r);
    for (int y = c.top(); y <= c.bottom(); ++y) {
        uint32_t* row = dc.Row(y);
        const unsigned bits = rows[y & 7];
        for (int x = c.left(); x <= c.right(); ++x)
            row[x] = (bits >> (7 - (x & 7)) & 1u) != 0 ? bg : fg;
    }
}

namespace {

// The pixels of a one-pixel line from (x0, y0) towards (x1, y1), its end pixel
// left out, mixed by mix: the dashes with the pen, the gaps with the background
// when it is opaque. The line is walked by its offset in the image; a line
// whose two ends lie in the image never leaves it, so it tests no bounds.
template <typename MixFn>
void LinePixels(Win2dDC& dc, int x0, int y0, int x1, int y1, const Style* pattern, uint32_t pen, uint32_t bk,
                bool bkOpaque, MixFn mix) {
    const int w = dc.Width();
    const int h = dc.Height();
    const qsizetype stride = win2d_DCImage(dc)->bytesPerLine() / 4;
    uint32_t* const bits = dc.Row(0);

    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int steps = xMajor ? dx : dy;  // pixels drawn: the end pixel is not
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    const qsizetype majorStep = xMajor ? sx : sy * stride;
    const qsizetype minorStep = xMajor ? sy * stride : sx;
    const int majorX = xMajor ? sx : 0, majorY = xMajor ? 0 : sy;
    const int minorX = xMajor ? 0 : sx, minorY = xMajor ? sy : 0;
    const bool inside = x0 >= 0 && y0 >= 0 && x0 < w && y0 < h && x1 >= 0 && y1 >= 0 && x1 < w && y1 < h;
    int err = 2 * minor - major;
    int x = x0;
    int y = y0;
    qsizetype at = y0 * stride + x0;
    int run = 0;
    int left = pattern != nullptr ? pattern->runs[0] : 0;
    for (int i = 0; i < steps; ++i) {
        bool dash = true;
        if (pattern != nullptr) {
            dash = (run & 1) == 0;
            if (--left == 0) {
                // A division here, once a run, cost more than the rest of the pixel.
                if (++run == pattern->count)
                    run = 0;
                left = pattern->runs[run];
            }
        }
        if (inside || (x >= 0 && y >= 0 && x < w && y < h)) {
            uint32_t& d = bits[at];
            if (dash)
                d = mix(pen, d);
            else if (bkOpaque)
                d = mix(bk, d);
        }
        if (err > 0) {
            at += minorStep;
            x += minorX;
            y += minorY;
            err -= 2 * major;
        }
        err += 2 * minor;
        at += majorStep;
        x += majorX;
        y += majorY;
    }
}

}  // namespace

void CosmeticLine(Win2dDC& dc, int x0, int y0, int x1, int y1, int style, uint32_t pen, uint32_t bk,
                  bool bkOpaque, int rop) {
    if (!dc.CanDraw() || style == PS_NULL || rop == R2_NOP || (x0 == x1 && y0 == y1))
        return;
    const Style* pattern = StyleOf(style);
    // The mix modes of plain drawing and of feedback get a loop of their own.
    switch (rop) {
        case R2_COPYPEN:
            LinePixels(dc, x0, y0, x1, y1, pattern, pen, bk, bkOpaque,
                       [](uint32_t p, uint32_t) { return p; });
            break;
        case R2_NOTXORPEN:
            LinePixels(dc, x0, y0, x1, y1, pattern, pen, bk, bkOpaque,
                       [](uint32_t p, uint32_t d) { return ~(p ^ d) | 0xFF000000u; });
            break;
        default:
            LinePixels(dc, x0, y0, x1, y1, pattern, pen, bk, bkOpaque,
                       [rop](uint32_t p, uint32_t d) { return Mix(rop, p, d); });
            break;
    }
}

void PenLineTo(Win2dDC& dc, int x, int y) {
    const QPoint from = win2d_QPoint(dc.penPosition);
    dc.penPosition = POINT{x, y};
    if (dc.pen.style == PS_NULL || from == QPoint(x, y))
        return;
    if (dc.pen.width <= 1) {
        CosmeticLine(dc, from.x(), from.y(), x, y, dc.pen.style, win2d_ToPixel(dc.pen.color),
                     win2d_ToPixel(dc.bkColor), dc.bkMode == BK_OPAQUE, dc.rop2);
        return;
    }
    Painter p(dc);
    if (!p.Active())
        return;
    p->setPen(PenOf(dc));
    p->drawLine(from, QPoint(x, y));
}

QPen PenOf(const Win2dDC& dc) {
    if (dc.pen.style == PS_NULL)
        return QPen(Qt::NoPen);
    const QColor color = QColor::fromRgb(win2d_ToPixel(dc.pen.color));
    if (dc.pen.width > 1)
        return QPen(QBrush(color), dc.pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen pen(color, 0);
    switch (dc.pen.style) {
        case PS_DASH:
            pen.setStyle(Qt::DashLine);
            break;
        case PS_DOT:
            pen.setStyle(Qt::DotLine);
            break;
        case PS_DASHDOT:
            pen.setStyle(Qt::DashDotLine);
            break;
        case PS_DASHDOTDOT:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
    }
    return pen;
}

Painter::Painter(Win2dDC& dc, int rop) {
    if (!dc.CanDraw())
        return;
    dc.Row(0);  // converts the image to 32 bits before the painter opens it
    if (!painter_.begin(win2d_DCImage(dc)))
        return;
    painter_.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, false);
    painter_.setCompositionMode(CompositionFor(rop != 0 ? rop : dc.rop2));
    if (dc.bkMode == BK_OPAQUE) {
        painter_.setBackgroundMode(Qt::OpaqueMode);
        painter_.setBackground(QColor::fromRgb(win2d_ToPixel(dc.bkColor)));
    }
}

void PolygonSpans(Win2dDC& dc, const QPoint* points, int count, const Span& span) {
    if (!dc.CanDraw() || points == nullptr || count < 3)
        return;
    int top = points[0].y(), bottom = points[0].y();
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, dc.Height());
    const int width = dc.Width();
    std::vector<double> crossings;
    crossings.reserve(static_cast<std::size_t>(count));
    for (int y = top; y < bottom; ++y) {
        // The pixel row is sampled through its centres; an edge counts for the
        // rows whose centre line lies in [its lower y, its upper y).
        const double sample = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const QPoint& a = points[i];
            const QPoint& b = points[(i + 1) % count];
            if (a.y() == b.y())
                continue;
            const QPoint& lo = a.y() < b.y() ? a : b;
            const QPoint& hi = a.y() < b.y() ? b : a;
            if (sample < lo.y() || sample >= hi.y())
                continue;
            crossings.push_back(lo.x() + (sample - lo.y()) * (hi.x() - lo.x()) / (hi.y() - lo.y()));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixels whose centre lies in [left, right): the right edge is excluded.
            const int x0 = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5)));
            const int x1 = std::min(width, static_cast<int>(std::ceil(crossings[k + 1] - 0.5)));
            if (x0 < x1)
                span(y, x0, x1);
        }
    }
}

}  // namespace win2d_raster

namespace win2d_raster {

namespace {

struct TextPainterState {
    QImage view;  // shares the port's buffer
    QPainter painter;
    const uchar* bits = nullptr;
    QSize size;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    QFont font;
    uint32_t color = 0;
};

// Never destroyed: the window contexts, kept in a map that may outlive any
// static made after it, end the painter as they go at exit.
TextPainterState& TextState() {
    static auto* state = new TextPainterState;
    return *state;
}

}  // namespace

QPainter* TextPainter(Win2dDC& dc, const QFont& font, uint32_t color) {
    if (!dc.CanDraw())
        return nullptr;
    dc.Row(0);  // 32-bit pixels, not shared: the buffer the image owns from now on
    QImage& image = *win2d_DCImage(dc);
    TextPainterState& s = TextState();
    if (!s.painter.isActive() || s.bits != image.constBits() || s.size != image.size() ||
        s.bytesPerLine != image.bytesPerLine() || s.format != image.format()) {
        EndTextPainter();
        s.view = QImage(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
        if (!s.painter.begin(&s.view))
            return nullptr;
        s.bits = image.constBits();
        s.size = image.size();
        s.bytesPerLine = image.bytesPerLine();
        s.format = image.format();
        s.painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, false);
        s.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        s.painter.setFont(font);
        s.painter.setPen(QColor::fromRgb(color));
        s.font = font;
        s.color = color;
    }
    // Setting a painter's font resolves it anew each time: only on a change.
    if (font != s.font) {
        s.painter.setFont(font);
        s.font = font;
    }
    if (color != s.color) {
        s.painter.setPen(QColor::fromRgb(color));
        s.color = color;
    }
    s.painter.setBackgroundMode(dc.bkMode == BK_OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    if (dc.bkMode == BK_OPAQUE)
        s.painter.setBackground(QColor::fromRgb(win2d_ToPixel(dc.bkColor)));
    return &s.painter;
}

void EndTextPainter() {
    TextPainterState& s = TextState();
    if (s.painter.isActive())
        s.painter.end();
    s.view = QImage();
    s.bits = nullptr;
}

}  // namespace win2d_raster
