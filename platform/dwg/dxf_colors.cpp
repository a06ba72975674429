#include "platform/dwg/dxf_colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace dwg {

namespace {

// The 256 colours by number: 0 black, 1 to 9 the standard colours, 10 to 249
// the shades of 24 hues 15 degrees apart (index 10 + 10 h + k: saturation 1
// for even k and 0.5 for odd k, value 1, 1, 0.65, 0.65, 0.5, 0.5, 0.3, 0.3,
// 0.15, 0.15 by k), 250 to 255 six greys. Each component is 255 times the
// exact value, halves rounded to the even integer. Every reader and writer of
// colour numbers maps through this one table, so a number written comes back
// as the same colour.
const std::array<Rgb, 256>& Palette() {
    static const std::array<Rgb, 256> palette = [] {
        std::array<Rgb, 256> p{};
        const Rgb first[10] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                               {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
        std::copy(std::begin(first), std::end(first), p.begin());
        const double values[10] = {1, 1, 0.65, 0.65, 0.5, 0.5, 0.3, 0.3, 0.15, 0.15};
        auto channel = [](double c) { return static_cast<uint8_t>(std::nearbyint(255.0 * c)); };
        for (int h = 0; h < 24; ++h) {
            for (int k = 0; k < 10; ++k) {
                const double v = values[k];
                const double s = k % 2 == 0 ? 1.0 : 0.5;
                const double hue = 15.0 * h / 60.0;
                const int sector = static_cast<int>(std::floor(hue)) % 6;
                const double f = hue - std::floor(hue);
                const double low = v * (1 - s), falling = v * (1 - s * f), rising = v * (1 - s * (1 - f));
                double r = v, g = v, b = v;
                switch (sector) {
                    case 0:
                        r = v, g = rising, b = low;
                        break;
                    case 1:
                        r = falling, g = v, b = low;
                        break;
                    case 2:
                        r = low, g = v, b = rising;
                        break;
                    case 3:
                        r = low, g = falling, b = v;
                        break;
                    case 4:
                        r = rising, g = low, b = v;
                        break;
                    default:
                        r = v, g = low, b = falling;
                        break;
                }
                p[static_cast<size_t>(10 + 10 * h + k)] = Rgb{channel(r), channel(g), channel(b)};
            }
        }
        const Rgb greys[6] = {{84, 84, 84},    {118, 118, 118}, {152, 152, 152},
                              {187, 187, 187}, {221, 221, 221}, {255, 255, 255}};
        std::copy(std::begin(greys), std::end(greys), p.begin() + 250);
        return p;
    }();
    return palette;
}

}  // namespace

Rgb AciColor(int index) {
    index = std::abs(index);
    if (index > 255)
        index = 0;
    return Palette()[static_cast<size_t>(index)];
}

int NearestAci(Rgb color) {
    const std::array<Rgb, 256>& kPalette = Palette();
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
