// Text at a baseline, formatted numbers, measuring, text boxes and the
// inverting labels with their bounded cache.
#include <gtest/gtest.h>

#include <string>

#include "modeling/win2d/win2d_codepage_qt.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_text.h"
#include "tests/support/comma_locale.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

class TextTest : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
        win2d_FreeLabels();
        NewImage(120, 40);
        win2d_SetFont(2, 16, 0);
    }
    void TearDown() override {
        font_SetFamilySource(nullptr);
        win2d_FreeLabels();
        Win2dTest::TearDown();
    }
    // Rows that hold at least one pixel other than white, as [first, last]; -1 when none.
    std::pair<int, int> InkRows() const {
        int first = -1, last = -1;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                if (Pixel(x, y) != kWhite) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(TextTest, TextSitsOnItsBaseline) {
    win2d_DrawText(4, 30, "HEH");
    const auto [first, last] = InkRows();
    EXPECT_EQ(last, 29);  // capitals end on the row above the baseline
    EXPECT_GT(first, 10);
    EXPECT_EQ(Pixel(0, 20), kWhite);
}

TEST_F(TextTest, TextTakesTheTextColourAndIgnoresTheMixMode) {
    // Red text over black: a not-xor mix would draw cyan.
    NewImage(120, 40, kBlack);
    win2d_SetFont(2, 16, 0);
    win2d_SetColor(Color8(255, 0, 0));
    win2d_SetPenStyle(2, 1, 1);
    dc_->bkMode = BK_TRANSPARENT;
    win2d_DrawText(4, 30, "HEH");
    int red = 0, other = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (Pixel(x, y) == 0xFFFF0000u)
                ++red;
            else if (Pixel(x, y) != kBlack)
                ++other;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

TEST_F(TextTest, TextFollowsTheImageItDrawsInto) {
    // Text runs keep their painter between calls; it must follow the port's
    // image when the image is replaced, shared or another context takes over.
    win2d_DrawText(4, 30, "HEH");
    const QImage first = image_.copy();
    image_ = QImage(120, 40, QImage::Format_ARGB32);  // the owner replaces its image
    image_.fill(kWhite);
    win2d_DrawText(4, 30, "HEH");
    EXPECT_EQ(image_, first);
    const QImage shared = image_;  // a shallow copy must not see later drawing
    win2d_DrawText(60, 30, "HEH");
    EXPECT_EQ(shared, first);
    EXPECT_NE(image_, first);
    QImage other(120, 40, QImage::Format_ARGB32);
    other.fill(kWhite);
    {
        Win2dImageDC otherDC(&other);
        win2d_PortGuard guard(&otherDC);
        win2d_SetFont(2, 16, 0);
        win2d_DrawText(4, 30, "HEH");
    }
    EXPECT_EQ(other, first);
    win2d_DrawText(4, 30, "HEH");  // back on the first port after the other context went
}

TEST_F(TextTest, OpaqueBackgroundFillsTheCell) {
    dc_->bkMode = BK_OPAQUE;
    dc_->bkColor = win2d_RGB(0, 0, 255);
    win2d_DrawText(4, 30, "i");
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            blue += Pixel(x, y) == 0xFF0000FFu ? 1 : 0;
    EXPECT_GT(blue, 20);
}

TEST_F(TextTest, NumberTexts) {
    EXPECT_EQ(win2d_FormatNumber(42, 5), "   42");
    EXPECT_EQ(win2d_FormatNumber(-7, 0), "-7");
    EXPECT_EQ(win2d_FormatNumber(-2147483647 - 1, 3), "-2147483648");
    EXPECT_EQ(win2d_FormatNumber(1, 1000).size(), 31u);  // bounded
    EXPECT_EQ(win2d_FormatReal(3.14159, 8, 2), "    3.14");
    EXPECT_EQ(win2d_FormatReal(-0.5, 0, 0), "-0");
    EXPECT_EQ(win2d_FormatReal(1e300, 5, 2), "1.00e+300");  // too long as fixed
    EXPECT_EQ(win2d_FormatReal(2.5, 40, 1).size(), 31u);
    CommaLocale comma;
    if (comma.Active()) {
        EXPECT_EQ(win2d_FormatReal(3.25, 6, 2), "  3.25");
    }
}

TEST_F(TextTest, DrawNumberDrawsThePaddedText) {
    win2d_DrawNumber(2, 30, 42, 5);
    const QImage number = image_.copy();
    NewImage(120, 40);
    win2d_SetFont(2, 16, 0);
    win2d_DrawText(2, 30, "   42");
    EXPECT_EQ(image_, number);
    NewImage(120, 40);
    win2d_SetFont(2, 16, 0);
    win2d_DrawText(2, 30, "42");
    EXPECT_NE(image_, number);
}

TEST_F(TextTest, Measuring) {
    int16_t height = 0;
    const int16_t wide = win2d_TextWidth("WWWW", &height);
    EXPECT_GT(wide, win2d_TextWidth("iiii", nullptr));
    EXPECT_GE(height, 16);
    height = 0;
    EXPECT_EQ(win2d_TextWidth(nullptr, &height), 0);
    EXPECT_GE(height, 16);
    TextFontSpec big(32, 2, 1, 1.0f);
    EXPECT_GT(win2d_TextWidthStyled(big, "WWWW", &height), wide);
    EXPECT_GE(height, 32);
    win2d_SetCurrentDC(nullptr);
    EXPECT_EQ(win2d_TextWidth("WWWW", nullptr), 0);
    EXPECT_EQ(win2d_TextWidthStyled(big, "WWWW", nullptr), 0);
}

TEST_F(TextTest, GlobalFontIsTheApplicationsTextFont) {
    globals->DefaultTextFont = TextFontSpec(22, 2, 2, 1.0f);
    win2d_UseGlobalFont();
    EXPECT_EQ(win2d_DCFont(*dc_).pixelSize(), 22);
    EXPECT_TRUE(win2d_DCFont(*dc_).italic());
}

TEST_F(TextTest, TextBoxWrapsIntoItsRectangle) {
    TextFontSpec font(12, 2, 0, 1.0f);
    EXPECT_EQ(win2d_DrawTextBox(-1, font, 0, 2, 2, 60, 38, "one two three four five"), 1);
    const auto [first, last] = InkRows();
    EXPECT_GE(first, 2);
    EXPECT_GT(last - first, 20);  // more than one line
    for (int y = 0; y < 40; ++y)
        for (int x = 60; x < 120; ++x)
            ASSERT_EQ(Pixel(x, y), kWhite) << x << "," << y;
}

class OneWindow : public Win2dServices {
  public:
    QImage image{50, 20, QImage::Format_ARGB32};
    Win2dImageDC dc{&image};
    bool IsValidWindow(int16_t n) const override { return n == 4; }
    Win2dDC* WindowDC(int16_t n) override { return n == 4 ? &dc : nullptr; }
};

TEST_F(TextTest, TextBoxDrawsIntoAValidWindow) {
    OneWindow window;
    window.image.fill(kWhite);
    win2d_SetServices(&window);
    TextFontSpec font(12, 2, 0, 1.0f);
    win2d_DrawTextBox(4, font, 1, 0, 0, 50, 20, "ab");
    EXPECT_EQ(win2d_GetCurrentDC(), &window.dc);
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x)
            ink += window.image.pixel(x, y) != kWhite ? 1 : 0;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(CountNot(kWhite), 0);
    win2d_SetCurrentDC(nullptr);
}

TEST_F(TextTest, LabelsDrawnTwiceRestoreThePicture) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            image_.setPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 2000 + y * 77));
    const QImage before = image_.copy();
    win2d_DrawLabel(3, 20, "Endpoint", 0);
    EXPECT_NE(image_, before);
    win2d_DrawLabel(3, 20, "Endpoint", 0);
    EXPECT_EQ(image_, before);
}

