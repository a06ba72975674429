// Device-independent bitmaps: colour tables of both header forms, depths,
// the band arithmetic, window pictures and ".bmp" files read or refused.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "modeling/printing/dib.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_qt.h"
#include "platform/win/winpaint.h"
#include "tests/printing/print_fixture.h"

namespace torvex::test {
namespace {

// Stores the low byte first, the order bitmap files use, so 0x1234 becomes 34 12. It overwrites
// bytes in place and never grows the string, which must already reach past at + 1.
void Put16(std::string& s, std::size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
// Same byte order over four bytes: each pass shifts by 8 more bits and the cast keeps the lowest
// 8, so 40 becomes 28 00 00 00.
void Put32(std::string& s, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// An information header (40 bytes) of a depth and used-colours count.
std::string InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t used) {
    // Starting from zeros leaves the unwritten fields, among them the compression at offset 16, at
    // 0, which means plain uncompressed rows.
    std::string h(40, '\0');
    // Both header forms begin with their own size, which tells them apart: 40 here, 12 in the core
    // form.
    Put32(h, 0, 40);
    Put32(h, 4, static_cast<uint32_t>(width));
    Put32(h, 8, static_cast<uint32_t>(height));
    Put16(h, 12, 1);
    Put16(h, 14, bits);
    Put32(h, 32, used);
    return h;
}

// The 12-byte form holds 16-bit sides and has no used-colours field, so its table length can
// follow from the depth alone. The picture is fixed at 2 x 2.
std::string CoreHeader(uint16_t bits) {
    std::string h(12, '\0');
    Put32(h, 0, 12);
    Put16(h, 4, 2);
    Put16(h, 6, 2);
    Put16(h, 8, 1);
    Put16(h, 10, bits);
    return h;
}

// The pointer looks into the string's own storage, so the string has to outlive it unchanged;
// callers pass named headers, not temporaries.
const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A used count other than 0 wins, even at 24 bits. With 0 the count is 2 to the power of the depth
// up to 8 bits, and none at 24. An entry takes 4 bytes after an information header and 3 after a
// core header, so 8 bits give 256 x 3 = 768 bytes there.
TEST(DibTest, ColourTablesOfBothHeaderForms) {
    struct Case {
        std::string header;
        uint32_t colours;
        std::size_t tableBytes;
    };
    const Case cases[] = {
        {InfoHeader(4, 4, 4, 0), 16, 64}, {InfoHeader(4, 4, 4, 5), 5, 20}, {CoreHeader(8), 256, 768},
        {InfoHeader(4, 4, 1, 0), 2, 8},   {InfoHeader(4, 4, 24, 0), 0, 0}, {CoreHeader(24), 0, 0},
        {InfoHeader(4, 4, 24, 3), 3, 12}, {std::string(8, '\0'), 0, 0},
    };
    for (const Case& c : cases) {
        // The cases carry no name, so each check prints the other expected value to show which row
        // failed.
        EXPECT_EQ(dib_NumColors(Bytes(c.header), c.header.size()), c.colours) << c.tableBytes;
        EXPECT_EQ(dib_ColorTableSize(Bytes(c.header), c.header.size()), c.tableBytes) << c.colours;
    }
    const std::string core = CoreHeader(8);
    // The offset counts from the start of the header, without the 14 bytes a file puts in front:
    // 12 + 768 = 780.
    EXPECT_EQ(dib_BitsOffset(Bytes(core), core.size()), 12u + 768u);
}

// A depth between two bitmap depths goes up to the next one, never down, so that no colour bits
// are lost: 5 becomes 8 and 30 becomes 32.
TEST(DibTest, DepthsRoundUpToTheBitmapDepths) {
    const std::pair<int, int> cases[] = {{1, 1},   {2, 4},   {4, 4},   {5, 8},   {8, 8},
                                         {15, 16}, {16, 16}, {24, 24}, {32, 32}, {30, 32}};
    for (const auto& [bits, depth] : cases)
        EXPECT_EQ(dib_RoundDepth(bits), depth) << bits;
    // Qt already reports RGB555 as 16 deep although 15 bits carry colour.
    QImage rgb555(4, 4, QImage::Format_RGB555);
    EXPECT_EQ(dib_FromBitmap(rgb555, nullptr).depth(), 16);
    QImage rgb888(4, 4, QImage::Format_RGB888);
    EXPECT_EQ(dib_FromBitmap(rgb888, nullptr).depth(), 24);
    QImage argb(4, 4, QImage::Format_ARGB32);
    EXPECT_EQ(dib_FromBitmap(argb, nullptr).depth(), 32);
    EXPECT_TRUE(dib_FromBitmap(QImage(), nullptr).isNull());
}

// A 100 x 100 picture on 200 x 200 device pixels has two device pixels for each of its own, so the
// band from 100 to 200 needs picture columns 50 to 99 at full height.
TEST(DibTest, BandArithmeticOfAStretchedPicture) {
    const RECT destination{0, 0, 200, 200};
    RECT part;
    const QRect whole = dib_BandSource(destination, destination, 100, 100, &part);
    EXPECT_EQ(whole, QRect(0, 0, 100, 100));
    const QRect right = dib_BandSource(destination, RECT{100, 0, 200, 200}, 100, 100, &part);
    EXPECT_EQ(right.x(), 50);
    EXPECT_EQ(right.width(), 50);
    EXPECT_EQ(right.height(), 100);
    // The last argument receives the piece of the destination inside the band, in device
    // coordinates rather than picture pixels.
    EXPECT_EQ(part.left, 100);
    // The band starts at 300, past the destination's right edge at 200, so nothing overlaps and
    // the source is empty.
    EXPECT_TRUE(dib_BandSource(destination, RECT{300, 0, 400, 200}, 100, 100, &part).isEmpty());
}

TEST(DibTest, PrintDrawsThePictureStretchedAndAnswersItsCodes) {
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(0xFF0000FFu);
    {
        // The painter lives in a block of its own so that it has finished with the picture before
        // the picture is printed.
        QPainter p(&picture);
        // Columns 50 to 99 turn red over the blue, which puts the colour edge at page column 100
        // once the picture is doubled.
        p.fillRect(50, 0, 50, 100, QColor(255, 0, 0));
    }
    QImage page(300, 300, QImage::Format_ARGB32);
    page.fill(0xFFFFFFFFu);
    Win2dImageDC dc(&page);
    EXPECT_EQ(dib_Print(&dc, &picture, RECT{0, 0, 200, 200}), DIB_PRINT_DONE);
    // Page columns 98 and 102 come from picture columns 49 and 51, one on each side of the edge.
    EXPECT_EQ(page.pixel(98, 150), 0xFF0000FFu);
    EXPECT_EQ(page.pixel(102, 150), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(199, 199), 0xFFFF0000u);
    // The rectangle's right side is exclusive: 199 still shows the picture, while 201 keeps the
    // page's white.
    EXPECT_EQ(page.pixel(201, 150), 0xFFFFFFFFu);

    // A null image behind a valid pointer has its own code, apart from the one for a null pointer.
    const QImage empty;
    EXPECT_EQ(dib_Print(&dc, nullptr, RECT{0, 0, 10, 10}), DIB_PRINT_NO_BLOCK);
    EXPECT_EQ(dib_Print(nullptr, &picture, RECT{0, 0, 10, 10}), DIB_PRINT_NO_CONTEXT);
    EXPECT_EQ(dib_Print(&dc, &empty, RECT{0, 0, 10, 10}), DIB_PRINT_NO_BITS);
    EXPECT_EQ(dib_PrintBand(&dc, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}, true, false, picture),
              DIB_PRINT_DONE);
}

// A 2 x 2 picture of 8 bits with a 3-colour table, bottom row first.
std::string BmpFile(uint32_t used = 3) {
    // The used count is just what the header claims; the table below has three entries whatever it
    // says. BmpFile(200) thus announces 800 bytes of table in a file of 74.
    std::string info = InfoHeader(2, 2, 8, used);
    std::string table;
    const uint8_t colours[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};  // red, green, blue (as B, G, R)
    // Entries take four bytes with a zero last. The braces build the string from four characters,
    // so that zero is kept.
    for (const auto& c : colours)
        table += std::string{static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]), '\0'};
    // Each row is two indices padded to a multiple of four bytes. The explicit length is needed
    // because a plain literal would stop at its first zero byte.
    const std::string rows = std::string("\x00\x01\x00\x00", 4) + std::string("\x02\x00\x00\x00", 4);
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // 14 + 40 + 12 = 66 is where the rows begin; with 8 bytes of rows the whole file is 74 bytes.
    const std::size_t offset = 14 + info.size() + table.size();
    Put32(file, 2, static_cast<uint32_t>(offset + rows.size()));
    Put32(file, 10, static_cast<uint32_t>(offset));
    return file + info + table + rows;
}

