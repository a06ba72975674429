// The bitmap reader on files built here: every depth plain and run-length, the
// OS/2 header, and damaged files that must be refused or clipped without any
// read or write out of bounds (run under AddressSanitizer).
#include "modeling/base/bmpread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/heap_peak.h"
#include "tests/support/temp_dir.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A bitmap file: headers, palette (4-byte entries, or 3-byte for the 12-byte
// header) and the given pixel bytes.
struct BmpFixture {
    BmpFixture(int32_t w, int32_t h, uint16_t depth, uint32_t comp = 0, uint32_t info = 40,
               std::vector<Rgb> pal = {}, std::string px = {}, uint16_t pl = 1, uint32_t used = 0)
        : width(w),
          height(h),
          bpp(depth),
          compression(comp),
          infoSize(info),
          palette(std::move(pal)),
          pixels(std::move(px)),
          planes(pl),
          colorsUsed(used) {}
    int32_t width;
    int32_t height;
    uint16_t bpp;
    uint32_t compression;
    uint32_t infoSize;
    std::vector<Rgb> palette;
    std::string pixels;
    uint16_t planes;
    uint32_t colorsUsed;
};

std::string Build(const BmpFixture& b) {
    const std::size_t entry = b.infoSize == 12 ? 3 : 4;
    const uint32_t offset = static_cast<uint32_t>(14 + b.infoSize + b.palette.size() * entry);
    std::string s = "BM";
    Put32(s, offset + static_cast<uint32_t>(b.pixels.size()));
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, b.infoSize);
    if (b.infoSize == 12) {
        Put16(s, static_cast<uint32_t>(b.width));
        Put16(s, static_cast<uint32_t>(b.height));
        Put16(s, b.planes);
        Put16(s, b.bpp);
    } else {
        std::string info;
        Put32(info, static_cast<uint32_t>(b.width));
        Put32(info, static_cast<uint32_t>(b.height));
        Put16(info, b.planes);
        Put16(info, b.bpp);
        Put32(info, b.compression);
        Put32(info, static_cast<uint32_t>(b.pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, b.colorsUsed);
        Put32(info, 0);
        info.resize(b.infoSize - 4, '\0');
        s += info;
    }
    for (const Rgb& c : b.palette) {
        s.push_back(static_cast<char>(c.b));
        s.push_back(static_cast<char>(c.g));
        s.push_back(static_cast<char>(c.r));
        if (entry == 4) {
            s.push_back('\0');
        }
    }
    return s + b.pixels;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

class BmpRead : public ::testing::Test {
  protected:
    BmpImage Load(const std::string& bytes) {
        const std::string path = dir_.file("image.bmp");
        torvex::test::WriteFileBytes(path, bytes);
        return BmpImage(path.c_str());
    }
    // A 3 by 2 image drawn in kColours, loaded from its file.
    BmpImage LoadPaletted(uint16_t bpp, uint32_t compression, const std::string& pixels) {
        return Load(Build(BmpFixture{3, 2, bpp, compression, 40, kColours, pixels}));
    }
    static std::string Pixel(const BmpImage& image, int x, int y) {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        if (!image.GetRGBA(x, y, &r, &g, &b, &a)) {
            return "out";
        }
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
               std::to_string(a);
    }
    // The image's pixels, top row first, each as the index of its colour in kColours.
    static std::string Indices(const BmpImage& image) {
        std::string out;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                uint8_t r = 0, g = 0, b = 0;
                image.GetRGB(x, y, &r, &g, &b);
                char ch = '?';
                for (std::size_t i = 0; i < kColours.size(); ++i) {
                    if (kColours[i].r == r && kColours[i].g == g && kColours[i].b == b) {
                        ch = static_cast<char>('0' + i);
                    }
                }
                out.push_back(ch);
            }
            out.push_back('/');
        }
        return out;
    }
    torvex::test::TempDir dir_;
};

