// Lines, marks, fills and polygons as pixels on a 32-bit image.
#include <gtest/gtest.h>

#include <string>

#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_track.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

class ShapesTest : public Win2dTest {
  protected:
    // Row y from x0 to x1 (exclusive) as '#' for pixel c and '.' for others.
    std::string RowText(int y, int x0, int x1, uint32_t c = kBlack) const {
        std::string s;
        for (int x = x0; x < x1; ++x)
            s += Pixel(x, y) == c ? '#' : '.';
        return s;
    }
    // Fills the image with a picture every pixel of which differs.
    void Scribble() {
        // Multiplies a seed for each pixel, wrapping in unsigned arithmetic, and keeps the top 24
        // bits as its colour. Seeds do not repeat in these small images: equal values of x * 7 + y
        // * 131 would need columns 131 apart.
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x)
                image_.setPixel(x, y,
                                0xFF000000u | static_cast<uint32_t>(x * 7 + y * 131) * 2654435761u >> 8);
    }
};

TEST_F(ShapesTest, LinesSetTheirEndPixels) {
    win2d_SetPenStyle(1, 1, 1);
    win2d_DrawLine(5, 5, 5, 5);
    EXPECT_EQ(CountNot(kWhite), 1);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(win2d_GetPenX(), 5);

    NewImage(8, 2);
    win2d_DrawLine(0, 0, 3, 0);
    EXPECT_EQ(RowText(0, 0, 8), "####....");
    EXPECT_EQ(win2d_GetPenX(), 3);

    // LineTo leaves out the end pixel, as Win32 draws lines.
    win2d_MoveTo(0, 1);
    win2d_LineTo(3, 1);
    EXPECT_EQ(RowText(1, 0, 8), "###.....");
}

TEST_F(ShapesTest, AMixedColumnDrawnTwiceLeavesThePictureAsItWas) {
    // The caret's column: every pixel, both ends included, is mixed; XOR twice
    // restores a scribbled picture exactly.
    NewImage(12, 20);
    Scribble();
    const QImage before = image_.copy();
    win2d_MixColumn(5, 15, 3, 0, 2);
    int changed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 12; ++x)
            if (Pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                EXPECT_EQ(x, 5);
                EXPECT_GE(y, 3);
                EXPECT_LE(y, 15);
            }
    // Rows 3 to 15 with both ends: 15 - 3 + 1 = 13. The next call swaps the ends and must hit the
    // same pixels, or the picture would not come back.
    EXPECT_EQ(changed, 13);
    win2d_MixColumn(5, 3, 15, 0, 2);
    EXPECT_EQ(image_, before);
    EXPECT_EQ(dc_->rop2, R2_COPYPEN) << "the port's mix mode changed";
    // Clipped at the image's edges; outside it nothing happens.
    win2d_MixColumn(5, -40, 90, 0, 2);
    win2d_MixColumn(5, -40, 90, 0, 2);
    // Columns just left and right of the 12-pixel image, one call each: a stray change would show
    // here, where a pair of calls would cancel it.
    win2d_MixColumn(-1, 0, 5, 0, 2);
    win2d_MixColumn(12, 0, 5, 0, 2);
    EXPECT_EQ(image_, before);
}

// By the rule that LineTo leaves out its end, a line to the current point would set nothing; this
// case is the exception and sets that point.
TEST_F(ShapesTest, LineToThePenPointSetsOnePixel) {
    win2d_SetPenStyle(1, 1, 1);
    win2d_MoveTo(7, 9);
    win2d_LineTo(7, 9);
    EXPECT_EQ(CountNot(kWhite), 1);
    EXPECT_EQ(Pixel(7, 9), kBlack);
}

