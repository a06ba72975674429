// The constraint palette on the desktop, as a user meets it: a document
// holding a sketch of two red lines, opened by File > Open; Edit Sketch from
// a line's menu enters sketch mode, which shows the constraint palette
// with the pictures of its fifteen items; a slightly slanted line drawn
// with the Tools palette's Line button; the palette's Horizontal button and
// a real click on the drawn line put a horizontal constraint on it, whose
// symbol shows beside the line on screen; the document saved and read back
// holds the constraint and the drawn line with its ends level.
//
// The user's road on a fresh drawing: the constraint palette's Sketch Mode
// and a click on empty space sketch on the work plane; a rectangle drawn with
// the Lines palette's Connected Line gets its corners and its sides' levels
// by itself; the drawing's own menu offers Driving (on: new dimensions drive), and
// the smart dimension on the bottom side then drives it; the top side is
// dragged, Edit > Undo puts it back and Edit > Redo drags it again; the badge
// leaves sketch mode, and the document saved and read back holds the
// constrained rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/desktop/sketch_desktop.h"

namespace torvex::desktop {
namespace {

constexpr int kItems = 15;
constexpr int kHorizontalItem = 3;
constexpr int kSavedConstraint = 39;

bool LineRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 70 && qBlue(p) < 70;
}
bool Ink(QRgb p) {
    return qGray(p) < 110;
}

// A sketch line's solved blue.
bool SketchBlue(QRgb p) {
    return qBlue(p) > 170 && qRed(p) < 90 && qGreen(p) < 90;
}

constexpr size_t kLineButton = 1, kDimensionButton = 8;
constexpr size_t kConnectedLine = 2, kSmartDimension = 0;
constexpr int kCoincident = 20, kDriving = 24, kHorizontal = 28, kVertical = 29;

class ConstraintPalette : public SketchDesktopTest {
  protected:
    // The suite's sketch opened and fitted, sketch mode entered from the
    // context menu of its lower red line, and the constraint palette found
    // (else shown by Window > Sketch). Keeps the screen before and the
    // clicked point of the line. Failures are fatal.
    void OpenSketchWithPalette(QImage* beforeOut, int* lineX, int* lineY, WindowInfo* paletteOut) {
        const std::string path = Scratch() + "/sketch.tx";
        ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "sketch", path))
            << "the suite's writer made no document";
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));

        // A point of the lower, horizontal red line.
        const QImage before = Still();
        int x = -1, y = -1;
        for (int py = before.height() - 1; py >= 0 && x < 0; --py)
            for (int px = 0; px < before.width() && x < 0; ++px)
                if (LineRed(before.pixel(px, py)))
                    x = px + 40, y = py;
        ASSERT_GE(x, 0) << "the sketch's red lines do not show";
        const WindowInfo menu = RightClickMenu(x, y);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the red line";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_FALSE(rows.empty());
        desktop_->Click(rows.back().rect.x + 30, rows.back().rect.CentreY());
        desktop_->Settle(2000);

        // Sketch mode shows the palette, one column of fifteen pictures (else
        // Window > Sketch does).
        WindowInfo palette;
        WaitUntil([&] { return desktop_->FindWindow("Sketch", false, &palette); }, 5000);
        for (int attempt = 0; attempt < 2 && !desktop_->FindWindow("Sketch", false, &palette); ++attempt) {
            const WindowInfo window = OpenMenu(kWindowMenu);
            ASSERT_NE(window.id, XCB_WINDOW_NONE) << "the Window menu did not open";
            const std::vector<MenuRow> windowRows = RowsOf(window);
            KeepPicture(desktop_->Capture(window.rect), "constraint-window-menu.png");
            ASSERT_GT(windowRows.size(), kSketchPaletteRow);
            desktop_->Click(windowRows[kSketchPaletteRow].rect.x + 40,
                            windowRows[kSketchPaletteRow].rect.CentreY());
            Park();
            desktop_->Settle(2000);
            WaitUntil([&] { return desktop_->FindWindow("Sketch", false, &palette); }, 5000);
        }
        if (palette.id == XCB_WINDOW_NONE) {
            std::string names;
            for (const WindowInfo& w : desktop_->Windows())
                names += "\"" + w.name + "\" ";
            KeepPicture(Still(), "constraint-no-palette.png");
            FAIL() << "sketch mode showed no constraint palette; windows: " << names;
        }
        *beforeOut = before;
        *lineX = x;
        *lineY = y;
        *paletteOut = palette;
    }
};

