// Bitmap records in document streams, checked reading of damaged records,
// bitmap files of snapshots, bitmap copies and clipboard images.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/win2d/win2d_dib.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/win2d/win2d_snapshot.h"
#include "tests/support/temp_dir.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(Bytes& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
// Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 as an int
// would reach the sign bit. The caller must keep at + 3 inside v.
uint32_t Get32(const Bytes& v, std::size_t at) {
    return uint32_t{v[at]} | uint32_t{v[at + 1]} << 8 | uint32_t{v[at + 2]} << 16 | uint32_t{v[at + 3]} << 24;
}

// Encodes the position in the colour, so swapped rows, columns or channels show up: pixel (3, 2)
// has red 60, green 120, blue 10. Beyond 13 columns x * 20 spills into the alpha bits, already
// set; beyond 5 rows y * 60 is mixed into red.
QImage Gradient(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y,
                0xFF000000u | static_cast<uint32_t>(x * 20) << 16 | static_cast<uint32_t>(y * 60) << 8 | 10);
    return image;
}

class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureQtApp(); }
    // Writes with the writer, then returns the stream's bytes.
    Bytes Written(const QImage& image, signed char mode = FIO_MODE_PLAIN) {
        std::FILE* f = std::fopen(dir_.file("w.bin").c_str(), "wb");
        EXPECT_TRUE(win_WriteBitmapRecord(f, mode, win2d_MakeImage(image)));
        std::fclose(f);
        const std::string bytes = ReadFileBytes(dir_.file("w.bin"));
        return Bytes(bytes.begin(), bytes.end());
    }
    // Reads a record from the bytes followed by the marker "END"; answers the
    // result and whether the stream stood right before the marker afterwards.
    bool Read(const Bytes& bytes, QImage* out, bool* atEnd = nullptr, signed char mode = FIO_MODE_PLAIN) {
        std::string data(bytes.begin(), bytes.end());
        // A reader that goes too far eats into the marker, and one that stops early finds record
        // bytes in front of it.
        data += "END";
        WriteFileBytes(dir_.file("r.bin"), data);
        std::FILE* f = std::fopen(dir_.file("r.bin").c_str(), "rb");
        // Starts from the caller's image, so that a refused read can be checked for leaving it as
        // it was.
        Win2dImage read = win2d_MakeImage(*out);
        const bool ok = win_ReadBitmapRecord(f, mode, &read);
        *out = win2d_QImage(read);
        char tail[4] = {};
        const std::size_t got = std::fread(tail, 1, 3, f);
        if (atEnd != nullptr)
            *atEnd = got == 3 && std::string(tail) == "END";
        std::fclose(f);
        return ok;
    }
    TempDir dir_;
};

TEST_F(RecordsTest, ThirtyTwoBitRecordLayout) {
    const Bytes r = Written(Gradient(10, 3));
    // A file header of 14 bytes, an info header of 40 and 3 rows of 10 pixels at 4 bytes: 14 + 40
    // + 120 = 174.
    ASSERT_EQ(r.size(), 174u);
    EXPECT_EQ(r[0], 'B');
    EXPECT_EQ(r[1], 'M');
    EXPECT_EQ(Get32(r, 2), 174u);
    EXPECT_EQ(Get32(r, 6), 0u);
    EXPECT_EQ(Get32(r, 10), 54u);  // pixel offset
    EXPECT_EQ(Get32(r, 14), 40u);
    EXPECT_EQ(Get32(r, 18), 10u);
    EXPECT_EQ(Get32(r, 22), 3u);
    EXPECT_EQ(r[26] | r[27] << 8, 1);
    EXPECT_EQ(r[28] | r[29] << 8, 32);
    EXPECT_EQ(Get32(r, 34), 120u);  // image size
    EXPECT_EQ(Get32(r, 46), 0u);    // no colour table
    // Rows bottom-up, pixels blue, green, red, 0: the bottom row's first pixel.
    EXPECT_EQ(r[54], 10);
    // Green of row 2 is 2 * 60 = 120. The top row would have 0 here, so this byte is what proves
    // the bottom-up order.
    EXPECT_EQ(r[55], 120);
    EXPECT_EQ(r[56], 0);
    EXPECT_EQ(r[57], 0);
}

