// The AutoCAD colour index: the red, green and blue of each colour number,
// and the colour number nearest a true colour, for readers and writers of
// drawings that know colour numbers only.
#pragma once

#include <cstdint>

namespace dwg {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

// The colour of a colour number, from the one colour table of every DXF
// reader and writer; a negative number (a layer turned off) is taken as its
// absolute value, 0 and numbers above 255 as 0 (black).
Rgb AciColor(int index);
// The colour number 1..255 nearest the colour (least squared distance; the
// lower number on a tie).
int NearestAci(Rgb color);

}  // namespace dwg
