// The pointer's cursor as the X server shows it, read through the XFixes extension.
// Kept apart from the suite's Qt and xcb code: the Xlib headers define names that
// collide with theirs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvex::desktop {

struct CursorImage {
    int width = 0, height = 0;
    // ARGB pixels, row by row.
    std::vector<uint32_t> pixels;
    bool Empty() const { return pixels.empty(); }
    bool operator==(const CursorImage& o) const {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
};

// The cursor on the display, empty when the server cannot tell.
CursorImage ReadCursorImage(const std::string& display);

}  // namespace torvex::desktop
