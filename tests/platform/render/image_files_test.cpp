// The image files: what reading gives (RGBA rows from the bottom, opaque when
// the file has no alpha), what writing keeps for each format, and that a
// format this layer does not know is refused without touching the target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/render/image_files.h"
#include "platform/render/ren_image.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// A w x h picture whose pixel (x, y) is (x, y, x + y, 200) (values mod 256).
ImgPixels Gradient(int w, int h, uint8_t alpha = 200) {
    ImgPixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            q[0] = static_cast<uint8_t>(x * 16);
            q[1] = static_cast<uint8_t>(y * 16);
            q[2] = static_cast<uint8_t>(x * 8 + y * 8);
            q[3] = alpha;
        }
    return p;
}

void PutLE(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A 24-bit BMP of 3 x 2 pixels, bottom row blue-green-red pure colours.
std::string Bmp24() {
    const int w = 3, h = 2, stride = 12;
    std::string s = "BM";
    PutLE(s, 54 + stride * h, 4);
    PutLE(s, 0, 4);
    PutLE(s, 54, 4);
    PutLE(s, 40, 4);
    PutLE(s, w, 4);
    PutLE(s, h, 4);
    PutLE(s, 1, 2);
    PutLE(s, 24, 2);
    PutLE(s, 0, 4);
    PutLE(s, stride * h, 4);
    PutLE(s, 2835, 4);
    PutLE(s, 2835, 4);
    PutLE(s, 0, 4);
    PutLE(s, 0, 4);
    for (int y = 0; y < h; ++y) {
        const char row[12] = {(char)255, 0, 0, 0, (char)255, 0, 0, 0, (char)255, 0, 0, 0};
        s.append(row, 12);
    }
    return s;
}

TEST(ImageFiles, A24BitBmpReadsOpaqueRgbaFromTheBottomRow) {
    TempDir dir;
    WriteFileBytes(dir.file("a.bmp"), Bmp24());
    EXPECT_EQ(img_FileFormat(dir.file("a.bmp")), IMG_BMP);
    ImgPixels p;
    std::string message;
    ASSERT_TRUE(img_Read(dir.file("a.bmp"), IMG_BMP, &p, &message)) << message;
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    ASSERT_EQ(p.rgba.size(), 24u);
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        EXPECT_EQ(p.rgba[i], 255) << i;
    // The file's first pixel is blue (B, G, R = 255, 0, 0): red first in memory.
    EXPECT_EQ(p.rgba[0], 0);
    EXPECT_EQ(p.rgba[2], 255);
    EXPECT_EQ(p.rgba[4 + 1], 255);
    EXPECT_EQ(p.rgba[8], 255);
}

// Each lossless format keeps the pixels it can store: PNG and TIFF all four
// channels, XPM (written from its 24-bit form) the colours, GIF (quantized
// into a palette) the colours of an image with few of them.
TEST(ImageFiles, LosslessFormatsRoundTrip) {
    struct Case {
        const char* name;
        int format;
        bool keepsAlpha;
    } cases[] = {{"p.png", IMG_PNG, true},
                 {"p.tif", IMG_TIFF, true},
                 {"p.xpm", IMG_XPM, false},
                 {"p.gif", IMG_GIF, false}};
    TempDir dir;
    const ImgPixels source = Gradient(8, 5, 255);
    for (const Case& c : cases) {
        std::string message;
        ASSERT_TRUE(img_Write(dir.file(c.name), c.format, source, &message)) << c.name << ": " << message;
        ImgPixels back;
        ASSERT_TRUE(img_Read(dir.file(c.name), c.format, &back, &message)) << c.name << ": " << message;
        ASSERT_EQ(back.width, 8) << c.name;
        ASSERT_EQ(back.height, 5) << c.name;
        for (std::size_t i = 0; i < source.rgba.size(); ++i) {
            if (i % 4 == 3 && !c.keepsAlpha)
                continue;
            ASSERT_EQ(back.rgba[i], source.rgba[i]) << c.name << " byte " << i;
        }
    }
    // A translucent picture keeps its alpha through PNG.
    const ImgPixels translucent = Gradient(4, 4, 77);
    std::string message;
    ASSERT_TRUE(img_Write(dir.file("t.png"), IMG_PNG, translucent, &message)) << message;
    ImgPixels back;
    ASSERT_TRUE(img_Read(dir.file("t.png"), IMG_PNG, &back, &message));
    EXPECT_EQ(back.rgba, translucent.rgba);
}

// The capability query answers the library's own writing test: every format
// it answers true for writes a picture that reads back, and the formats
// FreeImage only reads answer false, as unknown formats do.
TEST(ImageFiles, CanWriteAnswersWhatTheLibraryReallyWrites) {
    const int readOnly[] = {IMG_FAXG3, IMG_LBM, IMG_KOALA, IMG_MNG, IMG_PCD,
                            IMG_PCX,   IMG_RAS, IMG_SGI,   IMG_XBM};
    for (int format : readOnly)
        EXPECT_FALSE(img_CanWrite(format)) << format;
    EXPECT_FALSE(img_CanWrite(IMG_UNKNOWN));
    EXPECT_FALSE(img_CanWrite(1000));
    const int writable[] = {IMG_BMP,   IMG_ICO,  IMG_JPEG, IMG_JNG, IMG_PBM, IMG_PGM, IMG_PNG, IMG_PPM,
                            IMG_TARGA, IMG_TIFF, IMG_WBMP, IMG_PSD, IMG_XPM, IMG_GIF, IMG_HDR};
    TempDir dir;
    for (int format : writable) {
        ASSERT_TRUE(img_CanWrite(format)) << format;
        const std::string path = dir.file("w" + std::to_string(format));
        std::string message;
        ASSERT_TRUE(img_Write(path, format, Gradient(16, 16, 255), &message)) << format << ": " << message;
        ImgPixels back;
        EXPECT_TRUE(img_Read(path, format, &back, &message)) << format << ": " << message;
    }
}

// PGM and PBM files are grey and black-and-white netpbm files, not colour
// PPMs under their names, and a PBM keeps white white (its 1 bits are black).
TEST(ImageFiles, NetpbmFilesAreOfTheKindTheirNamesSay) {
    TempDir dir;
    ImgPixels halves = Gradient(16, 8, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* q = &halves.rgba[(static_cast<std::size_t>(y) * 16 + x) * 4];
            q[0] = q[1] = q[2] = x < 8 ? 0 : 255;
        }
    const struct {
        const char* name;
        int format;
        char raw;
    } kinds[] = {{"k.pbm", IMG_PBM, '4'}, {"k.pgm", IMG_PGM, '5'}, {"k.ppm", IMG_PPM, '6'}};
    for (const auto& k : kinds) {
        std::string message;
        ASSERT_TRUE(img_Write(dir.file(k.name), k.format, halves, &message)) << k.name << ": " << message;
        const std::string bytes = ReadFileBytes(dir.file(k.name));
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], 'P') << k.name;
        EXPECT_EQ(bytes[1], k.raw) << k.name;
        ImgPixels back;
        ASSERT_TRUE(img_Read(dir.file(k.name), k.format, &back, &message)) << k.name << ": " << message;
        EXPECT_EQ(back.rgba[0], 0) << k.name << ": black stays black";
        EXPECT_EQ(back.rgba[15 * 4], 255) << k.name << ": white stays white";
    }
}