// Palette images: the same 3 x 2 picture, top row "123", bottom row "012", in
// each depth, plain and run-length.
TEST_F(BmpRead, PaletteDepthsPlainAndRunLength) {
    const struct {
        const char* what;
        uint16_t bpp;
        uint32_t compression;
        std::string pixels;  // bottom row first
    } cases[] = {
        {"8 plain", 8, 0, Bytes({0, 1, 2, 0, 1, 2, 3, 0})},
        {"4 plain", 4, 0, Bytes({0x01, 0x20, 0, 0, 0x12, 0x30, 0, 0})},
        {"8 run-length", 8, 1, Bytes({1, 0, 1, 1, 1, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1})},
        {"4 run-length", 4, 2, Bytes({0, 3, 0x01, 0x20, 0, 0, 0, 3, 0x12, 0x30, 0, 1})},
    };
    for (const auto& c : cases) {
        const BmpImage image = LoadPaletted(c.bpp, c.compression, c.pixels);
        ASSERT_TRUE(image.IsValid()) << c.what;
        EXPECT_EQ(image.BytesPerPixel(), 3) << c.what;
        EXPECT_EQ(Indices(image), "123/012/") << c.what;
    }
}

TEST_F(BmpRead, OneBitPlainAndRunLength) {
    BmpFixture bmp{10, 2, 1, 0};
    bmp.palette = {kColours[0], kColours[1]};
    // Top row 1010101010, bottom row 1100000011; rows padded to 4 bytes.
    bmp.pixels = Bytes({0xC0, 0xC0, 0, 0, 0xAA, 0x80, 0, 0});
    BmpImage image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Indices(image), "1010101010/1100000011/");

    bmp.compression = 1;
    // Bottom row: a run of 10 from 0xC0 (bits repeat every 8), then a literal row.
    bmp.pixels = Bytes({10, 0xC0, 0, 0, 0, 10, 0xAA, 0x80, 0, 0, 0, 1});
    image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Indices(image), "1010101010/1100000011/");
}

TEST_F(BmpRead, GreyPaletteGivesOneBytePixels) {
    BmpFixture bmp{2, 1, 8, 0};
    for (int i = 0; i < 256; ++i) {
        bmp.palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    }
    bmp.pixels = Bytes({7, 200, 0, 0});
    BmpImage image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.BytesPerPixel(), 1);
    EXPECT_EQ(Pixel(image, 1, 0), "200,200,200,255");
    bmp.palette[5] = {1, 2, 3};
    image = Load(Build(bmp));
    EXPECT_EQ(image.BytesPerPixel(), 3);
    EXPECT_EQ(Pixel(image, 0, 0), "7,7,7,255");
}

TEST_F(BmpRead, TrueColourDepths) {
    BmpFixture bmp{2, 2, 24, 0};
    // Rows of 6 bytes padded to 8; file stores blue, green, red.
    bmp.pixels = Bytes({1, 2, 3, 4, 5, 6, 0, 0, 10, 20, 30, 40, 50, 60, 0, 0});
    BmpImage image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.BytesPerPixel(), 3);
    EXPECT_EQ(Pixel(image, 0, 1), "3,2,1,255");
    EXPECT_EQ(Pixel(image, 1, 0), "60,50,40,255");

    bmp.bpp = 32;
    bmp.pixels = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.BytesPerPixel(), 4);
    EXPECT_EQ(Pixel(image, 1, 1), "7,6,5,8");
    EXPECT_EQ(Pixel(image, 0, 0), "11,10,9,12");

    bmp.bpp = 16;
    bmp.width = 1;
    bmp.height = 1;
    // red 31, green 1, blue 2: 0 11111 00001 00010
    bmp.pixels = Bytes({0x22, 0x7C, 0, 0});
    image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Pixel(image, 0, 0), "248,8,16,255");
}

