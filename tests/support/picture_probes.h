// Probes of a picture read back into an image: the colour at a pixel, whether
// two colours agree within a tolerance, how many pixels of two pictures do
// not, and whether a colour shows at or next to a pixel.
#pragma once

#include <QImage>
#include <QPoint>

#include <cstdlib>

#include "modeling/appstate/pen.h"

namespace torvex::test {

// The colour of the pixel.
inline Color8 PixelColor(const QImage& image, QPoint p) {
    const QRgb c = image.pixel(p);
    return Color8(qRed(c), qGreen(c), qBlue(c));
}

// Whether no channel of the two colours differs by more than the tolerance.
inline bool NearColor(const Color8& a, const Color8& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// How many pixels of two pictures of one size differ by more than the
// tolerance in a channel.
inline int PixelsNotNear(const QImage& a, const QImage& b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += NearColor(PixelColor(a, {x, y}), PixelColor(b, {x, y}), tolerance) ? 0 : 1;
    return n;
}

// Whether the pixel or one of its eight neighbours has the colour within the
// tolerance.
inline bool ColorNextTo(const QImage& image, QPoint p, const Color8& color, int tolerance) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (NearColor(PixelColor(image, p + QPoint(dx, dy)), color, tolerance))
                return true;
    return false;
}

}  // namespace torvex::test
