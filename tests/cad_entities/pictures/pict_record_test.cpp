// The picture record: version 3 (generations above 8) keeps the pixels, the
// def points and the overlay origin in every encoding and is written back
// byte for byte; version 1 (generation 8) ends after the planes; NativeOnly
// writes no planes; planes are run-length encoded only when that is shorter.
// A record whose lengths do not fit (pixel size, plane sizes, def points) is
// declined and leaves the picture as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC};

// A 3 x 2 picture of six different colours, placed and with an overlay origin.
void Fill(PictClass& p) {
    ImgPixels px;
    px.width = 3;
    px.height = 2;
    for (int i = 0; i < 6; ++i)
        px.rgba.insert(px.rgba.end(), {uint8_t(10 * i), uint8_t(100 + i), uint8_t(200 - i), uint8_t(30 * i)});
    ASSERT_TRUE(p.SetPixels(px));
    const Pt3D corners[4] = {Pt3D(1, 5, 0), Pt3D(7, 1, 0), Pt3D(1, 1, 0), Pt3D(7, 5, 0)};
    p.AssignPts(corners, 4);
    p.SetOverlayOrigin(0.25, -0.5);
    FileSpec spec;
    spec.SetPath("/pictures/logo.png");
    p.SetImageFile(spec);
}

std::string Bytes(const std::string& path) {
    return ReadFileBytes(path);
}

std::time_t FixedClock() {
    return 1000000000;
}

// The record as written into a file of its own (no sentinel). The file's
// header is dated by a fixed clock, so that two files written a second apart
// compare by their records alone.
std::string Written(PictClass& p, const std::string& path, signed char mode, int generation) {
    FIO_SetHeaderClock(&FixedClock);
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    FIO_SetHeaderClock(nullptr);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(p.WriteData(out, mode, generation), 101);
    EXPECT_TRUE(FIO_Close(out, mode));
    return Bytes(path);
}

int ReadBack(PictClass& p, const std::string& path, signed char mode) {
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    EXPECT_NE(in, nullptr);
    const int result = p.ReadData(in, mode);
    FIO_Close(in, mode);
    return result;
}