TEST_F(BmpRead, OldCoreHeaderWithThreeBytePalette) {
    BmpFixture bmp{2, 1, 8, 0, 12};
    bmp.palette = kColours;
    bmp.pixels = Bytes({3, 1, 0, 0});
    BmpImage image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Indices(image), "31/");
    // The short 16-byte header of the later OS/2 form keeps 4-byte palette entries.
    bmp.infoSize = 16;
    image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Indices(image), "31/");
}

TEST_F(BmpRead, RefusedHeaders) {
    BmpFixture good{2, 2, 24, 0};
    good.pixels = std::string(16, '\0');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not BM", "XY" + Build(good).substr(2)},
        {"short header", Build(good).substr(0, 20)},
        {"zero width", Build({0, 2, 24})},
        {"negative height (top-down)", Build({2, -2, 24, 0, 40, {}, std::string(16, '\0')})},
        {"negative width", Build({-2, 2, 24, 0, 40, {}, std::string(16, '\0')})},
        {"two planes", Build({2, 2, 24, 0, 40, {}, std::string(16, '\0'), 2})},
        {"unknown depth", Build({2, 2, 7, 0, 40, {}, std::string(16, '\0')})},
        {"108-byte header", Build({2, 2, 24, 0, 108, {}, std::string(16, '\0')})},
        {"124-byte header", Build({2, 2, 24, 0, 124, {}, std::string(16, '\0')})},
        {"colours used above 256", Build({2, 2, 8, 0, 40, kColours, std::string(8, '\0'), 1, 1000})},
        {"palette above 256", Build({2, 2, 8, 0, 40, std::vector<Rgb>(257), std::string(8, '\0')})},
        // Width x height x depth far beyond any real image (and beyond 32 bits).
        {"overflowing size", Build({0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 40, {}, std::string(16, '\0')})},
        {"huge image", Build({65535, 65535, 24, 0, 40, {}, std::string(16, '\0')})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Load(c.bytes).IsValid()) << c.what;
    }
    // A refused load answers failure and keeps the picture the image held.
    const std::string path = dir_.file("good.bmp");
    torvex::test::WriteFileBytes(path, Build(good));
    BmpImage image(path.c_str());
    ASSERT_TRUE(image.IsValid());
    for (const auto& c : cases) {
        torvex::test::WriteFileBytes(path, c.bytes);
        EXPECT_FALSE(image.Load(path.c_str())) << c.what;
        EXPECT_EQ(image.Width(), 2) << c.what;
        EXPECT_TRUE(image.IsValid()) << c.what;
    }
    EXPECT_FALSE(image.Load(nullptr));
    EXPECT_FALSE(image.Load(dir_.file("missing.bmp").c_str()));
    EXPECT_TRUE(image.IsValid());
    EXPECT_FALSE(BmpImage().IsValid());
    EXPECT_FALSE(BmpImage(dir_.file("missing.bmp").c_str()).IsValid());
}

// Damaged pixel data is clipped: the image loads, nothing is read or written out
// of bounds, and pixels the file does not supply are defined.
TEST_F(BmpRead, DamagedPixelDataIsClipped) {
    const struct {
        const char* what;
        uint16_t bpp;
        uint32_t compression;
        std::string pixels;
        const char* expected;
    } cases[] = {
        {"last row without its padding", 8, 0, Bytes({1, 2, 3, 0, 2, 0, 1}), "201/123/"},
        {"run past the row's end", 8, 1, Bytes({200, 1, 0, 0, 5, 2, 0, 1}), "222/111/"},
        {"literal run past the row's end", 8, 1, Bytes({0, 5, 1, 2, 3, 1, 2, 0, 0, 0}), "000/123/"},
        {"literal run past the data", 8, 1, Bytes({0, 200, 3, 3}), "000/330/"},
        {"move past the image", 8, 1, Bytes({0, 2, 250, 250, 3, 1, 0, 0, 3, 2}), "000/000/"},
        {"move right then run", 8, 1, Bytes({0, 2, 2, 1, 9, 3, 0, 1}), "003/000/"},
        {"index beyond the palette", 8, 0, Bytes({9, 255, 1, 0, 0, 0, 0, 0}), "000/001/"},
        {"4-bit index beyond the palette", 4, 2, Bytes({3, 0xF1, 0, 0, 3, 0x23, 0, 1}), "232/010/"},
        {"run-length data cut in a pair", 8, 1, Bytes({3, 1, 0}), "000/111/"},
        {"move cut short", 8, 1, Bytes({0, 2, 1}), "000/000/"},
    };
    for (const auto& c : cases) {
        const BmpImage image = LoadPaletted(c.bpp, c.compression, c.pixels);
        ASSERT_TRUE(image.IsValid()) << c.what;
        EXPECT_EQ(Indices(image), c.expected) << c.what;
    }
    // A true-colour file whose last row lacks its padding.
    BmpFixture bmp{1, 2, 24, 0};
    bmp.pixels = Bytes({1, 2, 3, 0, 4, 5, 6});
    const BmpImage image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Pixel(image, 0, 1), "3,2,1,255");
    EXPECT_EQ(Pixel(image, 0, 0), "6,5,4,255");
    EXPECT_EQ(Pixel(image, 1, 0), "out");
    EXPECT_EQ(Pixel(image, -1, 0), "out");
}

