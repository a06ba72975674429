// Sketch mode on the desktop, as a user meets it: a document holding a sketch
// of two red lines (made by the suite's own writer with the program's
// writer), opened by File > Open; a real secondary click on a red line opens
// its menu, whose last row, Edit Sketch, enters sketch mode: the badge shows
// in the lower right corner of the drawing and some palettes close. A real
// click on the badge leaves sketch mode: the badge goes, and the frame's
// title and the open windows are as they were before. A line drawn with
// the Tools palette's Line button inside sketch mode stays after the badge,
// and one Edit > Undo takes the whole session back: the drawn line goes,
// the sketch's own lines stay. View > Show Axis draws the world axes, which
// sketch mode hides and leaving it shows again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/sketch_desktop.h"

namespace torvex::desktop {
namespace {

bool LineRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 70 && qBlue(p) < 70;
}

// The box of the pixels that pass the test; false when fewer than `least`.
template <class Test>
bool BoxOf(const QImage& image, Test test, int least, Rect* box) {
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1, count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                ++count;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    *box = Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return count >= least;
}

// A pixel of a sketch line: red as drawn, or the blue of a solved status.
bool LineInk(QRgb p) {
    return LineRed(p) || (qBlue(p) > 170 && qRed(p) < 90 && qGreen(p) < 90);
}

class SketchMode : public DesktopTest {
  protected:
    // The badge's square in the lower right quarter of the frame (screen
    // coordinates), where nothing else is drawn in its blue.
    bool Badge(Rect* box) {
        const WindowInfo frame = Frame();
        const Rect quarter{frame.rect.x + frame.rect.w / 2, frame.rect.y + frame.rect.h / 2, frame.rect.w / 2,
                           frame.rect.h / 2};
        Park();
        const QImage picture = desktop_->Settle(2000);
        if (!BoxOf(picture.copy(quarter.x, quarter.y, quarter.w, quarter.h), BadgeBlue, 1500, box))
            return false;
        box->x += quarter.x;
        box->y += quarter.y;
        return true;
    }
    // The suite's writer's document of a sketch of two red lines, the
    // program started and the document opened and fitted to the drawing.
    void StartWithSketch() {
        const std::string path = Scratch() + "/sketch.tx";
        ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "sketch", path))
            << "the suite's writer made no document";
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    }
    // The box of the sketch's red lines in the picture, and a point of the
    // lower, horizontal one: on the lowest row of red pixels, or up to five
    // rows above it.
    static void PointOnLowerLine(const QImage& picture, Rect* red, int* x, int* y) {
        ASSERT_TRUE(BoxOf(picture, LineRed, 40, red)) << "the sketch's red lines do not show";
        *x = -1;
        *y = red->y + red->h - 1;
        for (int dy = 0; dy < 6 && *x < 0; ++dy)
            for (int px = red->x; px < red->x + red->w / 2 && *x < 0; ++px)
                if (LineRed(picture.pixel(px, *y - dy)))
                    *x = px + 4, *y = *y - dy;
        ASSERT_GE(*x, 0);
    }
    // A secondary click on a line of the sketch at (x, y) and its menu's last
    // row, Edit Sketch: sketch mode's badge shows. The menu is kept as the
    // picture when one is named.
    void EditSketchAt(int x, int y, Rect* badge, const std::string& menuPicture = "") {
        const WindowInfo menu = RightClickMenu(x, y);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the red line";
        if (!menuPicture.empty())
            KeepPicture(desktop_->Capture(menu.rect), menuPicture);
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_FALSE(rows.empty());
        ASSERT_TRUE(rows.back().enabled) << "the menu's last row, Edit Sketch, is greyed";
        desktop_->Click(rows.back().rect.x + 30, rows.back().rect.CentreY());
        ASSERT_TRUE(WaitUntil([&] { return Badge(badge); }, 15000)) << "no badge after Edit Sketch";
    }
    // A click on the badge's square: sketch mode ends and the badge goes.
    void LeaveByBadge(Rect* badge) {
        desktop_->Click(badge->x + badge->w / 2, badge->y + badge->h / 2);
        ASSERT_TRUE(WaitUntil([&] { return !Badge(badge); }, 15000))
            << "the badge stayed after a click on it";
    }
    // The names of the viewable named windows but menus and tooltips.
    std::multiset<std::string> Named() {
        std::multiset<std::string> out;
        for (const WindowInfo& w : desktop_->Windows())
            if (!w.name.empty() && !w.overrideRedirect)
                out.insert(w.name);
        return out;
    }
};