TEST(PictureRecord, VersionThreeKeepsEverythingAndWritesBackTheSameBytes) {
    TempDir dir;
    for (signed char mode : kModes) {
        PictClass written;
        Fill(written);
        PictClass read;
        RecordRoundTrip(
            dir.file("v3"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 10), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        EXPECT_EQ(read.Width(), 3) << int(mode);
        EXPECT_EQ(read.Height(), 2);
        EXPECT_EQ(read.PixelBuffer(), written.PixelBuffer());
        EXPECT_EQ(read.BitsPerPixel(), 32);
        ASSERT_EQ(read.NumDefPts(), 4);
        EXPECT_EQ(read.RefPts(3), Pt3D(7, 5, 0));
        EXPECT_DOUBLE_EQ(read.OverlayX(), 0.25);
        EXPECT_DOUBLE_EQ(read.OverlayY(), -0.5);
        EXPECT_EQ(read.ImageFile().name, "logo.png");
        EXPECT_EQ(read.ImageFile().folder, "/pictures/");
        EXPECT_FALSE(read.GetBitmap().IsNull());

        const std::string first = Written(written, dir.file("a"), mode, 10);
        const std::string again = Written(read, dir.file("b"), mode, 10);
        EXPECT_EQ(first, again) << int(mode);
    }
}

// Generation 8 writes version 1: the planes are the image; reading keeps the
// size from the record's shorts and builds the bitmap, without a pixel buffer.
TEST(PictureRecord, GenerationEightWritesVersionOne) {
    TempDir dir;
    for (signed char mode : kModes) {
        PictClass written;
        Fill(written);
        PictClass read;
        RecordRoundTrip(
            dir.file("v1"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteData(f, mode, 8), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        EXPECT_EQ(read.Width(), 3);
        EXPECT_EQ(read.Height(), 2);
        EXPECT_TRUE(read.PixelBuffer().empty());
        ASSERT_FALSE(read.GetBitmap().IsNull());
        EXPECT_EQ(read.GetBitmap().Width(), 3);
        // The bitmap gives the colours back (alpha is not in the planes).
        ASSERT_TRUE(read.SetPixelsFromBitmap());
        for (std::size_t i = 0; i < 24; ++i)
            if (i % 4 != 3)
                EXPECT_EQ(read.PixelBuffer()[i], written.PixelBuffer()[i]) << i;
    }
}

struct NativeOnlyPrefs : PrefsPort {
    bool NativeOnly() const override { return true; }
};

// Field 14 (the three plane sizes) sits after a fixed run of fields; the
// binary encoding without blocks puts it at a known offset.
constexpr long kPlaneSizesAt = 2 + 255 + 255 + 2 + 4 + 2 + 4 + 2 + 2 + 1 + 1 + 16;

int32_t BigEndian(const std::string& s, long at) {
    return static_cast<int32_t>((uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
                                (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3])));
}

TEST(PictureRecord, PlaneSizesTellTheirForm) {
    TempDir dir;
    const signed char mode = FIO_MODE_BINARY;
    // One colour over 10 x 10 pixels: each plane is the pair (100, value).
    PictClass flat(9, 8, 7);
    ASSERT_TRUE(flat.Rescale(10, 10));
    std::string bytes = Written(flat, dir.file("flat"), mode, 10);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BigEndian(bytes, kPlaneSizesAt + 4 * i), 2) << i;
    // Three different bytes a plane: kept raw, size -3.
    ImgPixels three;
    three.width = 3;
    three.height = 1;
    three.rgba = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    PictClass varied;
    ASSERT_TRUE(varied.SetPixels(three));
    bytes = Written(varied, dir.file("varied"), mode, 10);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BigEndian(bytes, kPlaneSizesAt + 4 * i), -3) << i;

    // With NativeOnly the sizes are 0 and no planes follow.
    NativeOnlyPrefs prefs;
    prefs_SetPort(&prefs);
    const std::string native = Written(varied, dir.file("native"), mode, 10);
    prefs_SetPort(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BigEndian(native, kPlaneSizesAt + 4 * i), 0) << i;
    EXPECT_EQ(native.size(), bytes.size() - 9);
    PictClass read;
    EXPECT_EQ(ReadBack(read, dir.file("native"), mode), 101);
    EXPECT_EQ(read.PixelBuffer(), varied.PixelBuffer());
}

// Fields of a hand-made record of version 3.
struct Fields {
    int16_t version = 3;
    int16_t width = 2, height = 1;
    int32_t packedSize = 0, embeddedSize = 0;
    int32_t planes[3] = {-2, -2, -2};
    int planeBytes = 2;
    int32_t pixelWidth = 2, pixelHeight = 1, pixelSize = 8;
    int pixelBytes = 8;
    int32_t points = 4;
};

void WriteFields(const std::string& path, const Fields& f) {
    const signed char mode = FIO_MODE_BINARY_DOC;
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    const long start = FIO_BeginBlock(out, mode);
    FIO_WriteShort(out, mode, f.version);
    char field[255] = {};
    FIO_WriteBytes(out, mode, field, 255);
    FIO_WriteBytes(out, mode, field, 255);
    FIO_WriteShort(out, mode, 0);
    FIO_WriteLong(out, mode, 0);
    FIO_WriteShort(out, mode, 0);
    FIO_WriteLong(out, mode, 0);
    FIO_WriteShort(out, mode, f.width);
    FIO_WriteShort(out, mode, f.height);
    FIO_WriteChar(out, mode, 1);
    FIO_WriteChar(out, mode, 1);
    // A pointer and a handle from the original's memory: never used.
    FIO_WriteLong(out, mode, 0x12345678);
    FIO_WriteLong(out, mode, f.packedSize);
    FIO_WriteLong(out, mode, 0x0badf00d);
    FIO_WriteLong(out, mode, f.embeddedSize);
    for (int32_t s : f.planes)
        FIO_WriteLong(out, mode, s);
    const std::string plane(static_cast<std::size_t>(f.planeBytes), '\x40');
    for (int i = 0; i < 3; ++i)
        FIO_WriteRaw(out, mode, plane.data(), plane.size());
    FIO_WriteLong(out, mode, f.pixelWidth);
    FIO_WriteLong(out, mode, f.pixelHeight);
    FIO_WriteLong(out, mode, f.pixelSize);
    FIO_WriteLong(out, mode, 32);
    const std::string pixels(static_cast<std::size_t>(f.pixelBytes), '\x7f');
    FIO_WriteRaw(out, mode, pixels.data(), pixels.size());
    FIO_WriteLong(out, mode, f.points);
    for (int i = 0; i < f.points && i < 8; ++i)
        Pt3D(i, i, 0).Write(out, mode);
    FIO_WriteDouble(out, mode, 0);
    FIO_WriteDouble(out, mode, 0);
    FIO_EndBlock(out, mode, start);
    ASSERT_TRUE(FIO_Close(out, mode));
}

