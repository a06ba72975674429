// The screen readers on pictures made here: menu rows and their grey, the
// bar's titles, palette buttons with and without a picture, a black window
// and bare string ids.
#include <gtest/gtest.h>

#include <QPainter>

#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void Block(QImage& image, const Rect& r, QRgb colour) {
    QPainter p(&image);
    p.fillRect(r.x, r.y, r.w, r.h, QColor::fromRgb(colour));
}

TEST(ScreenReading, MenuRowsAreFoundWithTheirGreyAndSeparatorsAreNot) {
    QImage menu = Filled(200, 120, 0xFFFFFFFF);
    Block(menu, {30, 10, 60, 9}, 0xFF000000);  // an enabled row
    Block(menu, {4, 12, 8, 6}, 0xFF000000);    // a check mark beside it
    Block(menu, {30, 30, 50, 9}, 0xFFA0A0A0);  // a greyed row
    Block(menu, {3, 48, 194, 1}, 0xFFC0C0C0);  // a separator
    Block(menu, {30, 58, 40, 3}, 0xFF202020);  // a row of dots and stems: one row
    Block(menu, {30, 63, 40, 6}, 0xFF202020);
    Block(menu, {8, 82, 8, 8}, 0xFF000000);  // a check mark with greyed text
    Block(menu, {30, 82, 70, 9}, 0xFFA0A0A0);
    const std::vector<MenuRow> rows = MenuRows(menu);
    ASSERT_EQ(rows.size(), 4u);
    const bool enabled[] = {true, false, true, false};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].enabled, enabled[i]) << "row " << i;
    EXPECT_TRUE(rows[0].rect.Contains(100, 14));
    EXPECT_TRUE(rows[2].rect.Contains(100, 61));
}

TEST(ScreenReading, TitlesAreRunsOfTextAndWordsOfATitleStayTogether) {
    QImage bar = Filled(400, 20, 0xFFEFEFEF);
    Block(bar, {10, 5, 20, 9}, 0xFF000000);   // "File"
    Block(bar, {50, 5, 25, 9}, 0xFF000000);   // "Work"
    Block(bar, {79, 5, 30, 9}, 0xFF000000);   // "Plane", a space after "Work"
    Block(bar, {130, 5, 30, 9}, 0xFF000000);  // "Help"
    const std::vector<Rect> titles = MenuBarTitles(bar, {0, 1, 400, 17});
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[1].x, 50);
    EXPECT_EQ(titles[1].w, 59);
}

TEST(ScreenReading, PaletteButtonsAreFoundAndAnEmptyOneHasNoPicture) {
    QImage palette = Filled(120, 40, 0xFF707090);
    Block(palette, {0, 0, 10, 40}, 0xFF2A82DA);  // the caption strip
    for (int i = 0; i < 4; ++i)
        Block(palette, {14 + i * 26, 8, 24, 24}, 0xFFD4D0C8);
    Block(palette, {20, 14, 12, 2}, 0xFF000000);  // pictures on three of them
    Block(palette, {20 + 26, 14, 2, 12}, 0xFF000000);
    Block(palette, {20 + 52, 14, 12, 12}, 0xFF000000);
    Block(palette, {20 + 52 + 3, 17, 6, 6}, 0xFFD4D0C8);  // a face inside a picture is no button
    const std::vector<Rect> cells = PaletteCells(palette);
    ASSERT_EQ(cells.size(), 4u);
    const bool picture[] = {true, true, true, false};
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(CellHasPicture(palette, cells[i]), picture[i]) << "button " << i;
}

TEST(ScreenReading, ABlackWindowIsUnpaintedAndADifferenceIsCounted) {
    QImage black = Filled(50, 40, 0xFF000000);
    EXPECT_NE(UnpaintedWhy(black), "");
    QImage face = Filled(50, 40, 0xFFEFEFEF);
    EXPECT_EQ(UnpaintedWhy(face), "");
    Block(black, {0, 0, 10, 10}, 0xFFEFEFEF);
    EXPECT_EQ(UnpaintedWhy(black), "");
    EXPECT_EQ(DifferingPixels(face, black, {0, 0, 10, 10}), 0);
    EXPECT_EQ(DifferingPixels(face, black, {0, 0, 20, 10}), 100);
}

TEST(ScreenReading, BareStringIdsInTitles) {
    struct Case {
        const char* text;
        bool bare;
    };
    for (const Case& c : {Case{"[4463]", true}, Case{"Error [5112]", true}, Case{"View Tools", false},
                          Case{"[] and [x1]", false}, Case{"Page [1 of 2]", false}})
        EXPECT_EQ(HasBareStringId(c.text), c.bare) << c.text;
}

}  // namespace
}  // namespace torvex::desktop
