// The 38 fill patterns of the 2D drawing layer.
//
// Each pattern is a monochrome 8 x 8 bitmap, compiled in as eight row bytes (top
// row first, most significant bit the leftmost pixel). Filling with a pattern
// paints the 0 bits in the port's text colour (which the layer keeps equal to
// the current colour) and the 1 bits in the port's background colour, the
// pattern repeating from the port's origin: pattern 1 is solid current colour,
// pattern 20 solid background. Indices 0 and 39 stand for pattern 20.
#pragma once

#include <cstdint>

inline constexpr int WIN2D_PATTERN_COUNT = 38;

// The eight rows of pattern index p (0..39); null for any other index.
const uint8_t* win2d_PatternRows(int p);
// The brush of a pattern for the layer's painters: win2d_qt.h.