TEST(PictureRecord, DamagedLengthsAreDeclinedAndChangeNothing) {
    TempDir dir;
    {
        PictClass p;
        WriteFields(dir.file("good"), Fields{});
        ASSERT_EQ(ReadBack(p, dir.file("good"), FIO_MODE_BINARY_DOC), 101);
        EXPECT_EQ(p.Width(), 2);
        EXPECT_EQ(p.PixelBuffer().size(), 8u);
    }
    struct Case {
        const char* what;
        Fields f;
    } cases[] = {
        {"pixel size not w*h*4",
         [] {
             Fields f;
             f.pixelSize = 12;
             f.pixelBytes = 12;
             return f;
         }()},
        {"pixel size beyond the block",
         [] {
             Fields f;
             f.pixelWidth = 1000;
             f.pixelHeight = 1000;
             f.pixelSize = 4000000;
             return f;
         }()},
        {"negative pixel width",
         [] {
             Fields f;
             f.pixelWidth = -2;
             f.pixelSize = -8;
             return f;
         }()},
        {"raw plane of the wrong length",
         [] {
             Fields f;
             f.planes[1] = -3;
             f.planeBytes = 2;
             return f;
         }()},
        {"plane beyond the block",
         [] {
             Fields f;
             f.planes[0] = 2000000000;
             return f;
         }()},
        {"odd compressed plane",
         [] {
             Fields f;
             f.planes[0] = f.planes[1] = f.planes[2] = 1;
             f.planeBytes = 1;
             return f;
         }()},
        {"most negative plane size",
         [] {
             Fields f;
             f.planes[2] = INT32_MIN;
             return f;
         }()},
        {"compressed runs that do not fill the picture",
         [] {
             Fields f;
             f.planes[0] = f.planes[1] = f.planes[2] = 2;
             return f;
         }()},
        {"packed size beyond the block",
         [] {
             Fields f;
             f.packedSize = 1 << 30;
             return f;
         }()},
        {"negative embedded bitmap",
         [] {
             Fields f;
             f.embeddedSize = -5;
             return f;
         }()},
        {"too many def points",
         [] {
             Fields f;
             f.points = 100000;
             return f;
         }()},
        {"no size and no bitmap",
         [] {
             Fields f;
             f.width = 0;
             f.planes[0] = f.planes[1] = f.planes[2] = 0;
             f.planeBytes = 0;
             return f;
         }()},
        {"unknown version",
         [] {
             Fields f;
             f.version = 4;
             return f;
         }()},
        {"version 0",
         [] {
             Fields f;
             f.version = 0;
             return f;
         }()},
    };
    for (const Case& c : cases) {
        WriteFields(dir.file("bad"), c.f);
        PictClass p(1, 2, 3);
        const std::vector<uint8_t> before = p.PixelBuffer();
        EXPECT_EQ(ReadBack(p, dir.file("bad"), FIO_MODE_BINARY_DOC), 100) << c.what;
        EXPECT_EQ(p.Width(), 256) << c.what;
        EXPECT_EQ(p.PixelBuffer(), before) << c.what;
    }
    PictClass p;
    EXPECT_EQ(p.ReadData(nullptr, FIO_MODE_PLAIN), 100);
}

}  // namespace
}  // namespace torvex::test