TEST_F(ConstraintPalette, HorizontalFromThePaletteLevelsADrawnLineAndItsSymbolShows) {
    QImage before;
    int x = -1, y = -1;
    WindowInfo palette;
    ASSERT_NO_FATAL_FAILURE(OpenSketchWithPalette(&before, &x, &y, &palette));
    const QImage buttons = desktop_->Capture(palette.rect);
    KeepPicture(buttons, "constraint-palette.png");
    ASSERT_GE(palette.rect.h, kItems * 24) << "the palette does not hold fifteen items";
    const int top = palette.rect.h - kItems * 24;
    for (int item = 0; item < kItems; ++item) {
        int ink = 0;
        for (int py = top + item * 24 + 2; py < top + item * 24 + 22; ++py)
            for (int px = 2; px < 28 && px < buttons.width(); ++px)
                ink += Ink(buttons.pixel(px, py)) ? 1 : 0;
        EXPECT_GT(ink, 6) << "item " << item << " shows no picture";
    }

    // A slightly slanted line drawn across a row clear of the sketch with the
    // Tools palette's Line button; Escape, then the Select button.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button in sketch mode";
    const WindowInfo frame = Frame();
    int redTop = before.height(), redBottom = -1, redLeft = before.width(), redRight = -1;
    for (int py = 0; py < before.height(); ++py)
        for (int px = 0; px < before.width(); ++px)
            if (LineRed(before.pixel(px, py))) {
                redTop = std::min(redTop, py), redBottom = std::max(redBottom, py);
                redLeft = std::min(redLeft, px), redRight = std::max(redRight, px);
            }
    const int row = redTop > frame.rect.y + 200 ? redTop - 80 : redBottom + 80;
    const int cx = (redLeft + redRight) / 2;
    desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 100, row);
    desktop_->Settle(700);
    desktop_->Click(cx + 100, row + 4);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(1000);

    // Horizontal, then a real click on the drawn line, off its middle (where
    // its symbol will stand).
    desktop_->Click(palette.rect.x + 15, palette.rect.y + top + kHorizontalItem * 24 + 12);
    desktop_->Settle(1500);
    Park();
    const QImage unconstrained = desktop_->Settle(1500);
    desktop_->Click(cx - 50, row + 1);
    desktop_->Settle(2000);
    Park();
    const QImage constrained = desktop_->Settle(2000);
    KeepPicture(constrained, "constraint-horizontal.png");
    // The symbol is drawn by the line, which the solve levels.
    const Rect near{cx - 140, row - 60, 280, 120};
    EXPECT_GT(DifferingPixels(unconstrained, constrained, near), 8)
        << "no constraint symbol shows by the drawn line";

    const std::string saved = Scratch() + "/constrained.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As did not save";
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch(), &entities, &why)) << why;
    const auto constraints = std::count_if(entities.begin(), entities.end(),
                                           [](const SavedEntity& e) { return e.type == kSavedConstraint; });
    EXPECT_GE(constraints, 1) << Describe(entities);
    // The drawn line is the last visible line of the document, after the
    // sketch's two red lines and the blue line at y = 10.
    const SavedEntity* drawn = nullptr;
    std::string lines;
    int visible = 0;
    for (const SavedEntity& e : entities) {
        if (e.type != kSavedLine || e.hidden || e.points.size() < 2)
            continue;
        ++visible;
        lines += "(" + std::to_string(e.points[0].x) + " " + std::to_string(e.points[0].y) + ")-(" +
                 std::to_string(e.points[1].x) + " " + std::to_string(e.points[1].y) + ") ";
        drawn = &e;
    }
    ASSERT_NE(drawn, nullptr) << lines;
    ASSERT_EQ(visible, 4) << "no line was drawn: " << lines;
    EXPECT_GT(std::abs(drawn->points[0].y - 10.0), 0.5) << lines;
    EXPECT_GT(std::abs(drawn->points[0].x - drawn->points[1].x), 1.0) << lines;
    EXPECT_NEAR(drawn->points[0].y, drawn->points[1].y, 1e-9) << "the drawn line is not level: " << lines;
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(ConstraintPalette, TheUsersRoadFromSketchModeToTheBadgeKeepsADrivenRectangle) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();

    const int cx = frame.rect.x + frame.rect.w / 2 - 120, cy = frame.rect.y + frame.rect.h / 2 + 40;
    ASSERT_NO_FATAL_FAILURE(SketchOnTheWorkPlane(cx, cy - 200));

    // A rectangle by Connected Line: bottom side, right, top, left, closed on
    // the first point.
    WindowInfo lines;
    const std::vector<Rect> lineCells =
        TearOff(kLineButton, "Lines", frame.rect.x + frame.rect.w - 260, frame.rect.y + 160, 5, &lines);
    ASSERT_GE(lineCells.size(), 5u) << "the Line button tore off no \"Lines\" palette";
    ClickAt(lines.rect.x + lineCells[kConnectedLine].CentreX(),
            lines.rect.y + lineCells[kConnectedLine].CentreY(), 1200);
    const int left = cx - 160, right = cx + 160, bottom = cy + 90, top = cy - 90;
    const QImage empty = Parked();
    ClickAt(left, bottom);
    ClickAt(right, bottom);
    ClickAt(right, top);
    ClickAt(left, top);
    ClickAt(left, bottom, 1200);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const QImage drawn = Parked();
    KeepPicture(drawn, "road-rectangle.png");
    ASSERT_GT(DifferingPixels(empty, drawn, Rect{left - 20, top - 20, right - left + 40, bottom - top + 40}),
              400)
        << "no rectangle shows";

    // The drawing's own menu in sketch mode offers Driving as its last row,
    // on already: new dimensions drive the sketch. Escape leaves it as it is.
    {
        const WindowInfo menu = RightClickMenu(frame.rect.x + 120, frame.rect.y + frame.rect.h - 140);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on empty space";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_FALSE(rows.empty());
        KeepPicture(desktop_->Capture(menu.rect), "road-background-menu.png");
        EXPECT_TRUE(rows.back().enabled) << "the Driving row is greyed";
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        CloseMenus();
    }

    // The smart dimension on the bottom side, placed below it.
    WindowInfo dimen;
    const std::vector<Rect> dimenCells = TearOff(
        kDimensionButton, "Dimension", frame.rect.x + frame.rect.w - 260, frame.rect.y + 420, 1, &dimen);
    ASSERT_FALSE(dimenCells.empty()) << "the Dimension button tore off no \"Dimen:\" palette";
    KeepPicture(desktop_->Capture(dimen.rect), "road-dimen-palette.png");
    ClickAt(dimen.rect.x + dimenCells[kSmartDimension].CentreX(),
            dimen.rect.y + dimenCells[kSmartDimension].CentreY(), 1200);
    DimensionPlacedBelow(cx + 40, bottom);

    // The select tool; the top side picked off its middle and dragged up.
    ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
    const QImage undragged = Parked();
    KeepPicture(undragged, "road-dimensioned.png");
    // The top side's row as drawn (the clicks snap to the grid).
    const int grip = left + (right - left) / 4;
    int topRow = -1;
    for (int d = 0; d <= 30 && topRow < 0; ++d)
        for (const int y : {top - d, top + d})
            if (topRow < 0 && SketchBlue(undragged.pixel(grip, y)))
                topRow = y;
    ASSERT_GE(topRow, 0) << "the top side does not show";
    ClickAt(grip, topRow, 1200);
    desktop_->Press(grip, topRow);
    desktop_->Settle(300);
    for (int step = 1; step <= 7; ++step) {
        desktop_->Move(grip, topRow - step * 10);
        desktop_->Settle(150);
    }
    desktop_->Release(grip, topRow - 70);
    desktop_->Settle(1500);
    const QImage dragged = Parked();
    KeepPicture(dragged, "road-dragged.png");
    const Rect band{left - 30, top - 110, right - left + 60, 90};
    const int moved = DifferingPixels(undragged, dragged, band);
    ASSERT_GT(moved, 200) << "the drag did not move the top side";

    // Edit > Undo puts it back; Edit > Redo drags it again.
    ASSERT_NO_FATAL_FAILURE(EditRow(0));
    const QImage undone = Parked();
    KeepPicture(undone, "road-undone.png");
    EXPECT_LT(DifferingPixels(undragged, undone, band), moved / 4) << "Undo did not take the drag back";
    ASSERT_NO_FATAL_FAILURE(EditRow(1));
    const QImage redone = Parked();
    KeepPicture(redone, "road-redone.png");
    EXPECT_LT(DifferingPixels(dragged, redone, band), moved / 4) << "Redo did not drag it again";

    // The badge leaves sketch mode.
    ASSERT_NO_FATAL_FAILURE(LeaveSketchMode());

    const std::string saved = Scratch() + "/road.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As did not save";
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch(), &entities, &why)) << why;
    const auto kinds = [&](int kind) {
        return std::count_if(entities.begin(), entities.end(), [kind](const SavedEntity& e) {
            return e.type == kSavedConstraint && e.subType == kind;
        });
    };
    EXPECT_EQ(kinds(kCoincident), 4) << Describe(entities);
    EXPECT_EQ(kinds(kHorizontal), 2) << Describe(entities);
    EXPECT_EQ(kinds(kVertical), 2) << Describe(entities);
    EXPECT_EQ(kinds(kDriving), 1) << Describe(entities);
    const std::vector<const SavedEntity*> sides = ShownLines(entities);
    ASSERT_NO_FATAL_FAILURE(ExpectClosedRectangle(sides, entities));
    // The drag kept the bottom side, which the driving dimension holds.
    EXPECT_GT(std::abs(sides[0]->points[1].x - sides[0]->points[0].x), 1e-3);
    EXPECT_GT(std::abs(sides[1]->points[1].y - sides[1]->points[0].y),
              std::abs(sides[0]->points[1].x - sides[0]->points[0].x) * (bottom - top) / (right - left) * 1.1)
        << "the dragged height did not stay";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// Animate, the palette's second item: the dimension player opens beside the
