// Texts drawn into an offscreen image of the 2D port, probed for presence and
// extents: a turned system-font text is drawn upright; a text seen off its
// plane with the outline flag set is drawn (filled) from its outlines; a text
// 2 pixels high is not drawn; the lines of a multi-line text stand 1.1 pixel
// sizes apart; outlines changed after a draw are drawn as they are then,
// and a print walks them finer than the screen.
#include <gtest/gtest.h>

#include <QImage>

#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/text/text_draw.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/cad_entities/text/text_fixture.h"

namespace torvex::test {
namespace {

class TextDraw : public TextFixture {
  protected:
    // The box of the pixels that are not white; false when there are none.
    bool InkBox(int* left, int* top, int* right, int* bottom) const {
        *left = *top = 1 << 20;
        *right = *bottom = -1;
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x)
                if (Pixel(x, y) != kWhite) {
                    *left = std::min(*left, x), *right = std::max(*right, x);
                    *top = std::min(*top, y), *bottom = std::max(*bottom, y);
                }
        return *right >= 0;
    }
    // The rows that hold ink, as runs [first, last].
    std::vector<std::pair<int, int>> InkRows() const {
        std::vector<std::pair<int, int>> runs;
        for (int y = 0; y < image_.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image_.width() && !ink; ++x)
                ink = Pixel(x, y) != kWhite;
            if (ink && (runs.empty() || runs.back().second != y - 1))
                runs.push_back({y, y});
            else if (ink)
                runs.back().second = y;
        }
        return runs;
    }
};

TEST_F(TextDraw, ATurnedSystemFontTextIsDrawnUpright) {
    auto text = Text("HHHHHH", sans_, 0.5, TEXT_HORIZONTAL, Pt3D(1, 5, 0));
    text->Font().SetAngle(30.0f);
    ASSERT_TRUE(text_DrawsWithSystemFont(*text));
    text->Draw(1);
    int l, t, r, b;
    ASSERT_TRUE(InkBox(&l, &t, &r, &b));
    EXPECT_GT(r - l, 3 * (b - t)) << l << " " << t << " " << r << " "
                                  << b;  // a level row of letters, not a slanted one
    EXPECT_NEAR(l, 50, 4);               // from the def point's pixel
    EXPECT_NEAR(b, 250, 2);              // standing on its baseline
}

TEST_F(TextDraw, ATextOffTheViewPlaneWithTheFlagSetIsDrawnFromItsOutlines) {
    auto text = Text("OO", sans_, 2.0, TEXT_AT_ANGLE, Pt3D(2, 4, 0));
    text->Block().normal = Pt3D(0, std::sqrt(1 - 0.81), 0.9);
    text->Block().yAxis = Pt3D(0, 0.9, -std::sqrt(1 - 0.81));
    text->SetSystemFontDrawn(false);
    text->Update();
    ASSERT_TRUE(text->HasGlyphs());
    EXPECT_FALSE(text_DrawsWithSystemFont(*text));
    text->Draw(1);
    int l, t, r, b;
    ASSERT_TRUE(InkBox(&l, &t, &r, &b));
    // Two filled rings about 2 x 50 pixels high, a hole in each.
    EXPECT_GT(b - t, 60);
    EXPECT_LT(b - t, 110);
    const int midX = l + (r - l) / 4;
    const int midY = (t + b) / 2;
    EXPECT_EQ(Pixel(midX, midY), kWhite);  // inside the first counter
}

// Outlines changed after a draw (a dimension's text mirrored to read the
// right way through a drawing view changes them so) are drawn as they now are.
TEST_F(TextDraw, OutlinesChangedAfterADrawAreDrawnAsTheyNowAre) {
    auto text = Text("OO", sans_, 2.0, TEXT_AT_ANGLE, Pt3D(1, 4, 0));
    text->Block().normal = Pt3D(0, std::sqrt(1 - 0.81), 0.9);
    text->Block().yAxis = Pt3D(0, 0.9, -std::sqrt(1 - 0.81));
    text->SetSystemFontDrawn(false);
    text->Update();
    ASSERT_FALSE(text_DrawsWithSystemFont(*text));
    text->Draw(1);
    int l0, t0, r0, b0;
    ASSERT_TRUE(InkBox(&l0, &t0, &r0, &b0));
    // Every outline point 4 units (200 pixels) to the right.
    for (GlyphSlot& slot : text->Glyphs())
        for (GlyphContour& contour : slot.contours)
            for (DPt3D& p : contour.points)
                p.x += 4.0f;
    NewImage(500, 500);
    text->Draw(1);
    int l, t, r, b;
    ASSERT_TRUE(InkBox(&l, &t, &r, &b));
    EXPECT_NEAR(l, l0 + 200, 2);
    EXPECT_NEAR(r, r0 + 200, 2);
    EXPECT_NEAR(t, t0, 1);
}

// A print walks the curves of the outlines finer than the screen, whichever
// drew the text first.
TEST_F(TextDraw, APrintWalksTheOutlinesFinerThanTheScreen) {
    auto text = Text("OO", sans_, 2.0, TEXT_AT_ANGLE, Pt3D(1, 4, 0));
    auto points = [&] {
        std::size_t n = 0;
        for (const TextClass::WalkedContour& c : text->Walked())
            n += c.points.size();
        return n;
    };
    const std::size_t screen = points();
    ASSERT_GT(screen, 0u);
    globals->Printing = 1;
    const std::size_t print = points();
    globals->Printing = 0;
    EXPECT_GT(print, 2 * screen);
    EXPECT_EQ(points(), screen);
}

TEST_F(TextDraw, TextsOfTwoPixelsAreNotDrawn) {
    auto text = Text("HHHH", sans_, 0.04, TEXT_HORIZONTAL);  // 0.04 / 10 x 500 = 2
    EXPECT_EQ(text_HeightToPixels(0.04), 2);
    text->Draw(1);
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(TextDraw, LinesStandOnePointOnePixelSizesApart) {
    win2d_SetFont(sans_, 20, 0);
    text_DrawLines(20, 30, 100, "HH\\PHH\\PHH");
    const std::vector<std::pair<int, int>> rows = InkRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[0].second, 99, 1);  // the baseline row is the first below the letters
    EXPECT_NEAR(rows[1].second - rows[0].second, 22, 1);
    EXPECT_NEAR(rows[2].second - rows[1].second, 22, 1);
}

TEST_F(TextDraw, StrokeTextsAreDrawnAsOpenStrokes) {
    auto text = Text("AB", TEXT_STROKE_FONT, 2.0, TEXT_AT_ANGLE, Pt3D(1, 1, 0));
    EXPECT_FALSE(text_DrawsWithSystemFont(*text));
    ASSERT_TRUE(text->HasGlyphs());
    EXPECT_EQ(text->Glyphs()[0].contours.size(), 2u);
}

}  // namespace
}  // namespace torvex::test