TEST_F(TextTest, ShorterLabelIsNotTakenFromALongerOne) {
    win2d_DrawLabel(3, 20, "End", 0);
    const QImage end = image_.copy();
    NewImage(120, 40);
    win2d_FreeLabels();
    win2d_DrawLabel(3, 20, "Endpoint", 0);
    win2d_DrawLabel(3, 20, "Endpoint", 0);
    win2d_DrawLabel(3, 20, "End", 0);
    EXPECT_EQ(image_, end);
    EXPECT_EQ(win2d_LabelCount(), 2);
}

TEST_F(TextTest, BoldIsAnEntryOfItsOwn) {
    win2d_DrawLabel(3, 20, "Mid", 0);
    const QImage plain = image_.copy();
    NewImage(120, 40);
    win2d_DrawLabel(3, 20, "Mid", 1);
    EXPECT_EQ(win2d_LabelCount(), 2);
    EXPECT_NE(image_, plain);
    win2d_DrawLabel(3, 20, "Mid", 5);  // any non-zero flag is bold
    EXPECT_EQ(win2d_LabelCount(), 2);
}

TEST_F(TextTest, LabelCacheKeepsTheMostRecentlyUsed) {
    win2d_DrawLabel(3, 20, "keep", 0);
    for (int i = 0; i < WIN2D_LABEL_CACHE_LIMIT + 50; ++i) {
        win2d_DrawLabel(3, 20, std::to_string(i).c_str(), 0);
        win2d_DrawLabel(3, 20, "keep", 0);  // used again each time: never the oldest
    }
    EXPECT_EQ(win2d_LabelCount(), WIN2D_LABEL_CACHE_LIMIT);
    win2d_FreeLabels();
    EXPECT_EQ(win2d_LabelCount(), 0);
}

