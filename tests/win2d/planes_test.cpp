// Colour planes: run compression, checked decoding and the round trip through
// bitmaps.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/win2d/win2d_planes.h"
#include "modeling/win2d/win2d_qt.h"

namespace torvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A compressed plane is a list of count and value pairs, and the sign of the returned length tells
// the form: positive for pairs, negative for bytes kept raw. A count ends at 255, so 300 equal
// bytes become 255 and 45. Pairs are used when they are no longer than the raw bytes: {5, 5, 6, 6}
// ties at 4 and is stored as pairs, while {7, 8} would grow from 2 to 4 and stays raw.
TEST(Planes, CompressionTable) {
    struct Case {
        Bytes in;
        int32_t length;
        Bytes kept;
    } cases[] = {
        {Bytes(10, 9), 2, {10, 9}},   {Bytes(300, 4), 4, {255, 4, 45, 4}}, {{1, 2, 3, 4}, -4, {1, 2, 3, 4}},
        {{7, 8}, -2, {7, 8}},         {{5, 5, 6, 6}, 4, {2, 5, 2, 6}},     {{}, 0, {}},
        {Bytes(255, 1), 2, {255, 1}}, {Bytes(256, 1), 4, {255, 1, 1, 1}},
    };
    for (Case& c : cases) {
        // The plane is compressed in place, so a copy is passed and the input stays whole for the
        // failure messages.
        Bytes plane = c.in;
        EXPECT_EQ(win_CompressPlane(plane), c.length) << c.in.size();
        EXPECT_EQ(plane, c.kept) << c.in.size();
    }
}

TEST(Planes, ExpandWritesEveryThirdByte) {
    // Four pixels of three bytes. The filler 0xEE shows that the bytes of the other two channels
    // are left alone.
    Bytes out(12, 0xEE);
    const Bytes raw{1, 2, 3, 4};
    EXPECT_TRUE(win_ExpandPlane(1, out.data(), 4, raw.data(), -4));
    EXPECT_EQ(out, (Bytes{0xEE, 1, 0xEE, 0xEE, 2, 0xEE, 0xEE, 3, 0xEE, 0xEE, 4, 0xEE}));
    // Three pixels of 7 and one of 9, written for channel 2 at offsets 2, 5, 8 and 11.
    const Bytes pairs{3, 7, 1, 9};
    EXPECT_TRUE(win_ExpandPlane(2, out.data(), 4, pairs.data(), 4));
    EXPECT_EQ(out[2], 7);
    EXPECT_EQ(out[8], 7);
    EXPECT_EQ(out[11], 9);
}

// A plane has to fill the four pixels exactly. Three raw bytes or a run of 3 is too short, and a
// run of 5 would write past the end.
TEST(Planes, PlanesThatDoNotFitThePictureAreRefused) {
    Bytes out(3 * 4, 0);
    const Bytes shortRaw{1, 2, 3};
    const Bytes longRuns{5, 1};
    const Bytes shortRuns{3, 1};
    const Bytes oddRuns{4, 1, 2};
    EXPECT_FALSE(win_ExpandPlane(0, out.data(), 4, shortRaw.data(), -3));
    EXPECT_FALSE(win_ExpandPlane(0, out.data(), 4, longRuns.data(), 2));
    EXPECT_FALSE(win_ExpandPlane(0, out.data(), 4, shortRuns.data(), 2));
    // The first pair already fills the picture, but the odd length leaves a count without its
    // value, and the plane is refused.
    EXPECT_FALSE(win_ExpandPlane(0, out.data(), 4, oddRuns.data(), 3));
    EXPECT_FALSE(win_ExpandPlane(3, out.data(), 4, shortRaw.data(), -3));
}

// Neighbouring pixels repeat at the start and the end, giving four runs over six pixels. That is
// too few repeats for pairs to pay off.
QImage ThreeByTwo() {
    QImage image(3, 2, QImage::Format_RGB32);
    const uint32_t pixels[6] = {0xFF102030u, 0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFF0A0B0Cu, 0xFF0A0B0Cu};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, pixels[i]);
    return image;
}

