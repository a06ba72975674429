// The window system's side of the 2D drawing layer's public types, for the
// layer's own code, for code that hands pixels to the window system (the
// window layer, printing, native controls) and for tests that probe pixels.
//
// The public headers of the layer name no type of the window system; this
// header is where a Win2dImage shows its QImage, a context the image it draws
// into and its selected QFont, and where a context is made on a QImage someone
// keeps. Code that includes it links torvex_win2d_qt.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>

#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_image.h"

struct Win2dImage::Pixels {
    QImage image;
};

struct Win2dImageAccess {
    // The image's pixels; a null image gets a null QImage to fill.
    static QImage& Image(Win2dImage& image);
    static const QImage& Image(const Win2dImage& image);
    static Win2dImage Make(QImage image);
};

// The QImage of an image (changing it changes the image).
inline QImage& win2d_QImage(Win2dImage& image) {
    return Win2dImageAccess::Image(image);
}
inline const QImage& win2d_QImage(const Win2dImage& image) {
    return Win2dImageAccess::Image(image);
}
// An image holding a QImage (shared until one of them is changed).
inline Win2dImage win2d_MakeImage(QImage image) {
    return Win2dImageAccess::Make(std::move(image));
}

// What a context keeps of the window system: the bare image it was made on, the
// image found by the last CanDraw, and the selected font.
struct Win2dDC::Surface {
    QImage* image = nullptr;
    Win2dImage* handle = nullptr;
    QImage* current = nullptr;
    QFont font;
};

struct Win2dDCAccess {
    static Win2dDC::Surface& Of(Win2dDC& dc) { return *dc.surface_; }
    static const Win2dDC::Surface& Of(const Win2dDC& dc) { return *dc.surface_; }
};

// The image found by the context's last CanDraw (null when none).
inline QImage* win2d_DCImage(const Win2dDC& dc) {
    return Win2dDCAccess::Of(dc).current;
}
// The font selected into the context (meaningful when dc.hasFont).
inline QFont& win2d_DCFont(Win2dDC& dc) {
    return Win2dDCAccess::Of(dc).font;
}
inline const QFont& win2d_DCFont(const Win2dDC& dc) {
    return Win2dDCAccess::Of(dc).font;
}

// A context on a QImage owned by someone else, which must outlive the context.
// A null or empty image gives a context that draws nothing.
class Win2dImageDC : public Win2dDC {
  public:
    explicit Win2dImageDC(QImage* target) : Win2dDC(static_cast<Win2dImage*>(nullptr)) {
        Win2dDCAccess::Of(*this).image = target;
    }
};

// Rectangles and points of the layer's interface as the window system's.
inline QRect win2d_QRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
inline RECT win2d_RectOf(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QPoint win2d_QPoint(const POINT& p) {
    return QPoint(p.x, p.y);
}

// The QFont a context draws text with: its selected font, or the default
// interface font at 13 pixels.
QFont win2d_FontOf(const Win2dDC& dc);
// The QFont of a font table entry at a pixel size and style bits (1 bold,
// 2 italic, 4 underline).
QFont win2d_MakeFont(int16_t index, int size, uint8_t style);

// A brush that paints fill pattern p (win2d_patterns.h) with the pixel fg for
// 0 bits and bg for 1 bits (opaque 32-bit pixels); a solid black brush for an
// index without a pattern.
QBrush win2d_PatternBrush(int p, uint32_t fg, uint32_t bg);
