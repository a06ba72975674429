// The Render menu's commands on the desktop: a block drawn with real clicks,
// shaded from the View Tools palette for reference, then the Render menu's
// ray-traced row renders it (the face differs from the shaded picture), a
// wireframe redraw takes the picture away and the Redisplay row brings it
// back; the sun row's check mark follows its toggle. Movie > Walk Through
// Movie along a line picked by clicks, four frames typed into the Render to
// File dialog, writes the line's five frames to the program's recording
// movie writer (the case is skipped without a movie writer).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

// The menu bar's Render and Movie menus and their rows, separators left out.
constexpr size_t kRenderMenu = 10;
constexpr size_t kMovieMenu = 11;
constexpr size_t kRayTracedRow = 2;
constexpr size_t kRedisplayRow = 8;
constexpr size_t kSunRow = 10;
constexpr size_t kWalkThroughRow = 0;

class RenderMenuCommands : public DesktopTest {
  protected:
    bool ChooseRenderRow(size_t row) {
        const WindowInfo menu = OpenMenu(kRenderMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (row >= rows.size() || !rows[row].enabled) {
            CloseMenus();
            return false;
        }
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        desktop_->Settle(3000);
        return true;
    }
    // The dark pixels of the check-mark column of a Render row, the menu
    // opened and closed again.
    int CheckMarkInk(size_t row) {
        const WindowInfo menu = OpenMenu(kRenderMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return -1;
        const std::vector<MenuRow> rows = RowsOf(menu);
        const QImage screen = desktop_->Capture();
        CloseMenus();
        if (row >= rows.size())
            return -1;
        const Rect& r = rows[row].rect;
        int ink = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + 24 && x < screen.width(); ++x)
                if (y >= 0 && y < screen.height() && qGray(screen.pixel(x, y)) < 110)
                    ++ink;
        return ink;
    }
    void ViewToolsButton(size_t button) {
        WindowInfo viewTools;
        ASSERT_TRUE(ShowPaletteNamed("View Tools", &viewTools)) << "the View Tools palette cannot be shown";
        const std::vector<Rect> buttons = ButtonsOfPalette("View Tools", &viewTools, button + 1);
        ASSERT_GT(buttons.size(), button);
        desktop_->Click(viewTools.rect.x + buttons[button].CentreX(),
                        viewTools.rect.y + buttons[button].CentreY());
        desktop_->Settle(1500);
    }
};

TEST_F(RenderMenuCommands, ARenderedBlockComesBackWithRedisplayAndTheSunRowIsChecked) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    const Rect face{cx + 30, cy - 75, 100, 50};
    const int area = face.w * face.h;

    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const QImage shaded = Still();
    ASSERT_LT(PaperShare(shaded, face), 0.3) << "the View Tools palette did not shade the block";

    ASSERT_TRUE(ChooseRenderRow(kRayTracedRow)) << "the Render menu's ray-traced row is missing or greyed";
    const QImage rendered = Still();
    KeepPicture(rendered, "render-menu-rendered.png");
    EXPECT_LT(PaperShare(rendered, face), 0.3) << "the render does not cover the block's face";
    EXPECT_GT(DifferingPixels(shaded, rendered, face), area / 5)
        << "the face shows the shaded picture, not a render";

    // A wireframe redraw takes the picture away; Redisplay brings it back.
    ASSERT_NO_FATAL_FAILURE(ViewToolsButton(4));
    const QImage wire = Still();
    EXPECT_GT(PaperShare(wire, face), 0.7) << "the wireframe redraw should show the paper";
    ASSERT_TRUE(ChooseRenderRow(kRedisplayRow)) << "the Render menu's Redisplay row is missing or greyed";
    const QImage again = Still();
    KeepPicture(again, "render-menu-redisplayed.png");
    EXPECT_LT(PaperShare(again, face), 0.3) << "Redisplay did not bring the render back";
    EXPECT_GT(DifferingPixels(shaded, again, face), area / 5);
    EXPECT_LT(DifferingPixels(rendered, again, face), area / 10) << "Redisplay shows another picture";

