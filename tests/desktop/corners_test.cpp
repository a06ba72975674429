// Corners on the desktop, as a user meets them: the Tools palette's Fillet
// button torn off into the "Corner:" palette with a picture on each of its
// four buttons; two lines that fall short of their corner drawn with the Line
// button and filleted by two clicks, the arc seen on the screen and in the
// saved document; Edit > Undo puts the lines back; the trim palette's Corner
// Trim then makes the two lines meet, and Edit > Undo parts them again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;
constexpr size_t kLineButton = 1;
constexpr size_t kFilletButton = 9;
constexpr size_t kTrimButton = 10;
constexpr size_t kCornerTrimItem = 4;

class Corners : public DesktopTest {
  protected:
    void ClickAt(int x, int y, int settle = 800) {
        desktop_->Click(x, y);
        desktop_->Settle(settle);
    }
    // Drags the Tools palette's button out into the drawing: the palette
    // `name` hanging under it tears off and lands there.
    bool TearOff(size_t button, const std::string& name, int dropY, WindowInfo* palette) {
        const WindowInfo frame = Frame();
        return TearOffToolsButton(button, name, frame.rect.x + frame.rect.w - 220, dropY, palette);
    }
    std::vector<Rect> CellsOf(const std::string& name, WindowInfo* palette, size_t want, QImage* picture) {
        std::vector<Rect> cells;
        WaitUntil(
            [&] {
                desktop_->FindWindow(name, false, palette);
                *picture = desktop_->Capture(palette->rect);
                cells = PaletteCells(*picture);
                return cells.size() >= want;
            },
            4000);
        return cells;
    }
    void Line(int x0, int y0, int x1, int y1) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        ASSERT_GT(cells.size(), kLineButton);
        ClickAt(tools.rect.x + cells[kLineButton].CentreX(), tools.rect.y + cells[kLineButton].CentreY(),
                1500);
        ClickAt(x0, y0);
        ClickAt(x1, y1);
        desktop_->Key("Escape");
        desktop_->Settle(800);
    }
    void Undo() {
        const WindowInfo edit = OpenMenu(kEditMenu);
        ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
        const std::vector<MenuRow> rows = RowsOf(edit);
        ASSERT_FALSE(rows.empty());
        ClickAt(rows[0].rect.x + 40, rows[0].rect.CentreY(), 1500);
    }
    // The live lines and arcs of the document saved now.
    void Saved(const std::string& name, std::vector<SavedEntity>* lines, int* arcs) {
        const std::string path = Scratch() + "/" + name;
        ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
        std::string error;
        std::vector<SavedEntity> saved;
        ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
        lines->clear();
        *arcs = 0;
        for (const SavedEntity& e : saved) {
            if (e.type == kSavedLine)
                lines->push_back(e);
            *arcs += e.type == kSavedCircle ? 1 : 0;
        }
    }
    // The nearest two ends of the two lines lie this far apart.
    static double Gap(const std::vector<SavedEntity>& lines) {
        double best = 1e300;
        if (lines.size() != 2 || lines[0].points.size() < 2 || lines[1].points.size() < 2)
            return best;
        for (size_t i = 0; i < 2; ++i)
            for (size_t j = 0; j < 2; ++j) {
                const SavedPoint& a = lines[0].points[i];
                const SavedPoint& b = lines[1].points[j];
                best = std::min(best, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
            }
        return best;
    }
};

