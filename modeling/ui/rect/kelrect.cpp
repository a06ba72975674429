// The toolkit rectangle's operations (see kelrect.h).
#include "modeling/ui/rect/kelrect.h"

#include <algorithm>

namespace {

// 16-bit wrapping arithmetic: the sum is taken in 32 bits and cut back.
int16_t W(int32_t v) {
    // 32767 + 1 arrives as 32768 and leaves as -32768.
    return static_cast<int16_t>(v);
}

}  // namespace

kelRect& kelRect::Set(int16_t l, int16_t t, int16_t r, int16_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    return *this;
}

kelRect& kelRect::SetTopLeft(int16_t x, int16_t y, bool normalise) {
    left = x;
    top = y;
    // The new corner stays and the opposite sides give way: (0, 0, 10, 10) with its top left set
    // to (20, 5) becomes (20, 5, 20, 10), one pixel wide and still valid.
    if (normalise) {
        if (right < left)
            right = left;
        if (bottom < top)
            bottom = top;
    }
    return *this;
}

kelRect& kelRect::SetBottomRight(int16_t x, int16_t y, bool normalise) {
    right = x;
    bottom = y;
    if (normalise) {
        if (right < left)
            left = right;
        if (bottom < top)
            top = bottom;
    }
    return *this;
}

kelRect& kelRect::SetBottomLeft(int16_t x, int16_t y, bool normalise) {
    left = x;
    bottom = y;
    // This corner owns left and bottom, so right and top are the sides that may move.
    if (normalise) {
        if (right < left)
            right = left;
        if (bottom < top)
            top = bottom;
    }
    return *this;
}

kelRect& kelRect::SetTopRight(int16_t x, int16_t y, bool normalise) {
    right = x;
    top = y;
    if (normalise) {
        if (right < left)
            left = right;
        if (bottom < top)
            bottom = top;
    }
    return *this;
}

kelRect& kelRect::Inset(int16_t dx, int16_t dy, bool clamp) {
    left = W(left + dx);
    right = W(right - dx);
    top = W(top + dy);
    bottom = W(bottom - dy);
    // An inset of 6 turns 0 to 9 into 6 to 3, which collapses to 4 on both sides. Without clamp
    // the pair stays inverted and IsValid answers false.
    if (clamp) {
        // Integer division truncates towards zero, as the middle must.
        if (right < left)
            left = right = W((int32_t(left) + right) / 2);
        if (bottom < top)
            top = bottom = W((int32_t(top) + bottom) / 2);
    }
    return *this;
}

// Each side wraps by itself, so a move past 32767 can invert the rectangle: 32760 to 32765 moved
// by 5 becomes 32765 to -32766.
kelRect& kelRect::Offset(int16_t dx, int16_t dy) {
    left = W(left + dx);
    right = W(right + dx);
    top = W(top + dy);
    bottom = W(bottom + dy);
    return *this;
}

kelRect& kelRect::MoveTo(int16_t x, int16_t y) {
    // Right and bottom go first because they need the old left and top: 10 to 19 moved to 0 gives
    // 19 + (0 - 10) = 9, still 10 pixels wide.
    right = W(right + (x - left));
    bottom = W(bottom + (y - top));
    left = x;
    top = y;
    return *this;
}

kelRect& kelRect::Add(const kelRect& o) {
    left = W(left + o.left);
    top = W(top + o.top);
    right = W(right + o.right);
    bottom = W(bottom + o.bottom);
    return *this;
}

kelRect& kelRect::UnionWith(const kelRect& other) {
    // Since an invalid rectangle contributes nothing, a bounding box can be gathered by starting
    // from the empty rectangle.
    if (IsValid() && other.IsValid())
        *this = kelRect_Union(*this, other);
    else if (other.IsValid())
        *this = other;
    return *this;
}

kelRect kelRect_Union(const kelRect& a, const kelRect& b) {
    // Taking minimum and maximum with an invalid rectangle would distort the result: the empty one
    // would stretch (50, 50, 60, 60) back to (0, 0).
    if (a.IsValid() && b.IsValid())
        return kelRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom));
    if (a.IsValid())
        return a;
    if (b.IsValid())
        return b;
    return kelRect();
}