// A write from a caller's own buffer gives the same file as one from an
// ImgPixels, and a view that does not match its size is refused.
TEST(ImageFiles, AViewOfPixelsWritesLikeTheirCopy) {
    TempDir dir;
    const ImgPixels source = Gradient(8, 5, 255);
    std::string message;
    ASSERT_TRUE(img_Write(dir.file("copy.bmp"), IMG_BMP, source, &message)) << message;
    const ImgPixelsView view{source.width, source.height, source.rgba.data(), source.rgba.size()};
    ASSERT_TRUE(img_WriteView(dir.file("view.bmp"), IMG_BMP, view, &message)) << message;
    EXPECT_EQ(ReadFileBytes(dir.file("view.bmp")), ReadFileBytes(dir.file("copy.bmp")));
    const ImgPixelsView shortView{source.width, source.height, source.rgba.data(), source.rgba.size() - 1};
    EXPECT_FALSE(img_WriteView(dir.file("short.bmp"), IMG_BMP, shortView, &message));
    const ImgPixelsView noPixels{4, 4, nullptr, 64};
    EXPECT_FALSE(img_WriteView(dir.file("none.bmp"), IMG_BMP, noPixels, &message));
    EXPECT_FALSE(std::filesystem::exists(dir.file("short.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.bmp")));
}

