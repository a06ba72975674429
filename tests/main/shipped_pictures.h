// Whether the program ships a button picture a user can see: the bitmap of
// the picture id in the program's data folder is readable, fits its cell and
// has something drawn in it, not only its face (and its bevel) throughout.
#pragma once

#include <cstdlib>
#include <map>
#include <string>

#include "modeling/base/bmpread.h"

namespace torvex::test {

// Empty when data/Bitmaps/<picture>.bmp under the data folder is a picture
// of at most width x height pixels with a drawing on its face; otherwise
// what is wrong with it.
inline std::string PictureFault(const std::string& data, int picture, int width, int height) {
    const std::string path = data + "/Bitmaps/" + std::to_string(picture) + ".bmp";
    BmpImage image(path.c_str());
    if (!image.IsValid())
        return path + " is missing or unreadable";
    if (image.Width() > width || image.Height() > height)
        return path + " is " + std::to_string(image.Width()) + " x " + std::to_string(image.Height()) +
               ", larger than its cell";
    // The face is the commonest colour inside the bevel (two pixels in);
    // what differs clearly from it is the drawing.
    auto key = [](uint8_t r, uint8_t g, uint8_t b) { return (r << 16) | (g << 8) | b; };
    std::map<int, int> counts;
    for (int32_t y = 2; y < image.Height() - 2; ++y)
        for (int32_t x = 2; x < image.Width() - 2; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            image.GetRGB(x, y, &r, &g, &b);
            ++counts[key(r, g, b)];
        }
    int face = 0, most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            face = colour;
            most = count;
        }
    int drawn = 0, inside = 0;
    for (const auto& [colour, count] : counts) {
        inside += count;
        const int d = std::abs(((colour >> 16) & 0xFF) - ((face >> 16) & 0xFF)) +
                      std::abs(((colour >> 8) & 0xFF) - ((face >> 8) & 0xFF)) +
                      std::abs((colour & 0xFF) - (face & 0xFF));
        if (d > 48)
            drawn += count;
    }
    // More than a stray pixel or two: a twentieth of the face at least.
    if (drawn * 20 < inside)
        return path + " is blank (" + std::to_string(drawn) + " of " + std::to_string(inside) +
               " pixels drawn)";
    return "";
}

}  // namespace torvex::test
