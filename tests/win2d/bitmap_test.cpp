// Bitmap resources and win2d_DrawBitmap by kind: placement, stretching,
// inversion, transparency and the printing path.
#include <gtest/gtest.h>
#include <cstdio>

#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

// Values are 0xAARRGGBB with full alpha, the form QImage::pixel gives for RGB32 images, so pixels
// compare exactly.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kKey = 0xFFD9D9F3u;  // RGB(217, 217, 243)

class BitmapTest : public Win2dTest {
  protected:
    void SetUp() override {
        // The base class is set up first, since the steps below use its image and the program data
        // folder.
        Win2dTest::SetUp();
        // 32 x 32: left half red, right half blue, a green top-left corner pixel.
        QImage halves(32, 32, QImage::Format_RGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                halves.setPixel(x, y, x < 16 ? kRed : kBlue);
        // The odd corner shows a flipped or shifted picture, and it also supplies the key colour
        // for kinds that key on the top-left pixel.
        halves.setPixel(0, 0, kGreen);
        SaveResource(7, halves);
        halves_ = halves;
        NewImage(64, 64);
    }
    // Writes the file that the loader finds by number, Bitmaps/7.bmp for id 7, replacing an
    // earlier one. RGB888 gives a BMP without an alpha channel. The assertion leaves only this
    // helper on failure, not the calling test.
    void SaveResource(int id, const QImage& image) {
        const std::string folder = FILE_GetProgramDataFolder() + "Bitmaps/";
        FILE_CreateFolder(folder);
        ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888)
                        .save(QString::fromStdString(folder + std::to_string(id) + ".bmp"), "BMP"));
    }
    // Kept in memory so that drawn pixels can be compared with the source without reading the file
    // again.
    QImage halves_;
};

