// Polygons on the desktop, as a user meets them: the Tools palette's Polygon
// button torn off into the "Polygon:" palette, whose buttons show their
// pictures; a rectangle by two real clicks and a hexagon by its centre and a
// corner, both seen on the screen; Edit > Undo by real clicks takes the
// hexagon away; the document saved and read back. A rectangle filled with
// fill pattern 3 (a document of the suite's own writer, opened by File >
// Open) shows its pattern inside, the background outside and its outline in
// its pen's colour.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kPolygonButton = 5;
constexpr size_t kEditMenu = 1;
constexpr int kSavedPolygon = 7;

// Pure red and blue, as the filled rectangle's outline and fill are drawn.
bool Red(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool Blue(QRgb p) {
    return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

class DesktopPolygons : public DesktopTest {
  protected:
    void ClickCell(const WindowInfo& palette, const Rect& cell) {
        desktop_->Click(palette.rect.x + cell.CentreX(), palette.rect.y + cell.CentreY());
        desktop_->Settle(1000);
    }
    // The Polygon button dragged out into the drawing tears its palette off;
    // a busy machine may need a second drag.
    bool TearOffPolygonPalette(WindowInfo* palette) {
        const WindowInfo frame = Frame();
        return TearOffToolsButton(kPolygonButton, "Polygon", frame.rect.CentreX() + 350,
                                  frame.rect.CentreY() - 250, palette);
    }
    std::vector<Rect> ButtonsOf(WindowInfo* palette, QImage* picture) {
        return ButtonsOfPalette("Polygon", palette, 6, picture);
    }
    // The screen with the pointer resting at one far corner of the drawing,
    // so that the cursor's snap mark lies there in every picture.
    QImage Away() {
        const WindowInfo frame = Frame();
        desktop_->Move(frame.rect.x + 160, frame.rect.y + frame.rect.h - 160);
        desktop_->Settle(1200);
        return desktop_->Capture();
    }
    // The pixels of a band that changed between two pictures.
    static int Changed(const QImage& a, const QImage& b, int x0, int y0, int x1, int y1) {
        return DifferingPixels(
            a, b, Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1});
    }
};

TEST_F(DesktopPolygons, ARectangleAndAHexagonByRealClicksAndUndoTakesTheHexagon) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_TRUE(TearOffPolygonPalette(&palette)) << "the Polygon button opened no \"Polygon:\" palette";
    QImage picture;
    const std::vector<Rect> cells = ButtonsOf(&palette, &picture);
    KeepPicture(picture, "polygon-palette.png");
    ASSERT_EQ(cells.size(), 6u) << "Rectangle, Inscribed, Circumscribed, Star, Arbitrary Points, From Curves";
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_TRUE(CellHasPicture(picture, cells[i])) << "button " << i << " shows no picture";

    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 100;
    const int cy = frame.rect.CentreY() + 50;
    // The rectangle: its button, then two corners.
    ClickCell(palette, cells[0]);
    const QImage empty = Away();
    const int rx0 = cx - 250, ry0 = cy - 60, rx1 = cx - 80, ry1 = cy + 60;
    desktop_->Click(rx0, ry0);
    desktop_->Settle(700);
    desktop_->Click(rx1, ry1);
    desktop_->Settle(1000);
    const QImage rectangle = Away();
    KeepPicture(rectangle, "polygon-rectangle.png");
    // The clicks snap to the grid: the rectangle is where the ink is, about the clicks.
    const Rect drawn = ChangedBox(empty, rectangle, Rect{rx0 - 40, ry0 - 40, rx1 - rx0 + 80, ry1 - ry0 + 80});
    ASSERT_FALSE(drawn.Empty()) << "the rectangle does not show";
    EXPECT_NEAR(drawn.w, rx1 - rx0, 40);
    EXPECT_NEAR(drawn.h, ry1 - ry0, 40);
    const int dx0 = drawn.x, dy0 = drawn.y, dx1 = drawn.x + drawn.w - 1, dy1 = drawn.y + drawn.h - 1;
    // Each side shows along its length (the bands take in the small marks
    // at the corners); the middle stays empty.
    EXPECT_GT(Changed(empty, rectangle, dx0 + 10, dy0, dx1 - 10, dy0 + 5), (drawn.w - 20) / 2)
        << "no top side";
    EXPECT_GT(Changed(empty, rectangle, dx0 + 10, dy1 - 5, dx1 - 10, dy1), (drawn.w - 20) / 2)
        << "no bottom side";
    EXPECT_GT(Changed(empty, rectangle, dx0, dy0 + 10, dx0 + 5, dy1 - 10), (drawn.h - 20) / 2)
        << "no left side";
    EXPECT_GT(Changed(empty, rectangle, dx1 - 5, dy0 + 10, dx1, dy1 - 10), (drawn.h - 20) / 2)
        << "no right side";
    EXPECT_EQ(Changed(empty, rectangle, dx0 + 8, dy0 + 8, dx1 - 8, dy1 - 8), 0) << "ink inside";

    // The hexagon: the Inscribed button, its centre, then a corner.
    ClickCell(palette, cells[1]);
    const int hx = cx + 200, hy = cy, r = 70;
    desktop_->Click(hx, hy);
    desktop_->Settle(700);
    desktop_->Click(hx + r, hy);
    desktop_->Settle(1000);
    const QImage hexagon = Away();
    KeepPicture(hexagon, "polygon-hexagon.png");
    // A corner on each side of the centre, flat edges above and below it,
    // about twice as wide as the distance between the edges is 0.866 of it.
    const Rect hex = ChangedBox(rectangle, hexagon, Rect{hx - 2 * r, hy - 2 * r, 4 * r, 4 * r});
    ASSERT_FALSE(hex.Empty()) << "the hexagon does not show";
    EXPECT_NEAR(hex.h, 0.866 * hex.w, 12) << "not a hexagon with a corner at the click";
    const int hcx = hex.x + hex.w / 2, htop = hex.y, hbottom = hex.y + hex.h - 1;
    EXPECT_GT(Changed(rectangle, hexagon, hcx - 15, htop, hcx + 15, htop + 5), 15) << "no flat top edge";
    EXPECT_GT(Changed(rectangle, hexagon, hcx - 15, hbottom - 5, hcx + 15, hbottom), 15)
        << "no flat bottom edge";
    EXPECT_EQ(Changed(rectangle, hexagon, hcx - 15, hex.y + hex.h / 2 - 15, hcx + 15, hex.y + hex.h / 2 + 15),
              0)
        << "ink at the centre";

    const std::string both = Scratch() + "/polygons.tx";
    ASSERT_TRUE(SaveAs(both)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(both, Scratch() + "/reader", &saved, &error)) << error;
    // By default a polygon's edges are made as separate lines: 4 and 6.
    int lines = 0, polygons = 0;
    for (const SavedEntity& e : saved) {
        lines += e.type == kSavedLine;
        polygons += e.type == kSavedPolygon;
    }
    EXPECT_EQ(lines + polygons * 10, 10) << Describe(saved);

    // Edit > Undo, the menu's first row: the hexagon goes, the rectangle stays.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    desktop_->Settle(1500);
    const QImage undone = Away();
    KeepPicture(undone, "polygon-undone.png");
    // The hexagon's edges are gone; the rectangle's sides stay.
    const Rect edges = hex;
    EXPECT_GT(DifferingPixels(rectangle, hexagon, edges), 100);
    EXPECT_LT(DifferingPixels(empty, undone, edges), DifferingPixels(rectangle, hexagon, edges) / 10)
        << "the hexagon is still shown";
    EXPECT_GT(Changed(empty, undone, dx0 + 10, dy0, dx1 - 10, dy0 + 5), (drawn.w - 20) / 2)
        << "the rectangle went too";
    const std::string after = Scratch() + "/undone.tx";
    ASSERT_TRUE(SaveAs(after));
    ASSERT_TRUE(ReadSavedDocument(after, Scratch() + "/reader", &saved, &error)) << error;
    lines = polygons = 0;
    for (const SavedEntity& e : saved) {
        lines += e.type == kSavedLine;
        polygons += e.type == kSavedPolygon;
    }
    EXPECT_EQ(lines + polygons * 4, 4) << Describe(saved);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopPolygons, ARectangleFilledWithPatternThreeShowsThePatternInsideAndItsOutline) {
    const std::string path = Scratch() + "/filled.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "polygon", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const QImage shown = Still();
    KeepPicture(shown, "polygon-filled.png");

    // The fill's blue marks the inside: its box, and the red of the outline round it.
    int x0 = shown.width(), y0 = shown.height(), x1 = -1, y1 = -1, blue = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (Blue(shown.pixel(x, y))) {
                ++blue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_GT(blue, 500) << "the fill does not show";
    EXPECT_GT((x1 - x0) * 10, (y1 - y0) * 15) << "the fill is not the 2 : 1 rectangle";
    // A pattern, not a solid fill: the inside holds both the fill's colour and others.
    int other = 0;
    for (int y = y0 + 5; y < y1 - 5; ++y)
        for (int x = x0 + 5; x < x1 - 5; ++x)
            other += Blue(shown.pixel(x, y)) ? 0 : 1;
    EXPECT_GT(other, blue / 10) << "the inside is filled solid";
    // The outline in the pen's red along the fill's edges.
    int red = 0;
    for (int x = x0; x <= x1; ++x)
        for (int dy = -3; dy <= 3; ++dy)
            red += Red(shown.pixel(x, y0 + dy)) ? 1 : 0;
    EXPECT_GT(red, (x1 - x0) / 2) << "no red outline along the top";
    // Outside, beyond the outline, no fill.
    int outside = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x1 + 6; x < std::min(shown.width(), x1 + 60); ++x)
            outside += Blue(shown.pixel(x, y)) ? 1 : 0;
    EXPECT_EQ(outside, 0) << "fill outside the rectangle";
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