TEST_F(ShapesTest, EndPixelIgnoresStyleAndMixMode) {
    win2d_SetColor(Color8(255, 0, 0));
    win2d_SetPenStyle(2, 1, 1);  // not-xor
    win2d_DrawLine(0, 0, 4, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);  // not(red xor white) = red
    EXPECT_EQ(Pixel(4, 0), 0xFFFF0000u);
    // On white the mixed colour and the plain one are both red, so the end pixel tells nothing
    // there. On black they differ: red xor black is red, and its complement is cyan.
    NewImage(8, 8, kBlack);
    win2d_SetPenStyle(2, 1, 1);
    win2d_DrawLine(0, 0, 4, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FFFFu);  // not(red xor black) = cyan
    EXPECT_EQ(Pixel(4, 0), 0xFFFF0000u);  // the end pixel takes the colour itself
}

TEST_F(ShapesTest, SlantedLinesFollowBresenham) {
    // The line falls half a row per column. The ties at x = 1 and x = 3 stay on the earlier row,
    // which gives two, two and one pixels.
    win2d_DrawLine(0, 0, 4, 2);
    std::string rows;
    for (int y = 0; y < 3; ++y)
        rows += RowText(y, 0, 6) + "|";
    EXPECT_EQ(rows, "##....|..##..|....#.|");
    NewImage(8, 8);
    win2d_DrawLine(6, 6, 0, 0);
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(Pixel(i, i), kBlack) << i;
    EXPECT_EQ(CountNot(kWhite), 7);
}