// A picture larger than its file's bytes can encode is damaged: whole
// uncompressed rows must be there, and a run-length pair gives at most 255 pixels.
TEST_F(BmpRead, PictureLargerThanItsBytesIsRefused) {
    const struct {
        const char* what;
        BmpFixture bmp;
    } cases[] = {
        {"short plain file", {3, 2, 8, 0, 40, kColours, Bytes({1, 2, 3, 0, 2})}},
        {"no pixel data", {3, 2, 8, 0, 40, kColours, ""}},
        {"short true-colour file", {2, 2, 24, 0, 40, {}, Bytes({1, 2, 3, 4})}},
        {"one-bit rows missing", {64, 3, 1, 0, 40, {kColours[0], kColours[1]}, std::string(11, '\xff')}},
        {"run-length beyond 255 a pair", {511, 1, 8, 1, 40, kColours, Bytes({255, 1, 255, 1})}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Load(Build(c.bmp)).IsValid()) << c.what;
    }
    // The same run-length codes for a picture they can cover load.
    EXPECT_TRUE(Load(Build({510, 1, 8, 1, 40, kColours, Bytes({255, 1, 255, 1})})).IsValid());

    // Files found by fuzzing: a 62-byte file declaring 8417 x 24704 one-bit pixels
    // and a 1 KB one declaring 32768 x 32768 grey pixels.
    for (const char* name : {"bmp_1bpp_8417x24704_62bytes.bmp", "bmp_grey_32768x32768.bmp"}) {
        const std::string path = std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/bmp/" + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const torvex::test::HeapPeak heap;
        EXPECT_FALSE(BmpImage(path.c_str()).IsValid()) << name;
        EXPECT_LT(heap.Bytes(), std::size_t{1} << 20) << name;
    }
}

// One load takes the decoded pixels and one row of scratch, nothing a pixel
// more: a 3-byte-a-pixel picture of 1000 x 1000 from 1-bit and run-length data.
TEST_F(BmpRead, PeakMemoryIsThePixelsAndOneRow) {
    const int32_t side = 1000;
    std::string rle;
    for (int row = 0; row < side; ++row) {
        rle += Bytes({250, 1, 250, 2, 250, 3, 250, 1, 0, 0});
    }
    std::string plain(static_cast<std::size_t>(128 * side), '\x5a');
    const struct {
        const char* what;
        BmpFixture bmp;
    } cases[] = {
        {"run-length", {side, side, 8, 1, 40, kColours, rle}},
        {"one-bit rows", {side, side, 1, 0, 40, {kColours[1], kColours[2]}, plain}},
    };
    for (const auto& c : cases) {
        const std::string path = dir_.file("big.bmp");
        torvex::test::WriteFileBytes(path, Build(c.bmp));
        BmpImage image;
        const torvex::test::HeapPeak heap;
        ASSERT_TRUE(image.Load(path.c_str())) << c.what;
        const std::size_t pixels = std::size_t{3} * side * side;
        EXPECT_LT(heap.Bytes(), pixels + (std::size_t{64} << 10)) << c.what;
    }
}