// drawing while the tool waits for a driving dimension, and Escape, which
// ends the tool, closes it.
TEST_F(ConstraintPalette, AnimateOpensTheDimensionPlayerAndLeavingTheToolClosesIt) {
    constexpr int kAnimateItem = 1;
    QImage before;
    int x = -1, y = -1;
    WindowInfo palette;
    ASSERT_NO_FATAL_FAILURE(OpenSketchWithPalette(&before, &x, &y, &palette));
    ASSERT_GE(palette.rect.h, kItems * 24) << "the palette does not hold fifteen items";
    const int top = palette.rect.h - kItems * 24;
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Click(palette.rect.x + 15, palette.rect.y + top + kAnimateItem * 24 + 12);
    Park();
    // The player is a modeless window of its own (a tool window or a box).
    WindowInfo player;
    const bool opened = WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (!ids.count(w.id) && !w.overrideRedirect && w.rect.w > 100 && w.rect.h > 60) {
                    player = w;
                    return true;
                }
            return false;
        },
        10000);
    if (!opened)
        KeepPicture(Still(), "constraint-animate-none.png");
    ASSERT_TRUE(opened) << "Animate opened no player";
    desktop_->Settle(1500);
    const QImage shown = desktop_->Capture(player.rect);
    KeepPicture(shown, "constraint-animate-player.png");
    int ink = 0;
    for (int py = 0; py < shown.height(); ++py)
        for (int px = 0; px < shown.width(); ++px)
            ink += Ink(shown.pixel(px, py)) ? 1 : 0;
    EXPECT_GT(ink, 200) << "the player shows no fields or buttons";
    const xcb_window_t playerId = player.id;
    desktop_->Move(x, y - 60);
    desktop_->Settle(500);
    desktop_->Key("Escape");
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (const WindowInfo& w : desktop_->Windows())
                if (w.id == playerId)
                    return false;
            return true;
        },
        8000))
        << "the player stayed after the tool ended";
    EXPECT_TRUE(program_->Running()) << "the program ended";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