TEST_F(ShapesTest, FrameRectOutlinesOnceAndKeepsThePenPosition) {
    win2d_SetPenStyle(2, 1, 1);  // not-xor: a pixel drawn twice would come back
    win2d_MoveTo(1, 1);
    win2d_FrameRect(2, 2, 6, 5);
    // Both corners belong to the outline, columns 2 to 6 and rows 2 to 5: two rows of 5 and two
    // sides of 2 more pixels, 10 + 4 = 14.
    EXPECT_EQ(CountNot(kWhite), 14);  // the outline of a 5 x 4 box, each pixel once
    EXPECT_EQ(RowText(2, 0, 8), "..#####.");
    EXPECT_EQ(RowText(3, 0, 8), "..#...#.");
    EXPECT_EQ(RowText(5, 0, 8), "..#####.");
    EXPECT_EQ(win2d_GetPenX(), 1);
    win2d_FrameRect(2, 2, 6, 5);
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(ShapesTest, InvertingMarksDrawnTwiceRestoreThePicture) {
    Scribble();
    const QImage before = image_.copy();
    win2d_DrawCrossMark(10, 10);
    const QImage once = image_.copy();
    int changed = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            changed += once.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    // The 4 shared pixels are counted in both bars and end up unchanged, which takes 8 from 24 and
    // leaves 16.
    EXPECT_EQ(changed, 12 + 12 - 8);  // two 6 x 2 bars whose 2 x 2 overlap is inverted twice
    EXPECT_EQ(once.pixel(10, 10), before.pixel(10, 10));
    win2d_DrawCrossMark(10, 10);
    EXPECT_EQ(image_, before);

    win2d_DrawSquareMark(5, 5, 2);
    win2d_DrawSquareMark(5, 5, 2);
    EXPECT_EQ(image_, before);
}

TEST_F(ShapesTest, FillRectModeNineInvertsTheTwoPixelFrameOnce) {
    Scribble();
    const QImage before = image_.copy();
    win2d_FillRect(9, 0, 0, 10, 10, 0);
    int changed = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // 100 pixels less the 6 x 6 interior leave the 64 counted below. Corners belong to two
            // sides and would come back unchanged if full-length sides were inverted one after
            // another.
            const bool frame = x < 10 && y < 10 && (x < 2 || x > 7 || y < 2 || y > 7);
            const bool inverted = image_.pixel(x, y) == (before.pixel(x, y) ^ 0x00FFFFFFu);
            EXPECT_EQ(inverted, frame) << x << "," << y;
            changed += image_.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(changed, 64);
    win2d_FillRect(9, 0, 0, 10, 10, 0);
    EXPECT_EQ(image_, before);
}

TEST_F(ShapesTest, FillRectModes) {
    struct Case {
        int16_t mode;
        uint32_t inside;
    } cases[] = {
        {0, kWhite}, {1, 0xFF0000FFu}, {2, 0xFF00FF00u}, {3, kBlack},
        {7, kWhite}, {11, kWhite},     {4, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        NewImage(8, 8);
        dc_->bkColor = win2d_RGB(0, 0, 255);
        win2d_SetColor(Color8(0, 255, 0));
        // The bounds cover columns 2 to 4 and rows 2 to 5. Mode 4 fills with pattern 1, whose bits
        // are all 0 and so show the current colour throughout.
        win2d_FillRect(c.mode, 2, 2, 5, 6, 1);
        EXPECT_EQ(Pixel(2, 2), c.inside) << c.mode;
        EXPECT_EQ(Pixel(4, 5), c.inside) << c.mode;
        EXPECT_EQ(Pixel(5, 5), kWhite) << c.mode;  // right edge excluded
        EXPECT_EQ(Pixel(4, 6), kWhite) << c.mode;  // bottom edge excluded
    }
    NewImage(8, 8);
    win2d_SetColor(Color8(0, 255, 0));
    // Mode 5 outlines inside the same half-open bounds, columns 1 to 5 and rows 1 to 4: 2 * 5 + 2
    // * 2 = 14 pixels.
    win2d_FillRect(5, 1, 1, 6, 5, 0);
    EXPECT_EQ(CountNot(kWhite), 14);
    EXPECT_EQ(RowText(2, 0, 8, 0xFF00FF00u), ".#...#..");
}

TEST_F(ShapesTest, AllPatternRowsBitExact) {
    // One entry per pattern, number 1 first; each byte is a pixel row from the top with its high
    // bit on the left. A 1 shows the background colour, a 0 the current colour: 0x22 is white at x
    // = 2 and 6 and black elsewhere.
    static const uint8_t kExpected[38][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88, 0x00},
        {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
        {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00}, {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55},
        {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77},
        {0x4E, 0xCF, 0xFC, 0xE4, 0x27, 0x3F, 0xF3, 0x72}, {0x7F, 0xEF, 0xFD, 0xDF, 0xFE, 0xF7, 0xBF, 0xFB},
        {0x00, 0x77, 0x77, 0x77, 0x00, 0x77, 0x77, 0x77}, {0x00, 0x7F, 0x7F, 0x7F, 0x00, 0xF7, 0xF7, 0xF7},
        {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x7F, 0xBF, 0xDF, 0xFF, 0xFD, 0xFB, 0xF7, 0xFF},
        {0x7D, 0xBB, 0xC6, 0xBB, 0x7D, 0xFE, 0xFE, 0xFE}, {0x07, 0x8B, 0xDD, 0xB8, 0x70, 0xE8, 0xDD, 0x8E},
        {0xAA, 0x5F, 0xBF, 0xBF, 0xAA, 0xF5, 0xFB, 0xFB}, {0xDF, 0xAF, 0x77, 0x77, 0x77, 0x77, 0xFA, 0xFD},
        {0x40, 0xFF, 0x40, 0x40, 0x4F, 0x4F, 0x4F, 0x4F}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF}, {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},
        {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}, {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF},
        {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}, {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77},
        {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
        {0x55, 0xFF, 0x7F, 0xFF, 0x77, 0xFF, 0x7F, 0xFF}, {0x00, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F},
        {0xF7, 0xE3, 0xDD, 0x3E, 0x7F, 0xFE, 0xFD, 0xFB}, {0x77, 0xEB, 0xDD, 0xBE, 0x77, 0xFF, 0x55, 0xFF},
        {0xBF, 0x5F, 0xFF, 0xFF, 0xFB, 0xF5, 0xFF, 0xFF}, {0xFC, 0x7B, 0xB7, 0xCF, 0xF3, 0xFD, 0xFE, 0xFE},
        {0x7F, 0x7F, 0xBE, 0xC1, 0xF7, 0xF7, 0xEB, 0x1C}, {0xEF, 0xDF, 0xAB, 0x55, 0x00, 0xFD, 0xFB, 0xF7},
        {0x88, 0x76, 0x70, 0x70, 0x88, 0x67, 0x07, 0x07}, {0xFF, 0xF7, 0xEB, 0xD5, 0xAA, 0xD5, 0xEB, 0xF7},
    };
    // Filled through both paths: a pattern rectangle and a pattern polygon, the
    // pattern repeating from the port's origin (checked at an offset of 8, 8).
    NewImage(24, 24);
    win2d_SetColor(Color8(0, 0, 0));
    dc_->bkColor = win2d_RGB(255, 255, 255);
    const int16_t xs[4] = {0, 24, 24, 0};
    const int16_t ys[4] = {0, 0, 24, 24};
    for (int p = 0; p <= 39; ++p) {
        // Patterns 0 and 39 have no entry of their own and are expected to look like pattern 20,
        // all background; the others use index p - 1.
        const uint8_t* want = kExpected[(p == 0 || p == 39 ? 20 : p) - 1];
        for (int path = 0; path < 2; ++path) {
            // Grey is neither of the fill's colours and reads as a 0 bit, so a pixel left
            // unpainted where the background belongs fails the comparison.
            image_.fill(0xFF808080u);
            if (path == 0)
                win2d_FillRect(4, 0, 0, 24, 24, static_cast<int16_t>(p));
            else
                win2d_FillPolygon(static_cast<int16_t>(p), 4, xs, ys, 1);
            for (int y = 0; y < 8; ++y) {
                uint8_t got = 0;
                for (int x = 0; x < 8; ++x)
                    got = static_cast<uint8_t>(got << 1 | (Pixel(8 + x, 8 + y) == kWhite ? 1 : 0));
                EXPECT_EQ(got, want[y]) << "pattern " << p << " row " << y << " path " << path;
            }
        }
    }
}

TEST_F(ShapesTest, PolygonModes) {
    const int16_t xs[4] = {2, 12, 12, 2};
    const int16_t ys[4] = {2, 2, 12, 12};
    // The current colour is green and the background blue. Mode 1 shows pattern 1, which is all
    // current colour; mode 0 gives the background, 2 and -2 give black.
    struct Case {
        int16_t mode;
        uint32_t inside;
    } cases[] = {{0, 0xFF0000FFu}, {3, kWhite}, {1, 0xFF00FF00u}, {2, kBlack}, {-2, kBlack}, {7, kWhite}};
    for (const Case& c : cases) {
        NewImage(16, 16);
        dc_->bkColor = win2d_RGB(0, 0, 255);
        win2d_SetColor(Color8(0, 255, 0));
        win2d_SetPenStyle(2, 1, 1);  // pattern fills copy whatever the mix mode
        win2d_FillPolygon(1, 4, xs, ys, c.mode);
        EXPECT_EQ(Pixel(6, 6), c.inside) << c.mode;
        EXPECT_EQ(Pixel(0, 0), kWhite) << c.mode;
    }
    NewImage(16, 16);
    win2d_FillPolygon(1, 2, xs, ys, 1);  // fewer than three points: nothing
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(ShapesTest, LargePolygonsUseTheAlternateRule) {
    // A pentagram: its centre is covered twice and stays unfilled.
    const int16_t xs[5] = {20, 32, 2, 38, 8};
    const int16_t ys[5] = {2, 38, 14, 14, 38};
    NewImage(40, 40);
    win2d_FillPolygon(1, 5, xs, ys, 1);
    // A ray to the right from here crosses edges at about x = 26 and x = 30, an even number, so
    // the alternate rule leaves the point out, where a winding rule would fill it. From (20, 6) in
    // the upper tip it crosses one edge.
    EXPECT_EQ(Pixel(20, 20), kWhite);
    EXPECT_EQ(Pixel(20, 6), kBlack);
}

TEST_F(ShapesTest, EllipseKinds) {
    struct Case {
        int16_t kind;
        uint32_t centre;
    } cases[] = {{1, 0xFF0000FFu}, {2, 0xFF00FF00u}, {4, 0xFF00FF00u}, {5, kWhite}, {3, kWhite}};
    for (const Case& c : cases) {
        NewImage(20, 20);
        win2d_SetColor(Color8(0, 255, 0));
        dc_->bkColor = win2d_RGB(0, 0, 255);
        win2d_DrawEllipse(c.kind, 2, 2, 18, 18, 1);
        EXPECT_EQ(Pixel(10, 10), c.centre) << c.kind;
        EXPECT_EQ(Pixel(0, 0), kWhite) << c.kind;
        // A white centre would also fit a bare outline; kind 3 must draw nothing at all, so its
        // whole image is checked.
        if (c.kind == 3) {
            EXPECT_EQ(CountNot(kWhite), 0);
        }
    }
}

TEST_F(ShapesTest, TriangleFillsAndKeepsThePen) {
    win2d_SetPenStyle(1, 3, 27);
    win2d_FillTriangle(Color8(255, 0, 0), 2, 2, 20, 2, 2, 20);
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(25, 25), kWhite);
    // A dashed pen 3 wide was set before the fill, so a pen changed for filling and not put back
    // shows here.
    EXPECT_EQ(dc_->pen.style, PS_DASH);
    EXPECT_EQ(dc_->pen.width, 3);
}

TEST_F(ShapesTest, WidePensDrawSolid) {
    win2d_SetPenStyle(1, 5, 27);
    win2d_MoveTo(4, 16);
    win2d_LineTo(28, 16);
    // The pen was set with a dash style, yet no gap may appear along the line. The outer rows of
    // its width of 5 and the columns near the ends are left out, so the shape of the caps does not
    // matter.
    for (int x = 6; x < 26; ++x)
        for (int y = 15; y <= 17; ++y)
            EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
}

TEST_F(ShapesTest, DottedLineKeepsTheStoredStyle) {
    win2d_SetPenStyle(1, 1, 1);
    dc_->bkMode = BK_TRANSPARENT;
    win2d_DrawDottedLine(0, 0, 12, 0);
    EXPECT_EQ(RowText(0, 0, 13), "###...###...#");
    EXPECT_EQ(win2d_GetPenStyle(), PS_SOLID);
    win2d_SetColor(Color8(0, 0, 0));  // the next pen re-creation returns to solid
    EXPECT_EQ(dc_->pen.style, PS_SOLID);
}

TEST_F(ShapesTest, SnapMarksDrawnTwice) {
    Scribble();
    const QImage before = image_.copy();
    win2d_SetColor(Color8(255, 0, 0));
    win2d_SetPenStyle(2, 3, 27);
    win2d_DrawSnapMark(10, 10, false);
    EXPECT_NE(image_, before);
    win2d_DrawSnapMark(10, 10, false);
    // Everything comes back but the ends of the diagonals, which take the colour.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The diagonals end 3 pixels right of the centre, at (13, 13) and (13, 7). Their end
            // pixels are set to the colour itself, not mixed, so a second drawing sets them again
            // instead of undoing them.
            const bool end = x == 13 && (y == 13 || y == 7);
            EXPECT_EQ(Pixel(x, y), end ? 0xFFFF0000u : before.pixel(x, y)) << x << "," << y;
        }
    }
    // The pen and mix mode come back as they were.
    EXPECT_EQ(dc_->pen.style, PS_DASH);
    EXPECT_EQ(dc_->pen.width, 3);
    EXPECT_EQ(dc_->rop2, R2_NOTXORPEN);

    // The first mark left two red pixels behind, so the reference for the diamond is taken anew.
    // The diamond leaves no such ends and must restore the picture whole.
    const QImage again = image_.copy();
    win2d_DrawSnapMark(20, 20, true);
    EXPECT_NE(image_, again);
    EXPECT_NE(Pixel(20, 16), again.pixel(20, 16));  // the diamond's top
    win2d_DrawSnapMark(20, 20, true);
    EXPECT_EQ(image_, again);
}

TEST_F(ShapesTest, NormalizeRect) {
    Win2dRect r;
    // Each axis is sorted on its own: x 50 and 10 are swapped, while y 40 and 60 are already in
    // order.
    win2d_NormalizeRect(&r, 50, 40, 10, 60);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 60);
    // A null rectangle is accepted and nothing is stored; the check is that the call returns.
    win2d_NormalizeRect(nullptr, 1, 2, 3, 4);
}

}  // namespace
}  // namespace torvex::test