TEST(DibTest, BmpFilesAreReadWithTheirTableOrRefused) {
    TempDir dir;
    const std::string good = dir.file("good.bmp");
    WriteFileBytes(good, BmpFile());
    std::vector<uint32_t> palette;
    QImage bitmap;
    ASSERT_TRUE(bmp_ReadFile(&palette, &bitmap, good.c_str()));
    EXPECT_EQ(bitmap.size(), QSize(2, 2));
    // The entries come back as opaque colours: the zero fourth byte of the file is replaced by FF.
    EXPECT_EQ(palette, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}));
    // Bottom row first: the top row is entry 2, then 0.
    EXPECT_EQ(bitmap.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap.pixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(bitmap.pixel(1, 1), 0xFF00FF00u);

    struct Refused {
        const char* what;
        std::string bytes;
    };
    // Apart from the swapped signature the file is complete, so nothing but the signature can
    // cause the refusal.
    std::string mb = BmpFile();
    mb[0] = 'M';
    mb[1] = 'B';
    // Each cut falls in another part: 13 bytes is one short of the file header, 30 ends inside the
    // information header, which runs to 54, and 71 of 74 bytes leaves the last row incomplete.
    const Refused refused[] = {
        {"MB", mb},
        {"13 bytes", BmpFile().substr(0, 13)},
        {"header cut", BmpFile().substr(0, 30)},
        {"colour table past the end", BmpFile(200)},
        {"rows cut", BmpFile().substr(0, BmpFile().size() - 3)},
    };
    for (const Refused& r : refused) {
        const std::string path = dir.file("bad.bmp");
        WriteFileBytes(path, r.bytes);
        // Picture and table start with recognisable contents, since a refused read has to leave
        // both outputs as they were.
        QImage kept(1, 1, QImage::Format_RGB32);
        kept.fill(0xFF123456u);
        std::vector<uint32_t> table{1};
        EXPECT_FALSE(bmp_ReadFile(&table, &kept, path.c_str())) << r.what;
        EXPECT_EQ(kept.pixel(0, 0), 0xFF123456u) << r.what;
        EXPECT_EQ(table.size(), 1u) << r.what;
    }
    EXPECT_FALSE(bmp_ReadFile(nullptr, &bitmap, dir.file("missing.bmp").c_str()));
    // This file was read successfully above, so the refusal comes from the null arguments and not
    // from the file.
    EXPECT_FALSE(bmp_ReadFile(nullptr, nullptr, good.c_str()));
    EXPECT_FALSE(bmp_ReadFile(nullptr, &bitmap, nullptr));
}