TEST(Planes, BitmapRoundTripThroughCompressedPlanes) {
    const QImage image = ThreeByTwo();
    const Win2dImage bitmap = win2d_MakeImage(image);
    ColorPlanes planes;
    ASSERT_TRUE(win_BitmapToPlanes(&bitmap, &planes, nullptr, true));
    EXPECT_EQ(planes.r.bytes, (Bytes{0x10, 0x10, 0xFF, 0x00, 0x0A, 0x0A}));  // pairs would be 8 bytes
    // The negative length marks raw bytes, so compression was asked for and declined.
    EXPECT_EQ(planes.r.length, -6);
    Win2dImage back;
    int16_t kind = 0;
    ASSERT_TRUE(win_PlanesToBitmap(planes, 3, 2, &back, &kind, true));
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(win2d_QImage(back), image);

    ColorPlanes raw;
    ASSERT_TRUE(win_BitmapToPlanes(&bitmap, &raw, nullptr, false));
    // Without compression the length is a plain positive byte count, which the decoder would take
    // for pairs.
    EXPECT_EQ(raw.g.length, 6);
    raw.g.length = -6;  // raw planes are decoded by their negative length
    raw.r.length = raw.b.length = -6;
    ASSERT_TRUE(win_PlanesToBitmap(raw, 3, 2, &back, nullptr, true));
    EXPECT_EQ(win2d_QImage(back), image);
}

TEST(Planes, RunsCompressAcrossRows) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(0xFF336699u);
    const Win2dImage bitmap = win2d_MakeImage(image);
    ColorPlanes planes;
    ASSERT_TRUE(win_BitmapToPlanes(&bitmap, &planes, nullptr, true));
    // One colour fills 4096 pixels: 16 runs of 255 cover 4080 and a 17th covers the last 16,
    // making 34 bytes. Runs that stopped at row ends would need 64 pairs, or 128 bytes.
    EXPECT_EQ(planes.b.length, 2 * (4096 / 255 + 1));
    Win2dImage back;
    ASSERT_TRUE(win_PlanesToBitmap(planes, 64, 64, &back, nullptr, true));
    EXPECT_EQ(win2d_QImage(back), image);
}

TEST(Planes, WrongSizesAndDamagedPlanesMakeNoBitmap) {
    const QImage image = ThreeByTwo();
    const Win2dImage bitmap = win2d_MakeImage(image);
    ColorPlanes planes;
    ASSERT_TRUE(win_BitmapToPlanes(&bitmap, &planes, nullptr, true));
    Win2dImage out = win2d_MakeImage(QImage(1, 1, QImage::Format_RGB32));
    // This copy is taken before the refused calls, to prove that a failure leaves the caller's
    // image as it was.
    const QImage untouched = win2d_QImage(out);
    EXPECT_FALSE(win_PlanesToBitmap(planes, 3, 3, &out, nullptr, true));  // planes shorter than the picture
    EXPECT_FALSE(win_PlanesToBitmap(planes, 2, 2, &out, nullptr, true));  // longer
    EXPECT_FALSE(win_PlanesToBitmap(planes, 0, 2, &out, nullptr, true));
    // 2^30 pixels at three bytes each come to more than a signed 32-bit integer can hold.
    EXPECT_FALSE(win_PlanesToBitmap(planes, 1 << 15, 1 << 15, &out, nullptr, true));
    ColorPlanes lying = planes;
    // The stated length has to be checked against the bytes held, here six, before any are read.
    lying.g.length = -100;  // claims more bytes than it holds
    EXPECT_FALSE(win_PlanesToBitmap(lying, 3, 2, &out, nullptr, true));
    EXPECT_EQ(win2d_QImage(out), untouched);
}

// With decoding switched off, empty planes are accepted and the result is an opaque black picture
// of the requested size.
TEST(Planes, WithoutDecodingThePictureIsBlack) {
    ColorPlanes none;
    Win2dImage out;
    ASSERT_TRUE(win_PlanesToBitmap(none, 2, 2, &out, nullptr, false));
    EXPECT_EQ(win2d_QImage(out).pixel(1, 1), 0xFF000000u);
}

TEST(Planes, PicturePixelsWhenThereIsNoBitmap) {
    // Two pixels stored as red, green, blue in turn, so the red plane takes bytes 0 and 3 and the
    // blue plane bytes 2 and 5.
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    const PicturePixels picture{2, 1, rgb};
    ColorPlanes planes;
    ASSERT_TRUE(win_BitmapToPlanes(nullptr, &planes, &picture, false));
    EXPECT_EQ(planes.r.bytes, (Bytes{1, 4}));
    EXPECT_EQ(planes.b.bytes, (Bytes{3, 6}));
    // With neither a bitmap nor picture pixels there is no source, and the call fails.
    EXPECT_FALSE(win_BitmapToPlanes(nullptr, &planes, nullptr, false));
}

}  // namespace
}  // namespace torvex::test