TEST_F(SketchMode, EditSketchOnALineEntersSketchModeAndTheBadgeLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithSketch());

    const QImage before = Still();
    KeepPicture(before, "sketch-before.png");
    const std::string title = Frame().name;
    const std::multiset<std::string> windows = Named();
    Rect box;
    ASSERT_FALSE(Badge(&box)) << "a badge shows before sketch mode";
    Rect red;
    int x = -1, y = -1;
    ASSERT_NO_FATAL_FAILURE(PointOnLowerLine(before, &red, &x, &y));

    ASSERT_NO_FATAL_FAILURE(EditSketchAt(x, y, &box, "sketch-line-menu.png"));
    KeepPicture(Still(), "sketch-mode.png");
    // The badge's blue square is 51 pixels each way.
    EXPECT_NEAR(box.w, 51, 3);
    EXPECT_NEAR(box.h, 51, 3);

    // A click on the badge's square leaves sketch mode.
    ASSERT_NO_FATAL_FAILURE(LeaveByBadge(&box));
    KeepPicture(Still(), "sketch-left.png");
    EXPECT_EQ(Frame().name, title);
    WaitUntil([&] { return Named() == windows; }, 5000);
    EXPECT_EQ(Named(), windows) << "the windows open before sketch mode are not open again";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(SketchMode, ALineDrawnInSketchModeStaysOnLeavingAndOneUndoTakesTheSessionBack) {
    ASSERT_NO_FATAL_FAILURE(StartWithSketch());
    const QImage before = Still();
    Rect red;
    int x = -1, y = -1;
    ASSERT_NO_FATAL_FAILURE(PointOnLowerLine(before, &red, &x, &y));
    Rect badge;
    ASSERT_NO_FATAL_FAILURE(EditSketchAt(x, y, &badge));

    // A line across a row of the drawing clear of the sketch, from the Tools
    // palette's Line button; Escape, then the Select button.
    const WindowInfo frame = Frame();
    const int row = red.y > frame.rect.y + 200 ? red.y - 80 : red.y + red.h + 80;
    const int cx = red.x + red.w / 2;
    const Rect band{cx - 90, row - 6, 180, 13};
    WindowInfo tools;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(DrawLineFromTools(cx, row, &tools, &cells));
    ClickSelectButton(tools, cells);

    // The badge leaves; the drawn line still shows.
    ASSERT_TRUE(Badge(&badge));
    ASSERT_NO_FATAL_FAILURE(LeaveByBadge(&badge));
    desktop_->Click(cx, frame.rect.y + frame.rect.h - 60);
    const QImage left = Still();
    KeepPicture(left, "sketch-line-left.png");
    EXPECT_GT(DifferingPixels(before, left, band), 20) << "the line drawn in sketch mode did not stay";

    // Edit > Undo, the menu's first row: the session goes as one command.
    const WindowInfo edit = OpenMenu(1);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    const QImage undone = Still();
    KeepPicture(undone, "sketch-line-undone.png");
    EXPECT_LT(DifferingPixels(before, undone, band), 5) << "the drawn line stayed after one Undo";
    // The sketch's lines still show where they were: their colour may go
    // back from the solved status colour to red as the Undo redraws them.
    const int inkLeft = PixelsWhere(left, red, LineInk), inkUndone = PixelsWhere(undone, red, LineInk);
    EXPECT_GE(inkLeft, 40);
    EXPECT_GE(inkUndone, inkLeft * 8 / 10) << "the sketch's lines went with the Undo";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The pixels of the frame below its menu bar, status line and drawing
// window title where two pictures differ.
std::vector<std::pair<int, int>> Changed(const QImage& a, const QImage& b, const Rect& frame) {
    std::vector<std::pair<int, int>> out;
    for (int y = std::max(0, frame.y + 110); y < std::min({a.height(), b.height(), frame.y + frame.h}); ++y)
        for (int x = std::max(0, frame.x); x < std::min({a.width(), b.width(), frame.x + frame.w}); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.emplace_back(x, y);
    return out;
}
// How many of the pixels show the colour they have in the reference picture.
int AsIn(const QImage& picture, const QImage& reference, const std::vector<std::pair<int, int>>& pixels) {
    int same = 0;
    for (const auto& [x, y] : pixels)
        same += picture.pixel(x, y) == reference.pixel(x, y) ? 1 : 0;
    return same;
}

TEST_F(SketchMode, ShowAxisDrawsTheWorldAxesWhichSketchModeHidesAndLeavingItShowsAgain) {
    ASSERT_NO_FATAL_FAILURE(StartWithSketch());
    const Rect frame = Frame().rect;
    // The program starts without the world axes (their built-in setting).
    const QImage off = Still();
    KeepPicture(off, "axes-off.png");

    // View > Show Axis, the menu's 27th row (after the redraw, the eight
    // standard views, four view commands, the properties, the two view lists,
    // the window option and nine zooms).
    constexpr size_t kViewMenu = 3, kShowAxisRow = 26;
    const WindowInfo view = OpenMenu(kViewMenu);
    ASSERT_NE(view.id, XCB_WINDOW_NONE) << "the View menu did not open";
    const std::vector<MenuRow> viewRows = RowsOf(view);
    ASSERT_GT(viewRows.size(), kShowAxisRow);
    ASSERT_TRUE(viewRows[kShowAxisRow].enabled) << "View > Show Axis is greyed";
    desktop_->Click(viewRows[kShowAxisRow].rect.x + 40, viewRows[kShowAxisRow].rect.CentreY());
    const QImage on = Still();
    KeepPicture(on, "axes-on.png");
    const std::vector<std::pair<int, int>> axes = Changed(off, on, frame);
    ASSERT_GT(axes.size(), 100u) << "Show Axis drew no axes";

    // Edit Sketch on a red line: sketch mode takes the axes away.
    Rect red;
    int x = -1, y = -1;
    ASSERT_NO_FATAL_FAILURE(PointOnLowerLine(on, &red, &x, &y));
    Rect badge;
    ASSERT_NO_FATAL_FAILURE(EditSketchAt(x, y, &badge));
    const QImage sketching = Still();
    KeepPicture(sketching, "axes-sketch-mode.png");
    EXPECT_LT(AsIn(sketching, on, axes), static_cast<int>(axes.size()) / 4)
        << "the world axes still show in sketch mode";

    // The badge leaves sketch mode and the axes come back.
    ASSERT_NO_FATAL_FAILURE(LeaveByBadge(&badge));
    const QImage left = Still();
    KeepPicture(left, "axes-left.png");
    EXPECT_GT(AsIn(left, on, axes), static_cast<int>(axes.size()) * 3 / 4)
        << "the world axes did not come back after sketch mode";

    // Show Axis again takes them away.
    const WindowInfo again = OpenMenu(kViewMenu);
    ASSERT_NE(again.id, XCB_WINDOW_NONE);
    const std::vector<MenuRow> againRows = RowsOf(again);
    ASSERT_GT(againRows.size(), kShowAxisRow);
    desktop_->Click(againRows[kShowAxisRow].rect.x + 40, againRows[kShowAxisRow].rect.CentreY());
    const QImage hidden = Still();
    EXPECT_GT(AsIn(hidden, off, axes), static_cast<int>(axes.size()) * 3 / 4)
        << "Show Axis did not hide them";
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