TEST_F(RecordsTest, EightBitRecordCarriesAFullTable) {
    QImage indexed(5, 2, QImage::Format_Indexed8);
    indexed.setColorTable({0xFF000000u, 0xFFFF0000u, 0xFF00FF00u});
    indexed.fill(2);
    indexed.setPixel(0, 0, 1);
    const Bytes r = Written(indexed);
    // Headers of 54 bytes plus 256 entries of 4 bytes. The table is written in full though the
    // image defines three colours.
    EXPECT_EQ(Get32(r, 10), 1078u);
    EXPECT_EQ(Get32(r, 46), 256u);
    // Rows are padded to multiples of four bytes, so 5 one-byte pixels take 8.
    EXPECT_EQ(r.size(), 1078u + 2 * 8);
    EXPECT_EQ(r[54 + 4 + 2], 0xFF);  // entry 1: blue, green, red = 0, 0, 255
    QImage back;
    ASSERT_TRUE(Read(r, &back));
    EXPECT_EQ(back.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(back.pixel(4, 1), 0xFF00FF00u);
}

TEST_F(RecordsTest, RoundTripsAtEveryDepthAndInTextStreams) {
    // A width of 7 makes packed rows need padding, for example 21 bytes to 24 at 24 bits a pixel.
    // The blue value 10 is also the line-feed code, which puts line feeds into the text-mode pixel
    // data.
    const QImage gradient = Gradient(7, 5);
    struct Case {
        QImage image;
        signed char mode;
    } cases[] = {
        {gradient, FIO_MODE_PLAIN},
        {gradient, FIO_MODE_TEXT},
        {gradient.convertToFormat(QImage::Format_RGB888), FIO_MODE_PLAIN},
        {gradient.convertToFormat(QImage::Format_RGB555), FIO_MODE_PLAIN},
        {gradient.convertToFormat(QImage::Format_Mono), FIO_MODE_PLAIN},
        {gradient.convertToFormat(QImage::Format_Indexed8), FIO_MODE_TEXT},
    };
    for (const Case& c : cases) {
        QImage back;
        bool atEnd = false;
        ASSERT_TRUE(Read(Written(c.image, c.mode), &back, &atEnd, c.mode)) << c.image.format();
        EXPECT_TRUE(atEnd) << c.image.format();
        EXPECT_EQ(back, c.image.convertToFormat(QImage::Format_ARGB32)) << c.image.format();
    }
}

// A record with a 12-byte core header, 4 bits a pixel and a 16-colour table of
// three-byte entries.
Bytes CoreRecord(int w, int h) {
    // Header and table are built first because the size and pixel offset written before them
    // depend on their length. For 6 x 4 pixels info takes 12 + 48 = 60 bytes, so the rows start at
    // 74 and the record ends at 90.
    Bytes info;
    Put32(info, 12);
    Put16(info, static_cast<uint32_t>(w));
    Put16(info, static_cast<uint32_t>(h));
    Put16(info, 1);
    Put16(info, 4);
    for (int i = 0; i < 16; ++i) {
        info.push_back(static_cast<uint8_t>(i * 16));  // blue
        info.push_back(0);
        info.push_back(static_cast<uint8_t>(255 - i * 16));  // red
    }
    // The row's bits rounded up to whole 32-bit words: 24 bits give (24 + 31) / 32 = 1 word, 4
    // bytes.
    const std::size_t rowBytes = static_cast<std::size_t>((w * 4 + 31) / 32 * 4);
    Bytes rows(rowBytes * static_cast<std::size_t>(h), 0x12);  // pixels of colours 1 and 2
    Bytes r{'B', 'M'};
    Put32(r, static_cast<uint32_t>(14 + info.size() + rows.size()));
    Put32(r, 0);
    Put32(r, static_cast<uint32_t>(14 + info.size()));
    r.insert(r.end(), info.begin(), info.end());
    r.insert(r.end(), rows.begin(), rows.end());
    return r;
}

TEST_F(RecordsTest, CoreHeaderWithSixteenColours) {
    QImage back;
    bool atEnd = false;
    ASSERT_TRUE(Read(CoreRecord(6, 4), &back, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(back.size(), QSize(6, 4));
    // Blue is 1 * 16 = 0x10 and red 255 - 16 = 0xEF. The high half of 0x12 is the left pixel, so
    // even columns show colour 1.
    EXPECT_EQ(back.pixel(0, 0), 0xFFEF0010u);  // colour 1
    EXPECT_EQ(back.pixel(1, 3), 0xFFDF0020u);  // colour 2
}

TEST_F(RecordsTest, DamagedRecordsAreRefused) {
    const Bytes good = Written(Gradient(10, 3));
    // Works on a copy of the good record and changes one field, low byte first, so a refusal can
    // be put down to that field.
    auto patched = [&](std::size_t at, uint32_t value, int width = 4) {
        Bytes r = good;
        for (int k = 0; k < width; ++k)
            r.at(at + static_cast<std::size_t>(k)) = static_cast<uint8_t>(value >> (8 * k));
        return r;
    };
    // Some values are wrong only against the rest: height 4 needs 160 bytes of rows from offset
    // 54, ending at 214, past the record's 174; a size of 1000 exceeds the 177 bytes in the file,
    // marker included.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"header size 41", patched(14, 41)},
        {"depth 7", patched(28, 7, 2)},
        {"planes 2", patched(26, 2, 2)},
        {"compressed", patched(30, 1)},
        {"300 colours", patched(46, 300)},
        {"offset past the size", patched(10, 500)},
        {"offset inside the headers", patched(10, 20)},
        {"rows past the record", patched(22, 4)},
        {"zero width", patched(18, 0)},
        {"huge", patched(18, 100000)},
        {"size beyond the stream", patched(2, 1000)},
        {"truncated", Bytes(good.begin(), good.begin() + 100)},
    };
    for (const Case& c : cases) {
        QImage out(1, 1, QImage::Format_ARGB32);
        const QImage before = out;
        EXPECT_FALSE(Read(c.bytes, &out)) << c.what;
        EXPECT_EQ(out, before) << c.what;
    }
    Bytes core = CoreRecord(6, 4);
    // Byte 10 of the core header is the low byte of the depth. A table of 256 three-byte entries
    // would end at 14 + 12 + 768 = 794, far beyond the pixel offset of 74.
    core[14 + 10] = 8;  // 8 bits a pixel needs 256 colours: the table runs into the rows
    QImage out;
    EXPECT_FALSE(Read(core, &out));
}

TEST_F(RecordsTest, RecordWithoutTypeLeavesTheStream14BytesOn) {
    Bytes r = Written(Gradient(2, 2));
    // Without the type the reader gives up after the 14-byte file header, and whatever reads on
    // from this stream starts there.
    r[0] = 'X';
    WriteFileBytes(dir_.file("x.bin"), std::string(r.begin(), r.end()));
    std::FILE* f = std::fopen(dir_.file("x.bin").c_str(), "rb");
    Win2dImage out;
    EXPECT_FALSE(win_ReadBitmapRecord(f, FIO_MODE_PLAIN, &out));
    EXPECT_EQ(std::ftell(f), 14);
    std::fclose(f);
    f = std::fopen(dir_.file("y.bin").c_str(), "wb");
    EXPECT_FALSE(win_WriteBitmapRecord(f, FIO_MODE_PLAIN, Win2dImage()));
    std::fclose(f);
    EXPECT_EQ(ReadFileBytes(dir_.file("y.bin")), "");
}

TEST_F(RecordsTest, SnapshotFileIsWrittenExactly) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0xFF0A0A0Au);  // every colour byte is a line feed
    PackedDib dib;
    ASSERT_TRUE(win_BitmapToDib(win2d_MakeImage(image), 0, &dib));
    // This refused call reuses dib, and the checks below still expect the 24 pixel bytes of the
    // first call in it.
    EXPECT_FALSE(win_BitmapToDib(win2d_MakeImage(image), 3, &dib));
    const std::string path = dir_.file("snap.bmp");
    WriteFileBytes(path, "old content");
    ASSERT_EQ(win_WriteBitmapFile(path, dib), 1);
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 54u + 24u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 54);
    EXPECT_EQ(bytes.substr(54, 3), std::string(3, '\n'));
    EXPECT_EQ(bytes[57], '\0');
    EXPECT_EQ(win_WriteBitmapFile(dir_.file("missing/folder.bmp"), dib), 0);
    EXPECT_EQ(win_WriteBitmapFile("", dib), 0);
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST_F(RecordsTest, CopyBitmapTakesTheTopLeft) {
    const QImage g = Gradient(8, 8);
    const Win2dImage handle = win2d_MakeImage(g);
    const QImage copy = win2d_QImage(win_CopyBitmap(handle, 3, 2));
    EXPECT_EQ(copy, g.copy(0, 0, 3, 2));
    EXPECT_TRUE(win_CopyBitmap(handle, 0, 2).IsNull());
    EXPECT_TRUE(win_CopyBitmap(Win2dImage(), 3, 2).IsNull());
}