using DibWindowTest = PrintTest;

TEST_F(DibWindowTest, CaptureTakesTheWindowsPictureUpToItsEdges) {
    TableWindowRecord* window = NewWindow();
    HWND hwnd = win_TableWindow(window->Id());
    // The test paints straight into the window's image, which gives the captures a known colour
    // without any drawing code.
    QImage* image = qwin_WindowImage(hwnd);
    ASSERT_NE(image, nullptr);
    image->fill(0xFF00FF00u);
    const int w = image->width();
    const int h = image->height();
    // Right and bottom are exclusive, so 2 to 12 is ten pixels wide.
    const QImage inside = bmp_CaptureWindowRect(hwnd, RECT{2, 3, 12, 13});
    EXPECT_EQ(inside.size(), QSize(10, 10));
    EXPECT_EQ(inside.pixel(0, 0), 0xFF00FF00u);
    // All four sides lie outside and are cut back to the window, leaving w x h and not the 45
    // extra pixels asked for each way.
    const QImage beyond = bmp_CaptureWindowRect(hwnd, RECT{-5, -5, w + 40, h + 40});
    EXPECT_EQ(beyond.size(), QSize(w, h));
    EXPECT_EQ(dib_FromWindowRect(hwnd, RECT{w - 4, 0, w + 10, 4}).size(), QSize(4, 4));
    // Left equals right, so there is no width to capture; an empty rectangle gives a null image,
    // as a missing window does.
    EXPECT_TRUE(bmp_CaptureWindowRect(hwnd, RECT{5, 5, 5, 10}).isNull());
    EXPECT_TRUE(bmp_CaptureWindowRect(nullptr, RECT{0, 0, 4, 4}).isNull());
}

}  // namespace
}  // namespace torvex::test
