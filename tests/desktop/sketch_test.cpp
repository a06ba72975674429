// Sketch mode on the desktop, as a user meets it: a document holding a sketch
// of two red lines (made by the suite's own writer with the program's
// writer), opened by File > Open; a real secondary click on a red line opens
// its menu, whose last row, Edit Sketch, enters sketch mode: the badge shows
// in the lower right corner of the drawing and some palettes close. A real
// click on the badge leaves sketch mode: the badge goes, and the frame's
// title and the open windows are as they were before. A line drawn with
// the Tools palette's Line button inside sketch mode stays after the badge,
// and one Edit > Undo takes the whole session back: the drawn line goes,
// the sketch's own lines stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The badge's blue square (data/Bitmaps/310.bmp) and how large it shows.
bool BadgeBlue(QRgb p) {
    return std::abs(qRed(p) - 30) < 12 && std::abs(qGreen(p) - 80) < 12 && std::abs(qBlue(p) - 170) < 12;
}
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
// How many pixels of the rectangle are line ink.
int InkIn(const QImage& image, const Rect& r) {
    int count = 0;
    for (int y = std::max(0, r.y); y < std::min(image.height(), r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(image.width(), r.x + r.w); ++x)
            count += LineInk(image.pixel(x, y)) ? 1 : 0;
    return count;
}

class SketchMode : public DesktopTest {
  protected:
    WindowInfo RightClickMenu(int x, int y) {
        auto none = [&] {
            const std::vector<WindowInfo> windows = desktop_->Windows();
            return std::none_of(windows.begin(), windows.end(), IsMenu);
        };
        if (!WaitUntil(none, 3000))
            CloseMenus();
        desktop_->Click(x, y, 3);
        WindowInfo menu;
        if (!WaitUntil(
                [&] {
                    for (const WindowInfo& w : desktop_->Windows())
                        if (IsMenu(w)) {
                            menu = w;
                            return true;
                        }
                    return false;
                },
                10000))
            return {};
        desktop_->Settle(1000);
        return menu;
    }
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
    const std::string path = Scratch() + "/sketch.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "sketch", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    const QImage before = Still();
    KeepPicture(before, "sketch-before.png");
    const std::string title = Frame().name;
    const std::multiset<std::string> windows = Named();
    Rect box;
    ASSERT_FALSE(Badge(&box)) << "a badge shows before sketch mode";
    Rect red;
    ASSERT_TRUE(BoxOf(before, LineRed, 40, &red)) << "the sketch's red lines do not show";
    // A point of the lower, horizontal red line: the lowest row of red pixels.
    int x = -1, y = red.y + red.h - 1;
    for (int dy = 0; dy < 6 && x < 0; ++dy)
        for (int px = red.x; px < red.x + red.w / 2 && x < 0; ++px)
            if (LineRed(before.pixel(px, y - dy)))
                x = px + 4, y = y - dy;
    ASSERT_GE(x, 0);

    const WindowInfo menu = RightClickMenu(x, y);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the red line";
    KeepPicture(desktop_->Capture(menu.rect), "sketch-line-menu.png");
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(rows.back().enabled) << "the menu's last row, Edit Sketch, is greyed";
    desktop_->Click(rows.back().rect.x + 30, rows.back().rect.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return Badge(&box); }, 15000)) << "no badge after Edit Sketch";
    KeepPicture(Still(), "sketch-mode.png");
    // The badge's blue square is 51 pixels each way.
    EXPECT_NEAR(box.w, 51, 3);
    EXPECT_NEAR(box.h, 51, 3);

    // A click on the badge's square leaves sketch mode.
    desktop_->Click(box.x + box.w / 2, box.y + box.h / 2);
    ASSERT_TRUE(WaitUntil([&] { return !Badge(&box); }, 15000)) << "the badge stayed after a click on it";
    KeepPicture(Still(), "sketch-left.png");
    EXPECT_EQ(Frame().name, title);
    WaitUntil([&] { return Named() == windows; }, 5000);
    EXPECT_EQ(Named(), windows) << "the windows open before sketch mode are not open again";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(SketchMode, ALineDrawnInSketchModeStaysOnLeavingAndOneUndoTakesTheSessionBack) {
    const std::string path = Scratch() + "/sketch.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "sketch", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage before = Still();
    Rect red;
    ASSERT_TRUE(BoxOf(before, LineRed, 40, &red)) << "the sketch's red lines do not show";
    int x = -1, y = red.y + red.h - 1;
    for (int dy = 0; dy < 6 && x < 0; ++dy)
        for (int px = red.x; px < red.x + red.w / 2 && x < 0; ++px)
            if (LineRed(before.pixel(px, y - dy)))
                x = px + 4, y = y - dy;
    ASSERT_GE(x, 0);
    const WindowInfo menu = RightClickMenu(x, y);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the red line";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows.back().rect.x + 30, rows.back().rect.CentreY());
    Rect badge;
    ASSERT_TRUE(WaitUntil([&] { return Badge(&badge); }, 15000)) << "no badge after Edit Sketch";

    // A line across a row of the drawing clear of the sketch, from the Tools
    // palette's Line button; Escape, then the Select button.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button in sketch mode";
    const WindowInfo frame = Frame();
    const int row = red.y > frame.rect.y + 200 ? red.y - 80 : red.y + red.h + 80;
    const int cx = red.x + red.w / 2;
    const Rect band{cx - 90, row - 6, 180, 13};
    desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 100, row);
    desktop_->Settle(700);
    desktop_->Click(cx + 100, row);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(700);

    // The badge leaves; the drawn line still shows.
    ASSERT_TRUE(Badge(&badge));
    desktop_->Click(badge.x + badge.w / 2, badge.y + badge.h / 2);
    ASSERT_TRUE(WaitUntil([&] { return !Badge(&badge); }, 15000)) << "the badge stayed after a click on it";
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
    const int inkLeft = InkIn(left, red), inkUndone = InkIn(undone, red);
    EXPECT_GE(inkLeft, 40);
    EXPECT_GE(inkUndone, inkLeft * 8 / 10) << "the sketch's lines went with the Undo";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