class ClipboardTest : public Win2dTest {};

TEST_F(ClipboardTest, CopiesTheRectangleOfThePort) {
    image_ = Gradient(32, 32);
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(win_ClipboardHasBitmap());
    // The sizes are the differences without sign, but the corner stays at x1 instead of moving to
    // the smaller x: columns 10 to 17 are copied, not 2 to 9.
    win_CopyRectToClipboard(10, 4, 2, 9);  // x2 < x1: 8 x 5 from (10, 4)
    ASSERT_TRUE(win_ClipboardHasBitmap());
    const QImage got = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(got, image_.copy(10, 4, 8, 5));
    win2d_SetCurrentDC(nullptr);
    QGuiApplication::clipboard()->clear();
    win_CopyRectToClipboard(0, 0, 4, 4);
    EXPECT_FALSE(win_ClipboardHasBitmap());
}

// Pictures made as plain entities; the view maps pixel (x, y) to world (x, -y).
class FakePaste : public PasteServices {
  public:
    EntData* MakePicture(const Win2dImage& bitmap, int* w, int* h) override {
        ++made;
        if (fail)
            return nullptr;
        *w = bitmap.Width();
        *h = bitmap.Height();
        return new EntData();
    }
    void PlacePicture(EntData* picture, const Pt3D* corners, int count) override {
        picture->AssignPts(corners, count);
    }
    bool ScreenToWorld(int x, int y, Pt3D* world) override {
        *world = Pt3D(x, -y, 0);
        return true;
    }
    // Not the inverse of ScreenToWorld: the world origin lands on pixel (100, 200), which
    // ScreenToWorld turns into (100, -200). The offset shows in the results which corners went
    // through pixels.
    bool WorldToScreen(const Pt3D& world, int* x, int* y) override {
        *x = static_cast<int>(world.x) + 100;
        *y = 200 - static_cast<int>(world.y);
        return true;
    }
    bool AddToModel(EntData* picture) override {
        // Takes ownership before deciding, so a refused picture is deleted here and the caller's
        // pointer is dead once false comes back.
        std::unique_ptr<EntData> owned(picture);
        if (refuse)
            return false;
        model.push_back(std::move(owned));
        return true;
    }
    int made = 0;
    bool fail = false;
    bool refuse = false;
    std::vector<std::unique_ptr<EntData>> model;
};