TEST(ImageFiles, IconsAreWrittenAt128Pixels) {
    TempDir dir;
    std::string message;
    ASSERT_TRUE(img_Write(dir.file("i.ico"), IMG_ICO, Gradient(30, 10), &message)) << message;
    ImgPixels back;
    ASSERT_TRUE(img_Read(dir.file("i.ico"), IMG_ICO, &back, &message)) << message;
    EXPECT_EQ(back.width, 128);
    EXPECT_EQ(back.height, 128);
}

// A format the layer does not know is a failure with a message, and the file
// already there keeps its bytes (a failed save never writes another format).
TEST(ImageFiles, UnknownFormatsAndBadPixelsAreRefused) {
    TempDir dir;
    const std::string target = dir.file("keep.lwi");
    WriteFileBytes(target, "user data");
    std::string message;
    EXPECT_FALSE(img_Write(target, IMG_UNKNOWN, Gradient(4, 4), &message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(ReadFileBytes(target), "user data");
    ImgPixels bad = Gradient(4, 4);
    bad.rgba.pop_back();
    EXPECT_FALSE(img_Write(dir.file("bad.png"), IMG_PNG, bad, &message));
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.png")));

    ImgPixels out;
    EXPECT_FALSE(img_Read(target, IMG_UNKNOWN, &out, &message));
    EXPECT_FALSE(img_Read(target, IMG_PNG, &out, &message));
    EXPECT_FALSE(img_Read(dir.file("missing.png"), IMG_PNG, &out, &message));
    EXPECT_EQ(out.width, 0);
    EXPECT_FALSE(img_Convert(target, IMG_PNG, dir.file("c.bmp"), IMG_BMP, &message));
    EXPECT_EQ(img_FileFormat(target), IMG_UNKNOWN);
    // Only the writes that succeeded left files: no temporary stays behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// A BMP header that claims 60,000 x 60,000 pixels over a few bytes of data:
// the size is refused from the header, before the library would allocate
// some ten gigabytes for the pixels, from a file and from memory alike.
TEST(ImageFiles, AHeaderClaimingAHugeImageIsRefusedBeforeItsPixelsAreAllocated) {
    std::string huge = Bmp24();
    huge.replace(18, 8, std::string(8, '\0'));
    for (int i = 0; i < 4; ++i) {
        huge[static_cast<size_t>(18 + i)] = static_cast<char>((60000u >> (8 * i)) & 0xff);
        huge[static_cast<size_t>(22 + i)] = static_cast<char>((60000u >> (8 * i)) & 0xff);
    }
    TempDir dir;
    const std::string path = dir.file("huge.bmp");
    WriteFileBytes(path, huge);
    ImgPixels out;
    std::string message;
    EXPECT_FALSE(img_Read(path, IMG_BMP, &out, &message));
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    message.clear();
    EXPECT_FALSE(img_ReadBuffer(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), &out, &message));
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    EXPECT_EQ(out.width, 0);
    // A header of 2 x 117,440,514 pixels (within the most the layer reads)
    // over 70 bytes: more pixels than any codec packs into the file.
    std::string tall = Bmp24();
    for (int i = 0; i < 4; ++i) {
        tall[static_cast<size_t>(18 + i)] = static_cast<char>((2u >> (8 * i)) & 0xff);
        tall[static_cast<size_t>(22 + i)] = static_cast<char>((0x07000002u >> (8 * i)) & 0xff);
    }
    message.clear();
    EXPECT_FALSE(img_ReadBuffer(reinterpret_cast<const uint8_t*>(tall.data()), tall.size(), &out, &message));
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    // The same file at its true size still reads.
    const std::string small = Bmp24();
    EXPECT_TRUE(img_ReadBuffer(reinterpret_cast<const uint8_t*>(small.data()), small.size(), &out, &message))
        << message;
    EXPECT_EQ(out.width, 3);
}

// A TGA whose image ID or colour map, as its header gives their lengths, runs
// past the end of the file is cut short: refused with a message from a file
// and from memory, where the library would hand back a picture that faults.
TEST(ImageFiles, ATgaWhoseIdOrColourMapRunsPastItsEndIsRefused) {
    // 18-byte header of a 4 x 2 24-bit picture: image ID length, colour map
    // type, image type, map length and entry bits as given.
    const auto tga = [](uint8_t idBytes, uint8_t mapType, uint8_t type, uint16_t mapEntries,
                        uint8_t mapBits) {
        std::string s;
        s.push_back(static_cast<char>(idBytes));
        s.push_back(static_cast<char>(mapType));
        s.push_back(static_cast<char>(type));
        PutLE(s, 0, 2);
        PutLE(s, mapEntries, 2);
        s.push_back(static_cast<char>(mapBits));
        PutLE(s, 0, 4);
        PutLE(s, 4, 2);
        PutLE(s, 2, 2);
        s.push_back(24);
        s.push_back(0);
        return s;
    };
    const struct {
        const char* name;
        std::string bytes;
        bool reads;
    } cases[] = {
        {"whole", tga(0, 0, 2, 0, 0) + std::string(24, '\x40'), true},
        {"whole with its image ID", tga(5, 0, 2, 0, 0) + "hello" + std::string(24, '\x40'), true},
        {"run-length, image ID past the end", tga(64, 0, 10, 0, 0) + std::string(11, '\x40'), false},
        {"image ID past the end", tga(200, 0, 2, 0, 0) + std::string(24, '\x40'), false},
        {"colour map past the end", tga(0, 1, 2, 256, 24) + std::string(24, '\x40'), false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.file("picture.tga");
        WriteFileBytes(path, c.bytes);
        ImgPixels out;
        std::string message;
        EXPECT_EQ(img_Read(path, IMG_TARGA, &out, &message), c.reads) << c.name << ": " << message;
        if (!c.reads)
            EXPECT_NE(message.find("cut short"), std::string::npos) << c.name << ": " << message;
        message.clear();
        EXPECT_EQ(
            img_ReadBuffer(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &out, &message),
            c.reads)
            << c.name << ": " << message;
    }
}

TEST(ImageFiles, ConvertAndRescale) {
    TempDir dir;
    std::string message;
    ASSERT_TRUE(img_Write(dir.file("s.png"), IMG_PNG, Gradient(6, 3, 255), &message));
    ASSERT_TRUE(img_Convert(dir.file("s.png"), IMG_PNG, dir.file("s.jpg"), IMG_JPEG, &message)) << message;
    EXPECT_EQ(img_FileFormat(dir.file("s.jpg")), IMG_JPEG);
    ImgPixels scaled;
    ASSERT_TRUE(img_Rescale(Gradient(40, 10), 20, 5, &scaled));
    EXPECT_EQ(scaled.width, 20);
    EXPECT_EQ(scaled.height, 5);
    EXPECT_EQ(scaled.rgba.size(), 400u);
    EXPECT_FALSE(img_Rescale(Gradient(4, 4), 0, 5, &scaled));
}

TEST(RenImageHolder, PixelsInsideOnlyAndSizesChecked) {
    RenImage image(3, 2);
    EXPECT_EQ(image.Width(), 3);
    image.SetPixel(2, 1, 251, 252, 253);
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(image.GetPixel(2, 1, &r, &g, &b));
    EXPECT_EQ(r + g + b, 251 + 252 + 253);
    EXPECT_FALSE(image.GetPixel(3, 0, &r, &g, &b));
    image.SetPixel(-1, 0, 1, 1, 1);  // ignored
    EXPECT_FALSE(image.SetSize(0, 5));
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Height(), 0);
}

}  // namespace
}  // namespace torvex::test