// An empty text (a hint whose language text is missing) has a label with no
// glyphs: nothing is inverted, and nothing is read from its empty picture.
TEST_F(TextTest, AnEmptyLabelDrawsNothing) {
    win2d_DrawLabel(3, 20, "", 0);
    win2d_DrawLabel(3, 20, "", 1);
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(TextTest, NoPortOrTextDrawsNothing) {
    win2d_DrawText(3, 20, nullptr);
    win2d_DrawLabel(3, 20, nullptr, 0);
    win2d_SetCurrentDC(nullptr);
    win2d_DrawText(3, 20, "x");
    win2d_DrawLabel(3, 20, "x", 0);
    EXPECT_EQ(CountNot(kWhite), 0);
    EXPECT_EQ(win2d_LabelCount(), 0);
}

TEST_F(TextTest, Windows1252RoundTrip) {
    const char text[] = "\x80 \xB0 \xAD \x93q\x94 \x9F";
    const QString q = win2d_FromWindows1252(text);
    EXPECT_EQ(q[0], QChar(0x20AC));
    EXPECT_EQ(q[2], QChar(0xB0));
    EXPECT_EQ(q[6], QChar(0x201C));
    EXPECT_EQ(win2d_ToWindows1252(q), std::string(text));
    EXPECT_EQ(win2d_ToWindows1252(QString(QChar(0x4E2D))), "?");
}

// ---- text from the glyph cache ----

TEST_F(TextTest, CachedTextSitsWhereTheLayersTextSitsAndMeasuresAlike) {
    NewImage(200, 40);
    win2d_SetFont(2, 16, 0);
    struct Case {
        const char* text;
    };
    for (const Case& c : {Case{"HEH"}, Case{"AV To"}, Case{"typed ~ text"}}) {
        image_.fill(kWhite);
        const int16_t drawn = win2d_DrawCachedText(4, 30, c.text, 0);
        int16_t height = 0;
        EXPECT_EQ(drawn, win2d_CachedTextWidth(c.text, std::string(c.text).size(), &height)) << c.text;
        EXPECT_GT(height, 10) << c.text;
        // The same width as the layer measures, give or take the rounding of each advance.
        EXPECT_NEAR(drawn, win2d_TextWidth(c.text, nullptr), 2) << c.text;
        const auto [first, last] = InkRows();
        EXPECT_GT(first, 10) << c.text;
        EXPECT_LE(last, 33) << c.text;
        EXPECT_EQ(Pixel(2, 20), kWhite) << c.text;
    }
    EXPECT_EQ(win2d_CachedTextWidth("HEH", 0, nullptr), 0);
    EXPECT_EQ(win2d_CachedTextWidth(nullptr, 3, nullptr), 0);
}

TEST_F(TextTest, CachedTextDrawnOneCharacterAtATimeEqualsTheWholeText) {
    // An echo grown key by key must look like the text drawn at once, kerned
    // pairs and slanted glyphs that reach into the next cell included.
    NewImage(240, 40);
    struct Case {
        const char* text;
        uint8_t style;
    };
    for (const Case& c : {Case{"AVAWAY To.", 0}, Case{"ffjj Wo", 2}, Case{"Bold LT", 1}}) {
        win2d_SetFont(2, 18, c.style);
        image_.fill(kWhite);
        win2d_DrawCachedText(4, 30, c.text, 0);
        const QImage whole = image_.copy();
        image_.fill(kWhite);
        std::string typed;
        for (const char* p = c.text; *p != 0; ++p) {
            typed.push_back(*p);
            win2d_DrawCachedText(4, 30, typed.c_str(), typed.size() - 1);
        }
        EXPECT_EQ(image_, whole) << c.text;
        // Backspaces: the last character in the background colour, then the
        // one before it again; what stays equals the shorter text drawn at once.
        const std::string half = typed.substr(0, typed.size() / 2);
        while (typed.size() > half.size()) {
            win2d_SetColor(Color8(255, 255, 255));
            win2d_DrawCachedText(4, 30, typed.c_str(), typed.size() - 1);
            typed.pop_back();
            win2d_SetColor(Color8(0, 0, 0));
            win2d_DrawCachedText(4, 30, typed.c_str(), typed.size() - 1);
        }
        const QImage erased = image_.copy();
        image_.fill(kWhite);
        win2d_DrawCachedText(4, 30, half.c_str(), 0);
        EXPECT_EQ(erased, image_) << c.text;
    }
}

TEST_F(TextTest, CachedTextInTheBackgroundColourErasesItAndOpaqueCellsCoverWhatWasUnder) {
    NewImage(160, 40, kBlack);
    win2d_SetFont(2, 16, 0);
    dc_->bkColor = 0x00FFFFFFu;
    dc_->bkMode = BK_TRANSPARENT;
    win2d_SetColor(Color8(255, 0, 0));
    win2d_DrawCachedText(4, 30, "Erase me", 0);
    int red = 0, white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            red += Pixel(x, y) == 0xFFFF0000u;
            white += Pixel(x, y) == kWhite;
        }
    EXPECT_GT(red, 30);
    EXPECT_EQ(white, 0);  // a transparent background leaves the picture under the text
    win2d_SetColor(Color8(0, 0, 0));
    win2d_DrawCachedText(4, 30, "Erase me", 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(Pixel(x, y), kBlack) << x << "," << y;
    // Opaque: each cell takes the background colour under the glyphs.
    dc_->bkMode = BK_OPAQUE;
    win2d_SetColor(Color8(255, 0, 0));
    const int16_t w = win2d_DrawCachedText(4, 30, "Erase me", 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            if (Pixel(x, y) == kWhite)
                ++(x >= 4 && x < 4 + w ? inside : outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextTest, CachedTextIsClippedToTheImageAndKeepsABoundedNumberOfFonts) {
    NewImage(30, 20);
    win2d_SetFont(2, 16, 0);
    // Far outside and partly outside: nothing is written past the image.
    win2d_DrawCachedText(-500, 10, "clipped", 0);
    win2d_DrawCachedText(20, 5, "clipped text", 0);
    win2d_DrawCachedText(10, 900, "below", 0);
    EXPECT_EQ(win2d_DrawCachedText(4, 10, "abc", 7), win2d_CachedTextWidth("abc", 3, nullptr));
    for (int16_t size = 8; size < 60; ++size) {
        win2d_SetFont(2, size, 0);
        win2d_CachedTextWidth("a", 1, nullptr);
    }
    EXPECT_LE(win2d_CachedFontCount(), 16);
}

}  // namespace
}  // namespace torvex::test