TEST_F(ClipboardTest, PastingAnswersAndPlacesPictures) {
    FakePaste paste;
    // Later calls use this pointer to a local object, so it is reset at the end of the test.
    win_SetPasteServices(&paste);
    QGuiApplication::clipboard()->clear();
    EntData* out = nullptr;
    EXPECT_EQ(win_PasteClipboardBitmap(1, &out, true), 0);  // empty clipboard: nothing
    EXPECT_EQ(paste.made, 0);

    QGuiApplication::clipboard()->setImage(Gradient(30, 20));
    EXPECT_EQ(win_PasteClipboardBitmap(1, &out, true), 1);  // mode 1 only answers
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(paste.made, 0);

    // Mode 5: the first corner at the world origin, the picture keeping its pixel size.
    EXPECT_EQ(win_PasteClipboardBitmap(5, &out, true), 1);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(paste.model.size(), 1u);
    EXPECT_EQ(out, paste.model[0].get());
    ASSERT_EQ(out->NumDefPts(), 4);
    Pt3D p[4];
    for (int i = 0; i < 4; ++i)
        out->GetPts(&p[i], i);
    // The first corner is the world origin itself; sent through pixels it would be (100, -200).
    // After it come the opposite corner, the bottom left and the top right as seen on the screen.
    EXPECT_EQ(p[0], Pt3D(0, 0, 0));
    EXPECT_EQ(p[1], Pt3D(130, -220, 0));  // (x + w, y + h) from the origin's pixel (100, 200)
    EXPECT_EQ(p[2], Pt3D(100, -220, 0));
    EXPECT_EQ(p[3], Pt3D(130, -200, 0));

    // Without add the caller owns the picture; a failed picture places nothing.
    out = nullptr;
    EXPECT_EQ(win_PasteClipboardBitmap(5, &out, false), 1);
    std::unique_ptr<EntData> owned(out);
    EXPECT_EQ(paste.model.size(), 1u);
    paste.fail = true;
    out = nullptr;
    // The answer is 1 although no picture was made, as it is for a refused one below, so out is
    // what tells whether a picture was placed.
    EXPECT_EQ(win_PasteClipboardBitmap(5, &out, true), 1);
    EXPECT_EQ(out, nullptr);
    paste.fail = false;
    paste.refuse = true;  // a model list that refuses the picture: nothing placed
    EXPECT_EQ(win_PasteClipboardBitmap(5, &out, true), 1);
    // AddToModel has already deleted the picture, so out must stay null and not point to it.
    EXPECT_EQ(out, nullptr);
    win_SetPasteServices(nullptr);
}

}  // namespace
}  // namespace torvex::test
