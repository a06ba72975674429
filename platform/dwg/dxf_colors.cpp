#include "platform/dwg/dxf_colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace dwg {

// The standard colours 1..9; the rest are shades of 24 hues (10..249) and
// greys (250..255).
Rgb AciColor(int index) {
    static const Rgb kFirst[10] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                                   {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                                   {128, 128, 128}, {192, 192, 192}};
    index = std::abs(index);
    if (index > 255)
        index = 0;
    if (index < 10)
        return kFirst[index];
    if (index >= 250) {
        const auto grey = static_cast<uint8_t>(51 + (index - 250) * 40);
        return {grey, grey, grey};
    }
    const double hue = ((index / 10) - 1) * 15.0;
    const int shade = index % 10;
    const double value = 1.0 - (shade / 2) * 0.2;
    const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
    auto channel = [&](double offset) {
        const double k = std::fmod(offset + hue / 60.0, 6.0);
        const double f = std::max(0.0, std::min({k, 4.0 - k, 1.0}));
        return static_cast<uint8_t>(std::lround(255.0 * value * (1.0 - saturation * f)));
    };
    return {channel(5), channel(3), channel(1)};
}

int NearestAci(Rgb color) {
    static const std::array<Rgb, 256> kPalette = [] {
        std::array<Rgb, 256> palette;
        for (int i = 0; i < 256; ++i)
            palette[i] = AciColor(i);
        return palette;
    }();
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const long dr = kPalette[i].red - color.red, dg = kPalette[i].green - color.green,
                   db = kPalette[i].blue - color.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace dwg