TEST_F(Corners, FilletAndCornerTrimByClicksAndUndoPutsTheLinesBack) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    WindowInfo corner;
    ASSERT_TRUE(TearOff(kFilletButton, "Corner", frame.rect.y + 140, &corner))
        << "the Fillet button tore off no Corner palette";
    QImage picture;
    const std::vector<Rect> cells = CellsOf("Corner", &corner, 4, &picture);
    KeepPicture(picture, "corners-palette.png");
    ASSERT_EQ(cells.size(), 4u) << "Fillet 2, Fillet 3, Chamfer, Chamfer Ang";
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_TRUE(CellHasPicture(picture, cells[i])) << "button " << i << " shows no picture";

    // An L of two lines whose ends stop short of the corner (cx, cy).
    const int cx = frame.rect.CentreX() - 40;
    const int cy = frame.rect.CentreY() + 60;
    ASSERT_NO_FATAL_FAILURE(Line(cx - 220, cy, cx - 30, cy));
    ASSERT_NO_FATAL_FAILURE(Line(cx, cy - 30, cx, cy - 220));
    std::vector<SavedEntity> lines;
    int arcs = 0;
    ASSERT_NO_FATAL_FAILURE(Saved("lines.tx", &lines, &arcs));
    ASSERT_EQ(lines.size(), 2u) << Describe(lines);
    const double apart = Gap(lines);
    const double drawn =
        std::hypot(lines[0].points[0].x - lines[0].points[1].x, lines[0].points[0].y - lines[0].points[1].y);
    EXPECT_GT(apart, 1e-6);

    // Fillet 2, then a click on each line.
    ClickAt(corner.rect.x + cells[0].CentreX(), corner.rect.y + cells[0].CentreY(), 1500);
    Park();
    const QImage before = desktop_->Settle(1200);
    ClickAt(cx - 120, cy);
    ClickAt(cx, cy - 120);
    Park();
    const QImage filleted = desktop_->Settle(1500);
    KeepPicture(filleted, "corners-filleted.png");
    EXPECT_GT(DifferingPixels(before, filleted, Rect{cx - 200, cy - 200, 220, 220}), 0)
        << "the fillet changed nothing around the corner";
    desktop_->Key("Escape");
    desktop_->Settle(800);
    ASSERT_NO_FATAL_FAILURE(Saved("filleted.tx", &lines, &arcs));
    EXPECT_EQ(arcs, 1) << "no arc joins the lines";
    ASSERT_EQ(lines.size(), 2u) << Describe(lines);
    // The lines keep their long sides: the arc runs the short way round.
    for (const SavedEntity& line : lines)
        EXPECT_GT(line.points.size() >= 2
                      ? std::hypot(line.points[0].x - line.points[1].x, line.points[0].y - line.points[1].y)
                      : 0.0,
                  0.5 * drawn)
            << Describe(lines);

    ASSERT_NO_FATAL_FAILURE(Undo());
    ASSERT_NO_FATAL_FAILURE(Saved("fillet-undone.tx", &lines, &arcs));
    EXPECT_EQ(arcs, 0) << "the arc stayed after Undo";
    ASSERT_EQ(lines.size(), 2u) << Describe(lines);
    EXPECT_NEAR(Gap(lines), apart, 1e-9) << "Undo did not put the lines back as they were";

    // The trim palette's Corner Trim, then a click on each line: they meet.
    WindowInfo trim;
    ASSERT_TRUE(TearOff(kTrimButton, "Trim", frame.rect.y + 260, &trim)) << "no Trim palette tore off";
    const std::vector<Rect> trims = CellsOf("Trim", &trim, 7, &picture);
    ASSERT_GT(trims.size(), kCornerTrimItem);
    ClickAt(trim.rect.x + trims[kCornerTrimItem].CentreX(), trim.rect.y + trims[kCornerTrimItem].CentreY(),
            1500);
    ClickAt(cx - 120, cy);
    ClickAt(cx, cy - 120);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    ASSERT_NO_FATAL_FAILURE(Saved("trimmed.tx", &lines, &arcs));
    ASSERT_EQ(lines.size(), 2u) << Describe(lines);
    EXPECT_LT(Gap(lines), 1e-9) << "the lines do not meet";
    EXPECT_EQ(arcs, 0);

    ASSERT_NO_FATAL_FAILURE(Undo());
    ASSERT_NO_FATAL_FAILURE(Saved("trim-undone.tx", &lines, &arcs));
    ASSERT_EQ(lines.size(), 2u) << Describe(lines);
    EXPECT_NEAR(Gap(lines), apart, 1e-9) << "Undo did not part the lines again";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
