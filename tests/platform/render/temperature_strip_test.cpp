// The colour-temperature strip the sun-light settings show under their
// temperature slider (bitmap 24001): 294 x 15 pixels, the slider's range of
// 150 to 20000 K laid out evenly from left to right, each column the colour
// of its temperature. The shipped file must be what the colour function
// makes; with TORVEX_WRITE_STRIP=1 the test writes it afresh instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/sun/sun_model.h"

namespace {

constexpr int kWidth = 294, kHeight = 15;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A bottom-up 24-bit Windows bitmap of the strip.
std::vector<uint8_t> Strip() {
    const uint32_t rowBytes = (kWidth * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = rowBytes * kHeight;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + pixelBytes);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, kWidth);
    Put32(b, kHeight);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, pixelBytes);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < kWidth; ++x) {
        double rgb[3];
        sun_TemperatureColour(150.0 + (20000.0 - 150.0) * x / (kWidth - 1), rgb);
        for (int c = 0; c < 3; ++c)
            row[static_cast<std::size_t>(x * 3 + (2 - c))] =
                static_cast<uint8_t>(std::lround(rgb[c] * 255.0));
    }
    for (int y = 0; y < kHeight; ++y)
        b.insert(b.end(), row.begin(), row.end());
    return b;
}

TEST(TemperatureStrip, TheShippedBitmapIsTheColourFunctionsStrip) {
    const std::string path = std::string(TORVEX_SOURCE_DIR) + "/data/Bitmaps/24001.bmp";
    const std::vector<uint8_t> strip = Strip();
    if (const char* write = std::getenv("TORVEX_WRITE_STRIP"); write && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(strip.data()), static_cast<std::streamsize>(strip.size()));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    EXPECT_TRUE(shipped == strip) << path << " differs from the colour function's strip";
    // Deep red at the left end, blue at the right.
    const std::size_t left = 54, right = 54 + 3 * (kWidth - 1);
    EXPECT_GT(strip[left + 2], 200);
    EXPECT_LT(strip[left], 30);
    EXPECT_EQ(strip[right], 255);
}

}  // namespace