    // The sun row: its check mark follows each toggle.
    const int before = CheckMarkInk(kSunRow);
    ASSERT_GE(before, 0);
    ASSERT_TRUE(ChooseRenderRow(kSunRow));
    const int toggled = CheckMarkInk(kSunRow);
    EXPECT_NE(toggled, before) << "the sun row's check mark did not change";
    ASSERT_TRUE(ChooseRenderRow(kSunRow));
    EXPECT_EQ(CheckMarkInk(kSunRow), before) << "the second toggle should put the mark back";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The frames field of the movie's Render to File dialog: the lowest edit
// field of the column the dialog's fields share (the output width, the two
// texts, the field of view, then the frame count), found as the last band of
// white rows down that column of the dialog's picture (the column lies right
// of the numbers the fields show, so no text cuts a band); its centre in
// screen coordinates, or (-1, -1) when none shows.
std::pair<int, int> FramesField(const QImage& dialog, const Rect& at) {
    const int x = at.w * 135 / 428;
    int bandStart = -1, lastTop = -1, lastBottom = -1;
    for (int y = 0; y <= dialog.height(); ++y) {
        const bool white = y < dialog.height() && x < dialog.width() && qGray(dialog.pixel(x, y)) > 250;
        if (white && bandStart < 0)
            bandStart = y;
        if (!white && bandStart >= 0) {
            if (y - bandStart >= 10 && y - bandStart <= 40)
                lastTop = bandStart, lastBottom = y;
            bandStart = -1;
        }
    }
    if (lastTop < 0)
        return {-1, -1};
    return {at.x + x, at.y + (lastTop + lastBottom) / 2};
}

TEST_F(RenderMenuCommands, AWalkThroughMovieAlongALinePickedByClicksWritesTheAskedFrames) {
    const std::string record = Scratch() + "/movie-record.txt";
    program_->AddEnvironment("TORVEX_MOVIE_RECORD=" + record);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    {
        const WindowInfo movie = OpenMenu(kMovieMenu);
        ASSERT_NE(movie.id, XCB_WINDOW_NONE) << "the Movie menu did not open";
        const std::vector<MenuRow> rows = RowsOf(movie);
        CloseMenus();
        // Without a movie writer the menu offers one row before the journal rows.
        if (rows.size() < 8)
            GTEST_SKIP() << "no movie writer: the Movie menu offers no camera-path movies";
    }
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX(), cy = frame.rect.CentreY();
    desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 100, cy);
    desktop_->Settle(700);
    desktop_->Click(cx + 100, cy);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    // The line as drawn (its ends snap to the grid): its darkest row near
    // the clicks.
    const QImage drawn = Still();
    int lineY = cy, darkest = 256;
    for (int y = cy - 12; y <= cy + 12; ++y)
        if (const int gray = qGray(drawn.pixel(cx, y)); gray < darkest)
            darkest = gray, lineY = y;
    ASSERT_LT(darkest, 110) << "no line was drawn through the clicks";

    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo movie = OpenMenu(kMovieMenu);
    ASSERT_NE(movie.id, XCB_WINDOW_NONE);
    const std::vector<MenuRow> rows = RowsOf(movie);
    ASSERT_GT(rows.size(), kWalkThroughRow);
    ASSERT_TRUE(rows[kWalkThroughRow].enabled) << "Walk Through Movie is greyed";
    desktop_->Click(rows[kWalkThroughRow].rect.x + 40, rows[kWalkThroughRow].rect.CentreY());
    desktop_->Settle(1500);
    // The line picked by a click on its middle.
    desktop_->Click(cx, lineY);
    desktop_->Settle(2000);
    WindowInfo box;
    if (!WaitForDialog(ids, &box, 8000)) {
        KeepPicture(desktop_->Capture(), "render-menu-movie-pick.png");
        FAIL() << "picking the line showed no Render to File dialog";
    }
    desktop_->Settle(1000);
    const QImage dialog = desktop_->Capture(box.rect);
    KeepPicture(dialog, "render-menu-movie-dialog.png");
    const auto [fx, fy] = FramesField(dialog, box.rect);
    ASSERT_GE(fx, 0) << "the dialog shows no frames field";
    // Four frames asked: a single open line gives its two ends and three
    // points between, five frames.
    desktop_->Click(fx, fy);
    desktop_->Settle(300);
    desktop_->Key("ctrl+a");
    desktop_->Type("4");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(box.rect), "render-menu-movie-frames.png");
    desktop_->Key("Return");
    const auto frames = [&] {
        std::ifstream in(record);
        std::string line, all;
        int count = 0;
        bool finished = false;
        while (std::getline(in, line)) {
            count += line.rfind("frame ", 0) == 0 ? 1 : 0;
            finished = finished || line == "finish";
        }
        return finished ? count : -1;
    };
    const bool done = WaitUntil([&] { return frames() >= 0; }, 60000);
    KeepPicture(desktop_->Capture(), "render-menu-movie-done.png");
    ASSERT_TRUE(done) << "no movie was finished";
    EXPECT_EQ(frames(), 5) << "the movie should hold the line's five frames";
    {
        std::ifstream in(record);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first.rfind("start ", 0), 0u) << first;
    }
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