// Absolute runs of odd byte count carry one padding byte; of even count none.
TEST_F(BmpRead, FourBitLiteralRunPadding) {
    BmpFixture bmp{5, 2, 4, 2};
    bmp.palette = kColours;
    // Bottom row: literal of 5 pixels in 3 bytes (odd: one pad). Top row: literal of
    // 3 pixels in 2 bytes (even: no pad), then a run of 2.
    bmp.pixels = Bytes({0, 5, 0x12, 0x30, 0x10, 0, 0, 0, 0, 3, 0x32, 0x10, 2, 0x22, 0, 1});
    const BmpImage image = Load(Build(bmp));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(Indices(image), "32122/12301/");
}

// Width x height as a file declares them (0 when the header is too short).
uint64_t DeclaredPixels(const std::string& bytes) {
    auto u = [&bytes](std::size_t at, int n) {
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) {
            v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return v;
    };
    if (bytes.size() < 26) {
        return 0;
    }
    if (u(14, 4) == 12) {
        return u(18, 2) * u(20, 2);
    }
    const auto w = static_cast<int32_t>(u(18, 4));
    const auto h = static_cast<int32_t>(u(22, 4));
    return static_cast<uint64_t>(std::abs(static_cast<int64_t>(w))) *
           static_cast<uint64_t>(std::abs(static_cast<int64_t>(h)));
}

// Randomly damaged files (fixed seed) of every kind: each load either fails or
// gives a consistent image; run under AddressSanitizer this proves no access out
// of bounds.
TEST_F(BmpRead, RandomDamageIsRefusedOrClipped) {
    std::vector<std::string> seeds;
    for (const uint16_t bpp : {1, 4, 8}) {
        for (const uint32_t compression : {0u, 1u, 2u}) {
            BmpFixture bmp{7, 5, bpp, compression};
            bmp.palette = kColours;
            bmp.pixels = Bytes({0, 5, 1, 2, 3, 1, 2, 0, 9, 0x31, 0, 2, 3, 1, 0, 0, 4, 0x12, 0, 1});
            bmp.pixels += std::string(40, '\x21');
            seeds.push_back(Build(bmp));
        }
    }
    for (const uint16_t bpp : {16, 24, 32}) {
        BmpFixture bmp{5, 3, bpp};
        bmp.pixels = std::string(64, '\x7f');
        seeds.push_back(Build(bmp));
    }
    BmpFixture core{3, 3, 8, 0, 12};
    core.palette = kColours;
    core.pixels = std::string(12, '\x02');
    seeds.push_back(Build(core));

    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const std::string path = dir_.file("fuzz.bmp");
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = seeds[next() % seeds.size()];
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (next() % 3) {
                case 0:
                    bytes[next() % bytes.size()] = static_cast<char>(next());
                    break;
                case 1:
                    bytes.resize(next() % bytes.size());
                    break;
                default:
                    // Header fields are where damage matters most.
                    bytes[next() % std::min<std::size_t>(bytes.size(), 60)] = static_cast<char>(next());
                    break;
            }
            if (bytes.empty()) {
                break;
            }
        }
        // Huge declared sizes only cost time here; the header cases above cover them.
        if (DeclaredPixels(bytes) > (1u << 16)) {
            continue;
        }
        torvex::test::WriteFileBytes(path, bytes);
        const BmpImage image(path.c_str());
        if (image.IsValid()) {
            ASSERT_GT(image.Width(), 0);
            ASSERT_GT(image.Height(), 0);
            uint8_t r, g, b, a;
            ASSERT_TRUE(image.GetRGBA(image.Width() - 1, image.Height() - 1, &r, &g, &b, &a));
        }
    }
}

}  // namespace
