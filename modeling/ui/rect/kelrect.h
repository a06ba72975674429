// kelRect: the rectangle of the whole dialog toolkit (controls, events,
// dialogs, drawing), with the toolkit's point and size.
//
// Four 16-bit signed pixel coordinates left, top, right, bottom. Right and
// bottom lie inside the rectangle: a window placed at a rectangle is
// right - left + 1 pixels wide. A rectangle is valid when left <= right and
// top <= bottom; the empty rectangle, which every default-built rectangle is,
// is (0, 0, -1, -1). Arithmetic on the coordinates is 16-bit and wraps.
//
// kelRect is the window layer's WinRect with the toolkit's operations, so it
// goes straight into the window operations (winops.h); kelPoint is WinPoint.
// Every operation that changes a rectangle does so in place and returns it.
#pragma once

#include <cstdint>

#include "modeling/windows/winops.h"

using kelPoint = WinPoint;

struct kelSize {
    int16_t width = 0;
    int16_t height = 0;
};

struct kelRect : WinRect {
    kelRect() = default;
    kelRect(int16_t l, int16_t t, int16_t r, int16_t b) { Set(l, t, r, b); }
    kelRect(const WinRect& r) : WinRect(r) {}  // NOLINT: the same rectangle

    bool IsValid() const { return left <= right && top <= bottom; }
    // right - left + 1 and bottom - top + 1, in 32 bits.
    int32_t Width() const { return int32_t(right) - left + 1; }
    int32_t Height() const { return int32_t(bottom) - top + 1; }
    kelPoint TopLeft() const { return kelPoint{left, top}; }

    kelRect& Set(int16_t l, int16_t t, int16_t r, int16_t b);
    kelRect& SetEmpty() { return Set(0, 0, -1, -1); }

    // Set the two coordinates of one corner (x is left or right, y top or
    // bottom). With normalise, a coordinate of the opposite sides that now
    // lies on the wrong side of the new corner is moved onto it. The point
    // forms always normalise.
    kelRect& SetTopLeft(int16_t x, int16_t y, bool normalise);
    kelRect& SetBottomRight(int16_t x, int16_t y, bool normalise);
    kelRect& SetBottomLeft(int16_t x, int16_t y, bool normalise);
    kelRect& SetTopRight(int16_t x, int16_t y, bool normalise);
    kelRect& SetTopLeft(kelPoint p) { return SetTopLeft(p.x, p.y, true); }
    kelRect& SetBottomRight(kelPoint p) { return SetBottomRight(p.x, p.y, true); }
    kelRect& SetBottomLeft(kelPoint p) { return SetBottomLeft(p.x, p.y, true); }
    kelRect& SetTopRight(kelPoint p) { return SetTopRight(p.x, p.y, true); }

    // left += dx, right -= dx, top += dy, bottom -= dy (negative amounts
    // enlarge). With clamp, each pair left inverted collapses onto its middle
    // ((a + b) / 2 in 32 bits, truncated towards zero).
    kelRect& Inset(int16_t dx, int16_t dy, bool clamp);
    kelRect& Inset(kelPoint amount, bool clamp) { return Inset(amount.x, amount.y, clamp); }
    kelRect& Offset(int16_t dx, int16_t dy);
    kelRect& Offset(kelPoint delta) { return Offset(delta.x, delta.y); }
    // Moves the top-left corner to (x, y), keeping width and height.
    kelRect& MoveTo(int16_t x, int16_t y);
    kelRect& MoveTo(kelPoint p) { return MoveTo(p.x, p.y); }
    // Adds each coordinate of other to this one's.
    kelRect& Add(const kelRect& other);

    // This rectangle becomes the bounding rectangle of both when both are
    // valid, a copy of other when only other is valid, and stays otherwise.
    kelRect& UnionWith(const kelRect& other);

    bool operator==(const kelRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const kelRect& o) const { return !(*this == o); }
};

// The bounding rectangle of a and b when both are valid, else a copy of the
// valid one, else the empty rectangle.
kelRect kelRect_Union(const kelRect& a, const kelRect& b);
