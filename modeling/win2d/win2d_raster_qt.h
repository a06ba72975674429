// Pixel rules of the 2D drawing layer, shared by its operations (internal to
// the layer, with the window system's types in sight): mix modes applied to 32-bit pixels, one-pixel lines
// with the end pixel excluded and the styles of cosmetic pens, spans and rectangles, and a QPainter opened on
// a context with antialiasing off and the context's mix mode as its composition mode.
//
// One-pixel lines, rectangle fills, inversions and pattern fills are written
// straight into the image so that their pixels are exactly the ones Win32 sets;
// shapes with curved or slanted outlines (polygons, ellipses, rounded corners,
// wide pens), text and scaled bitmaps go through QPainter.
#pragma once

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <functional>

#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_qt.h"

namespace win2d_raster {

// The result of mix mode rop for pen pixel p over destination pixel d (both
// opaque 32-bit pixels); the result is opaque.
inline uint32_t Mix(int rop, uint32_t p, uint32_t d) {
    switch (rop) {
        case R2_COPYPEN:
            return p;
        case R2_NOTXORPEN:
            return ~(p ^ d) | 0xFF000000u;
        case R2_XORPEN:
            return (p ^ d) | 0xFF000000u;
        case R2_NOT:
            return ~d | 0xFF000000u;
        case R2_MERGEPEN:
            return p | d;
        case R2_NOP:
            return d;
        default: {
            const unsigned t = static_cast<unsigned>(rop - 1) & 15u;
            uint32_t r = 0;
            if (t & 1u)
                r |= ~p & ~d;
            if (t & 2u)
                r |= ~p & d;
            if (t & 4u)
                r |= p & ~d;
            if (t & 8u)
                r |= p & d;
            return r | 0xFF000000u;
        }
    }
}

// The QPainter composition mode that applies mix mode rop to what it paints.
QPainter::CompositionMode CompositionFor(int rop);

// Sets pixel (x, y) when it lies inside the image (no mix mode).
void PutPixel(Win2dDC& dc, int x, int y, uint32_t pixel);

// Fills the rectangle (right and bottom excluded), clipped to the image: with
// one pixel, by inversion of the colour bits, or by an 8 x 8 pattern (rows top
// first, most significant bit leftmost; 0 bits take fg, 1 bits bg) repeating
// from the image origin.
void FillRect(Win2dDC& dc, const QRect& r, uint32_t pixel);
void InvertRect(Win2dDC& dc, const QRect& r);
void FillRectPattern(Win2dDC& dc, const QRect& r, const uint8_t rows[8], uint32_t fg, uint32_t bg);

// A one-pixel line from (x0, y0) towards (x1, y1), the end pixel excluded, in
// the pen's style: dashes in the pen pixel mixed by rop, gaps in bk mixed by rop
// when bkOpaque, else left alone. The style restarts at every line.
void CosmeticLine(Win2dDC& dc, int x0, int y0, int x1, int y1, int style, uint32_t pen, uint32_t bk,
                  bool bkOpaque, int rop);

// LineTo on a context: a line with the context's pen and mix mode from the
// context's pen position to (x, y), end pixel excluded; the pen position moves
// to (x, y).
void PenLineTo(Win2dDC& dc, int x, int y);

// The QPen of the context's pen: none for PS_NULL, a cosmetic styled pen for
// widths 0 and 1, a solid pen with round caps and joins for wider ones.
QPen PenOf(const Win2dDC& dc);

// The spans of a polygon filled by the alternate rule: the pixels whose
// centres lie inside (so right and bottom edges are excluded), clipped to the
// image; span(y, x0, x1) covers x0 <= x < x1 of row y.
using Span = std::function<void(int y, int x0, int x1)>;
void PolygonSpans(Win2dDC& dc, const QPoint* points, int count, const Span& span);

// Tells the context's window, when the scope ends, that its image was drawn
// (null: nothing to tell).
class Shown {
  public:
    explicit Shown(Win2dDC* dc) : dc_(dc) {}
    ~Shown() {
        if (dc_ != nullptr)
            dc_->ChangedAll();
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

  private:
    Win2dDC* dc_;
};

// A painter on the context's image with antialiasing off, scaled pixmap
// transforms off, the composition mode of the mix mode rop (0: the context's)
// and the context's background mix (opaque: the gaps of styled pens and the
// cells of text take the background colour).
class Painter {
  public:
    explicit Painter(Win2dDC& dc, int rop = 0);
    QPainter& operator*() { return painter_; }
    QPainter* operator->() { return &painter_; }
    bool Active() const { return painter_.isActive(); }

  private:
    QPainter painter_;
};

// The painter of text runs: text is drawn often and in runs, so its painter
// stays open between calls on a QImage of the layer's own that shares the
// port's pixel buffer. Before every use it is checked against the port's
// image (same buffer, size and format) and opened again when that changed, so
// it never draws into pixels the image no longer owns. Null when the port has
// no pixels. The composition mode is copy (text ignores the mix mode); the
// font, the text colour (an opaque pixel) and the background mix are set as given.
QPainter* TextPainter(Win2dDC& dc, const QFont& font, uint32_t color);
// Closes the text painter (at a port change and when a context goes).
void EndTextPainter();

}  // namespace win2d_raster