TEST_F(BitmapTest, ResourcesLoadByIdThroughTheBmpReader) {
    const Win2dImage loaded = win_LoadBitmapResource(7);
    ASSERT_FALSE(loaded.IsNull());
    EXPECT_EQ(win2d_QImage(loaded).size(), QSize(32, 32));
    EXPECT_EQ(win2d_QImage(loaded).pixel(0, 0), kGreen);
    EXPECT_EQ(win2d_QImage(loaded).pixel(20, 5), kBlue);
    // No file exists for id 999, so both the returned image and the output image must be null, and
    // the size query below must refuse the latter.
    Win2dImage out;
    EXPECT_TRUE(win_LoadBitmapResource(999, &out).IsNull());
    EXPECT_TRUE(out.IsNull());
    int w = 0, h = 0;
    EXPECT_TRUE(win_GetBitmapSize(&loaded, &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_FALSE(win_GetBitmapSize(&out, &w, &h));
}

// A resource is read again when its file changes, and gives no picture once
// the file is gone, however often it was read before.
TEST_F(BitmapTest, ResourcesFollowTheirFiles) {
    // Two reads in a row give a cached copy the chance to exist before the file is removed.
    ASSERT_FALSE(win_LoadBitmapResource(7).IsNull());
    ASSERT_FALSE(win_LoadBitmapResource(7).IsNull());
    // Size and corner colour both differ from the first picture (48 x 16 and blue, not 32 x 32 and
    // green), so a stale copy cannot pass.
    QImage wider(48, 16, QImage::Format_RGB32);
    wider.fill(kBlue);
    const std::string path = FILE_GetProgramDataFolder() + "Bitmaps/7.bmp";
    ASSERT_TRUE(std::remove(path.c_str()) == 0);
    EXPECT_TRUE(win_LoadBitmapResource(7).IsNull()) << "a removed file still gives its picture";
    SaveResource(7, wider);
    const Win2dImage replaced = win_LoadBitmapResource(7);
    ASSERT_FALSE(replaced.IsNull());
    EXPECT_EQ(win2d_QImage(replaced).size(), QSize(48, 16));
    EXPECT_EQ(win2d_QImage(replaced).pixel(0, 0), kBlue);
}

TEST_F(BitmapTest, KindThreeCentresOnlyWhenTheBitmapFits) {
    // 20 x 40: the 32 x 32 bitmap does not fit and is stretched to the rectangle.
    win2d_DrawBitmap(3, 0, 0, 20, 40, -7, 0);
    // Width 32 shrinks to 20, so the red-blue boundary moves from column 16 to 10: column 9 is
    // red, column 10 blue. The right and bottom edges, 20 and 40, are not painted.
    EXPECT_EQ(Pixel(1, 39), kRed);
    EXPECT_EQ(Pixel(9, 20), kRed);
    EXPECT_EQ(Pixel(10, 20), kBlue);
    EXPECT_EQ(Pixel(19, 39), kBlue);
    EXPECT_EQ(Pixel(20, 20), kWhite);
    EXPECT_EQ(Pixel(5, 40), kWhite);

    // 40 x 40: natural size from (left + 4, top + 4).
    NewImage(64, 64);
    // The rectangle leaves 40 - 32 = 8 pixels over, half on each side, so the bitmap covers 14 to
    // 45 in both directions.
    win2d_DrawBitmap(3, 10, 10, 50, 50, -7, 0);
    EXPECT_EQ(Pixel(14, 14), kGreen);
    EXPECT_EQ(Pixel(13, 14), kWhite);
    EXPECT_EQ(Pixel(14, 13), kWhite);
    EXPECT_EQ(Pixel(45, 45), kBlue);
    EXPECT_EQ(Pixel(46, 45), kWhite);
    EXPECT_EQ(CountNot(kWhite), 32 * 32);
}

TEST_F(BitmapTest, NegativeIdCentresAtNaturalSize) {
    // The margin is (64 - 32) / 2 = 16, which puts the green corner at (16, 16).
    win2d_DrawBitmap(1, 0, 0, 64, 64, -7, 0);
    EXPECT_EQ(Pixel(16, 16), kGreen);
    EXPECT_EQ(CountNot(kWhite), 32 * 32);
    NewImage(64, 64);
    // The positive id doubles the bitmap: its green corner pixel covers columns and rows 0 and 1,
    // and (2, 2) is already red.
    win2d_DrawBitmap(1, 0, 0, 64, 64, 7, 0);  // stretched to the whole rectangle
    EXPECT_EQ(CountNot(kWhite), 64 * 64);
    EXPECT_EQ(Pixel(1, 1), kGreen);
    EXPECT_EQ(Pixel(2, 2), kRed);
}

// At its own size a bitmap lands pixel for pixel, also where the image's
// edges cut it off on the left and top.
TEST_F(BitmapTest, ABitmapAtItsOwnSizeIsCopiedAsItIsAndClipped) {
    // The places are the origin, flush with the far corner, cut at left and top, and cut at right
    // and bottom. The cut ones leave 22 x 27 = 594 and 14 x 24 = 336 pixels.
    const struct { int left, top; } places[] = {{0, 0}, {32, 32}, {-10, -5}, {50, 40}};
    for (const auto& at : places) {
        NewImage(64, 64);
        win2d_DrawBitmap(1, static_cast<int16_t>(at.left), static_cast<int16_t>(at.top),
                         static_cast<int16_t>(at.left + 32), static_cast<int16_t>(at.top + 32), 7, 0);
        int wrong = 0, drawn = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Maps the image pixel back into the bitmap; at left = -10, column 0 shows bitmap
                // column 10.
                const int sx = x - at.left, sy = y - at.top;
                const bool inside = sx >= 0 && sx < 32 && sy >= 0 && sy < 32;
                drawn += inside ? 1 : 0;
                wrong += Pixel(x, y) != (inside ? halves_.pixel(sx, sy) : kWhite) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << "at " << at.left << "," << at.top;
        // The bitmap has no white pixel, so the non-white count must equal the visible part
        // exactly.
        EXPECT_EQ(CountNot(kWhite), drawn) << "at " << at.left << "," << at.top;
    }
}

TEST_F(BitmapTest, KindFourInvertsFromItsBottomLeftCorner) {
    // The second coordinate is the bottom edge here: 40 puts the bitmap on rows 8 to 39. The zero
    // right and bottom values do not shrink it.
    win2d_DrawBitmap(4, 5, 40, 0, 0, 7, 0);
    EXPECT_EQ(Pixel(6, 8), 0xFF00FFFFu);  // white xor red (row 0 of the bitmap at top - 32)
    EXPECT_EQ(Pixel(5, 8), 0xFFFF00FFu);  // white xor the green corner
    EXPECT_EQ(Pixel(5, 39), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(5, 40), kWhite);
    EXPECT_EQ(Pixel(36, 20), 0xFFFFFF00u);  // white xor blue
    // Applying the same xor twice cancels out, so the second draw must bring back the white image.
    win2d_DrawBitmap(4, 5, 40, 0, 0, 7, 0);
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(BitmapTest, KindSixteenKeysOnTheTopLeftPixelAndLeavesTheColourBlack) {
    QImage keyed(4, 4, QImage::Format_RGB32);
    keyed.fill(kGreen);
    keyed.setPixel(2, 2, kRed);
    SaveResource(8, keyed);
    NewImage(8, 8, kBlue);
    // A colour other than black is set beforehand, so the black found afterwards must come from
    // the draw.
    win2d_SetColor(Color8(10, 20, 30));
    win2d_DrawBitmap(16, 0, 0, 4, 4, 8, 0);
    // The key is the green of pixel (0, 0), so the single red pixel is all that gets painted on
    // the blue background.
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(3, 3), kBlue);
    EXPECT_EQ(CountNot(kBlue), 1);
    EXPECT_EQ(win2d_GetColorRef(), win2d_PaletteRGB(0, 0, 0));
    // For the same image, kind 16 takes its key from the picture, whereas kind 18 answers the
    // fixed colour 217, 217, 243.
    EXPECT_EQ(win2d_BitmapKeyColor(16, win2d_MakeImage(keyed)), win2d_RGB(0, 255, 0));
    EXPECT_EQ(win2d_BitmapKeyColor(18, win2d_MakeImage(keyed)), win2d_RGB(217, 217, 243));
}

TEST_F(BitmapTest, KeyedKindsEighteenAndNineteenCutTheBorder) {
    QImage framed(12, 12, QImage::Format_RGB32);
    framed.fill(kRed);  // the 2-pixel border
    // A checkerboard inside the border: (2, 2) has an even sum and gets the key colour, (3, 2) an
    // odd one and gets green. Of the 64 inner pixels 32 remain visible.
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 10; ++x)
            framed.setPixel(x, y, (x + y) % 2 == 0 ? kKey : kGreen);
    SaveResource(9, framed);
    NewImage(12, 12, kBlue);
    win2d_DrawBitmap(18, 0, 0, 12, 12, 9, 0);
    EXPECT_EQ(CountNot(kBlue), 32);  // the 8 x 8 inside, half of it key-coloured
    EXPECT_EQ(Pixel(3, 2), kGreen);
    EXPECT_EQ(Pixel(2, 2), kBlue);
    EXPECT_EQ(Pixel(1, 1), kBlue);

    // Kind 19 takes a handle and is always centred at natural size.
    NewImage(20, 20, kBlue);
    const Win2dImage framedHandle = win2d_MakeImage(framed);
    // The margin is (20 - 12) / 2 = 4, and the border is cut here too, so the count is again 32.
    win2d_DrawBitmap(19, 0, 0, 20, 20, &framedHandle, 0);
    EXPECT_EQ(CountNot(kBlue), 32);
    EXPECT_EQ(Pixel(7, 6), kGreen);  // bitmap (3, 2) at (4 + 3, 4 + 2)
}

TEST_F(BitmapTest, HandleKindsCopyAndKeyAndRefuseResourceKinds) {
    const Win2dImage halves = win2d_MakeImage(halves_);
    win2d_DrawBitmap(2, 0, 0, 32, 32, &halves, 0);
    EXPECT_EQ(Pixel(0, 0), kGreen);
    EXPECT_EQ(Pixel(31, 31), kBlue);
    NewImage(64, 64);
    win2d_DrawBitmap(216, 0, 0, 32, 32, &halves, 0);  // key: the green corner
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(1, 0), kRed);
    NewImage(64, 64);
    // From here on the calls pair a kind with the wrong sort of argument, or pass a null handle or
    // an id without a picture. They share one image, so the final count covers them all.
    win2d_DrawBitmap(1, 0, 0, 32, 32, &halves, 0);
    win2d_DrawBitmap(2, 0, 0, 32, 32, 7, 0);
    win2d_DrawBitmap(5, 0, 0, 32, 32, 7, 0);
    // The cast selects the overload that takes an image pointer.
    win2d_DrawBitmap(2, 0, 0, 32, 32, static_cast<const Win2dImage*>(nullptr), 0);
    for (int32_t id : {0, 1, -1, 999})
        win2d_DrawBitmap(1, 0, 0, 32, 32, id, 0);
    EXPECT_EQ(CountNot(kWhite), 0);
}

// Stands in for the printing side: it counts the calls and keeps the last target rectangle, and
// paints nothing.
class Printer : public Win2dServices {
  public:
    int calls = 0;
    QRect dest;
    void PrintDrawBitmap(Win2dDC&, const RECT& d, const Win2dImage&) override {
        ++calls;
        dest = win2d_QRect(d);
    }
};

TEST_F(BitmapTest, PrintingHandsCopiedBitmapsToThePrinter) {
    Printer printer;
    win2d_SetServices(&printer);
    globals->Printing = 1;
    win2d_DrawBitmap(1, 2, 3, 12, 13, 7, 0);
    EXPECT_EQ(printer.calls, 1);
    // Edges 2, 3, 12, 13 become position (2, 3) and size 10 x 10. The screen image must stay
    // white, as the bitmap went to the printer instead.
    EXPECT_EQ(printer.dest, QRect(2, 3, 10, 10));
    EXPECT_EQ(CountNot(kWhite), 0);
    // The flag is global, so it is put back for later tests. The checks above are EXPECT, which
    // lets this line run even when one of them fails.
    globals->Printing = 0;
}

}  // namespace
}  // namespace torvex::test
